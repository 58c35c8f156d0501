// How a paste reads the clipboard's text: its rows and cells, and where it stops.
#include "formkit/StringGridPaste.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case's text goes through ReadPastedCells with its limits. The callback writes its calls
// into one string, so a lost, extra or misplaced cell shows in a single comparison.
TEST(PastedCells, RowsCellsAndTheCutAtTheLimits) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t maxColumns, maxRows;
        const char* cells; // "row,column=text;" for each cell handed on, in order
        std::size_t columns, rows;
        bool cut;
    };
    // A line end closes a row and starts none by itself. In "1\n\n" the second one closes an empty
    // row, which is over a limit of one row, so the paste is cut; "1\t2\r\n3\t4\r\n" fills two
    // rows exactly and is not.
    const Case cases[] = {
        {"one cell", "7", 3, 3, "0,0=7;", 1, 1, false},
        {"a line end at the very end starts no row", "1\t2\r\n", 3, 3, "0,0=1;0,1=2;", 2, 1, false},
        {"a lone CR at the very end too", "1\r", 3, 3, "0,0=1;", 1, 1, false},
        {"an empty line is a row of one empty cell", "1\n\n2", 3, 3, "0,0=1;1,0=;2,0=2;", 1, 3,
         false},
        {"ragged rows: the widest row kept counts", "1\n2\t3\t4", 5, 5, "0,0=1;1,0=2;1,1=3;1,2=4;",
         3, 2, false},
        {"cells past the last column are left out", "1\t2\t3\n4\t5", 2, 5,
         "0,0=1;0,1=2;1,0=4;1,1=5;", 2, 2, true},
        {"rows past the last row are left out", "1\n2\n3", 5, 2, "0,0=1;1,0=2;", 1, 2, true},
        {"a full block with its last line end fits", "1\t2\r\n3\t4\r\n", 2, 2,
         "0,0=1;0,1=2;1,0=3;1,1=4;", 2, 2, false},
        {"an empty line after the last row kept is a row left out", "1\n\n", 5, 1, "0,0=1;", 1, 1,
         true},
        {"no room at all", "1", 0, 5, "", 0, 0, true},
        {"texts other than ASCII", "Київ\tб", 2, 1, "0,0=Київ;0,1=б;", 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string seen;
        const formkit::detail::PastedExtent extent = formkit::detail::ReadPastedCells(
            QString::fromUtf8(c.text), c.maxColumns, c.maxRows,
            [&](std::size_t column, std::size_t row, std::string_view text) {
                // The callback gets the column first, but the string puts the row first: "1\t2"
                // becomes "0,0=1;0,1=2;".
                seen += std::to_string(row) + ',' + std::to_string(column) + '=';
                seen += text;
                seen += ';';
            });
        EXPECT_EQ(seen, c.cells);
        // The extent counts what was kept: three cells under a limit of two columns give 2, and
        // only cut tells of the third.
        EXPECT_EQ(extent.columns, c.columns);
        EXPECT_EQ(extent.rows, c.rows);
        EXPECT_EQ(extent.cut, c.cut);
    }
}

} // namespace
