/*
 * Checks the grid as a store of texts, as a model for its view and as a widget under keys and
 * mouse. Cells are addressed column first and counted from the fixed row and column 0; the Qt
 * model leaves those two out, so its indexes are one lower and its row comes first. Cells may be
 * written far outside the displayed size, which changes only through SetColCount and SetRowCount.
 * Tests of repainting count the model's dataChanged signals, while tests of storage read texts
 * back singly, by column or as views.
 */
#include "formkit/StringGrid.h"
#include "formkit/Error.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Gives what the view displays, not what is stored. Takes grid coordinates and converts them: cell
// (12, 12) is model index (11, 11). For a cell outside the displayed size the index is invalid and
// the text comes back empty.
QString shown(const formkit::StringGrid& grid, int column, int row) {
    return grid.model()->index(row - 1, column - 1).data().toString();
}

TEST(StringGrid, KeepsCellsBeyondItsDisplayedSize) {
    formkit::StringGrid grid;
    grid.SetColCount(6);
    grid.SetRowCount(6);
    grid.SetCell(12, 12, QStringLiteral("7"));
    grid.SetCellUtf8(1001, 1001, "14");
    EXPECT_EQ(grid.ColCount(), 6);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cell(12, 12), QStringLiteral("7"));
    EXPECT_EQ(grid.CellUtf8(1001, 1001), "14");
    EXPECT_EQ(grid.Cell(500, 3), QString()); // never written

    // Cell (12, 12) needs 13 columns and rows, as counting starts at 0. Its text was written
    // before it could be shown and has to appear now.
    grid.SetColCount(13);
    grid.SetRowCount(13);
    EXPECT_EQ(shown(grid, 12, 12), QStringLiteral("7"));
    // Making the grid smaller hides cells but does not drop their texts.
    grid.SetColCount(2);
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Cell(12, 12), QStringLiteral("7"));
}

TEST(StringGrid, TheDisplayedSizeChangesOnlyWhenSet) {
    formkit::StringGrid grid;
    grid.SetColCount(12);
    grid.SetRowCount(4);
    // Writes down the diagonal to (19, 19), past both limits, to show that writing does not
    // enlarge the grid.
    for (int i = 0; i < 20; ++i) {
        grid.SetCell(i, i, QStringLiteral("x"));
    }
    EXPECT_EQ(grid.ColCount(), 12);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.model()->columnCount(), 11); // the fixed column is the view's header
    EXPECT_EQ(grid.model()->rowCount(), 3);
    // The fixed column always remains, so the count does not go below 1.
    grid.SetColCount(0);
    EXPECT_EQ(grid.ColCount(), 1);
}

TEST(StringGrid, TheFixedRowAndColumnAreHeadersOf35PixelColumns) {
    formkit::StringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetCell(1, 0, QStringLiteral("База"));
    grid.SetCell(0, 2, QStringLiteral("1"));
    // Header section 0 is grid column 1, and section 1 of the vertical header below is grid row 2.
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("База"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("1"));
    EXPECT_FALSE(grid.horizontalHeader()->sectionsClickable());
    EXPECT_EQ(grid.columnWidth(0), 35);
    EXPECT_EQ(grid.verticalHeader()->width(), 35);
    EXPECT_EQ(grid.rowHeight(0), 24);
}

TEST(StringGrid, TypingEditsInPlaceAndTabMovesToTheNextCell) {
    formkit::StringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.resize(300, 200);
    grid.show();
    grid.activateWindow();
    // Key events go to the focus widget, which exists only in an active window; the rest of the
    // test cannot work without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    grid.SetCurrentCell(1, 1);
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 1);

    // As the user types: every key goes where the focus is, which is the editor after the first.
    QTest::keyClick(QApplication::focusWidget(), '4');
    // The focus widget is asked for again because the first key opened an editor that took the
    // focus.
    QTest::keyClick(QApplication::focusWidget(), '2');
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, &grid); // typing opened the cell's editor
    // Tab in the editor does two things: it stores the text in cell (2, 1) and moves on to column
    // 3. The stored "42" also shows that the key which opened the editor was not lost.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("42"));
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 1);
}

TEST(StringGrid, ShiftClickSelectsARectangle) {
    formkit::StringGrid grid;
    grid.SetColCount(5);
    grid.SetRowCount(5);
    grid.resize(300, 200);
    grid.show();
    // Turns grid coordinates into a point of the viewport. visualRect counts from the viewport's
    // corner, so the clicks are sent to the viewport and not to the grid.
    const auto centre = [&](int column, int row) {
        return grid.visualRect(grid.model()->index(row - 1, column - 1)).center();
    };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, centre(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(3, 2));
    // Columns 1 to 3 by rows 1 to 2.
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 6);
}

TEST(StringGrid, WritesInsideABulkUpdateReachTheViewOnceAtTheEnd) {
    formkit::StringGrid grid;
    grid.SetColCount(11);
    grid.SetRowCount(11);
    // Connected after the size is set, so it counts only the signals of the writes.
    QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);
    grid.SetCell(3, 3, QStringLiteral("5"));
    grid.SetCell(30, 3, QStringLiteral("5")); // not shown: nothing to update
    EXPECT_EQ(changes.size(), 1);
    {
        // Holds the signals back until it is destroyed at the end of this block. The 100 writes
        // therefore leave the count at 1 inside the block and bring it to 2 after it.
        formkit::StringGrid::BulkUpdate update(grid);
        for (int i = 1; i <= 10; ++i) {
            for (int j = 1; j <= 10; ++j) {
                grid.SetCellUtf8(i, j, "9");
            }
        }
        EXPECT_EQ(changes.size(), 1);
    }
    EXPECT_EQ(changes.size(), 2);
    EXPECT_EQ(shown(grid, 10, 10), QStringLiteral("9"));
}

TEST(StringGrid, TextsOfAnyLengthAreKeptAndReplaced) {
    formkit::StringGrid grid;
    const QString longText = QStringLiteral("Відстань між базою і пунктом 1000");
    // All go to one cell in turn, so each text replaces one of another length: short by long, long
    // by short, long by empty and empty by short.
    const QString texts[] = {QStringLiteral("12"),
                             longText,
                             QStringLiteral("123456789012345"),
                             QStringLiteral("1234567890123456"),
                             longText + longText,
                             QString(),
                             QStringLiteral("0")};
    for (const QString& text : texts) {
        grid.SetCell(2, 3, text);
        // The three ways of reading must agree, whichever way the text was written.
        EXPECT_EQ(grid.Cell(2, 3), text);
        EXPECT_EQ(grid.CellUtf8(2, 3), text.toStdString());
        EXPECT_EQ(grid.CellView(2, 3), text.toStdString());
    }
    // Every length around the 15 bytes kept in a cell, each text in a block of its own size (so
    // that a read past its end shows under AddressSanitizer), written one at a time, as a column
    // and over itself.
    for (std::size_t size = 0; size <= 17; ++size) {
        SCOPED_TRACE(size);
        // At least one byte, so that an empty text also points to a real block.
        const auto block = std::make_unique<char[]>(std::max<std::size_t>(size, 1));
        for (std::size_t i = 0; i < size; ++i) {
            block[i] = static_cast<char>('a' + i);
        }
        // No zero byte follows the letters, so the grid has to go by the view's length.
        const std::string_view text(block.get(), size);
        grid.SetCellUtf8(4, 4, text);
        EXPECT_EQ(grid.CellView(4, 4), text);
        const std::string_view column[] = {text, text};
        // Each pass starts one row lower and writes two rows. Size 3 fills rows 3 and 4, size 4
        // then rows 4 and 5, so the first text replaces a shorter one and the second extends the
        // column.
        grid.SetColumnUtf8(5, static_cast<int>(size), column); // a new row, then over it
        grid.SetColumnUtf8(5, static_cast<int>(size), column);
        EXPECT_EQ(grid.CellView(5, static_cast<int>(size)), text);
        EXPECT_EQ(grid.CellView(5, static_cast<int>(size) + 1), text);
    }
}

TEST(StringGrid, AColumnWriteFillsConsecutiveRowsAndRepaintsOnce) {
    formkit::StringGrid grid;
    grid.SetColCount(4);
    grid.SetRowCount(4);
    // Lies in the middle of the rows written below, which start at row 2, and must give way to
    // "3".
    grid.SetCellUtf8(2, 5, "old");
    QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);
    const std::string longText(40, 'x');
    const std::string_view texts[] = {"1", longText, "", "3", "", ""};
    grid.SetColumnUtf8(2, 2, texts);
    // One signal for six texts, though only rows 2 and 3 of them are displayed.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(shown(grid, 2, 3), QString::fromStdString(longText));
    // Rows 0 to 8: two before the write and one after it stay empty.
    const std::string_view expected[] = {"", "", "1", longText, "", "3", "", "", ""};
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(grid.CellView(2, row), expected[row]) << "row " << row;
    }
    // Empty texts in a column and rows not used before; reading them is no different from reading
    // cells never written.
    grid.SetColumnUtf8(30, 1000, std::span<const std::string_view>(texts).last(2));
    EXPECT_EQ(grid.CellView(30, 1001), "");
    EXPECT_THROW(grid.SetColumnUtf8(-1, 0, texts), formkit::Error);
    // Six rows from here would run past the largest int. The call has to refuse the range instead
    // of letting the row number overflow.
    EXPECT_THROW(grid.SetColumnUtf8(1, std::numeric_limits<int>::max() - 1, texts), formkit::Error);
}

TEST(StringGrid, AColumnReadGivesEveryRowsTextWrittenOrNot) {
    formkit::StringGrid grid;
    const std::string longText(30, 'z');
    grid.SetCellUtf8(3, 1, "7");
    grid.SetCellUtf8(3, 2, longText);
    grid.SetCellUtf8(3, 4, "12");
    std::string_view views[6];
    // An element that the read fails to set would keep this text and be noticed.
    std::fill(std::begin(views), std::end(views), std::string_view("stale"));
    grid.ReadColumnUtf8(3, 1, views); // rows 1 .. 6; the column is stored up to row 4
    const std::string_view expected[] = {"7", longText, "", "12", "", ""};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(views[k], expected[k]) << "row " << k + 1;
    }
    // The views still hold the texts of column 3, so the read must set every one to empty, not
    // just leave them alone.
    grid.ReadColumnUtf8(40, 0, views); // a column never written
    for (const std::string_view view : views) {
        EXPECT_EQ(view, "");
    }
    EXPECT_THROW(grid.ReadColumnUtf8(-1, 0, views), formkit::Error);
    EXPECT_THROW(grid.ReadColumnUtf8(1, std::numeric_limits<int>::max() - 1, views),
                 formkit::Error);
}

// Columns get their room as they grow past it, moving their texts, and share their memory with
// other columns: every text comes back as last written, whatever its length and path.
TEST(StringGrid, ALargeStoreKeepsEveryTextThroughGrowthAndRewrites) {
    formkit::StringGrid grid;
    grid.SetColCount(40);
    grid.SetRowCount(1002);
    const int columns = 300;
    const int rows = 1300; // past the shown rows, so the columns move to larger room
    std::vector<std::vector<std::string>> expected(columns, std::vector<std::string>(rows));
    const std::string pattern = "0123456789абвгґдеєжзиіїйклмн"; // several bytes per letter
    // Lengths run from 0 to 22 bytes, on both sides of what fits in a cell. Column 2, row 1, round
    // 0 gives (14 + 3) % 23 = 17 bytes from position 2: eight digits and four and a half letters.
    // The cut may split a letter, so the grid has to keep bytes as they are. Column 0, row 23
    // gives an empty text.
    const auto textFor = [&](int column, int row, int round) {
        const auto size = static_cast<std::size_t>((column * 7 + row * 3 + round * 5) % 23);
        std::string text = pattern.substr(static_cast<std::size_t>(column % 5), size);
        return text;
    };
    // Writes rows firstRow to lastRow, both included, and notes the same texts in expected.
    const auto writeColumn = [&](int column, int firstRow, int lastRow, int round) {
        std::vector<std::string> texts;
        for (int row = firstRow; row <= lastRow; ++row) {
            texts.push_back(textFor(column, row, round));
            expected[column][row] = texts.back();
        }
        // Built only after the last push_back, which may move the strings the views point to. Both
        // vectors are gone when the lambda returns, so the grid must have copied the bytes.
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        grid.SetColumnUtf8(column, firstRow, views);
    };
    for (int column = 0; column < columns; ++column) {
        grid.SetCellUtf8(column, 0, std::to_string(column));
        expected[column][0] = std::to_string(column);
    }
    {
        formkit::StringGrid::BulkUpdate update(grid);
        for (int column = 0; column < columns; ++column) {
            writeColumn(column, 1, 600, 0);
        }
    }
    for (int column = 0; column < columns; ++column) {
        // Columns end up in three shapes: even ones are filled to row 1299, odd multiples of 3 get
        // scattered cells, and the others stop at row 600.
        if (column % 2 == 0) {
            writeColumn(column, 601, rows - 1, 1); // grows past the shown rows
        } else if (column % 3 == 0) {
            // The first write goes to row 1299 while the column ends at 600. The rows jumped over,
            // and those between the later writes, must read as empty.
            for (int row = rows - 1; row > 600; row -= 7) { // single cells far below the end
                expected[column][row] = textFor(column, row, 2);
                grid.SetCellUtf8(column, row, expected[column][row]);
            }
        }
        if (column % 5 == 0) {
            // Round 3 shifts each length by 15 modulo 23. In column 0, row 100 goes from 1 byte to
            // 16.
            writeColumn(column, 100, 400, 3); // written over: long, short and empty texts swap
        }
    }
    const std::string filler(1, '9');
    // These columns are even, so all their rows were written, but some with empty texts. Once
    // filled they are the ones where AnyCellEmpty must say false.
    for (int column = 0; column < columns; column += 4) {
        // Every empty data cell filled again, so these columns have none left.
        for (int row = 1; row < rows; ++row) {
            if (expected[column][row].empty()) {
                expected[column][row] = filler;
                grid.SetCellUtf8(column, row, filler);
            }
        }
    }

    std::vector<std::string_view> views(static_cast<std::size_t>(rows));
    for (int column = 0; column < columns; ++column) {
        grid.ReadColumnUtf8(column, 0, views);
        bool anyEmpty = false;
        for (int row = 0; row < rows; ++row) {
            ASSERT_EQ(views[static_cast<std::size_t>(row)], expected[column][row])
                << "cell " << column << ", " << row;
            // Row 0 is left out to match the rectangle asked about below, which starts at row 1.
            anyEmpty |= row > 0 && expected[column][row].empty();
        }
        EXPECT_EQ(grid.AnyCellEmpty(column, 1, column, rows - 1), anyEmpty) << "column " << column;
    }
    // Column 7 was written only to row 600, so this single read lies past its end and gives an
    // empty text.
    EXPECT_EQ(grid.CellView(7, 999), expected[7][999]);
}

TEST(StringGrid, AnyCellEmptyLooksAtEveryCellOfTheRectangleOnly) {
    formkit::StringGrid grid;
    for (int c = 1; c <= 3; ++c) {
        for (int r = 1; r <= 3; ++r) {
            // One text of 20 bytes among the short ones, so the check meets both kinds.
            grid.SetCellUtf8(c, r, c == 2 && r == 3 ? std::string(20, 'y') : std::string("5"));
        }
    }
    struct Case {
        const char* what;
        int firstColumn, firstRow, lastColumn, lastRow;
        bool empty;
    };
    // Cells never written count as empty, in the fixed row too. A rectangle whose last column and
    // row come before its first holds no cells, so nothing in it can be empty.
    const Case cases[] = {
        {"all written", 1, 1, 3, 3, false},           {"a row never written", 1, 1, 3, 4, true},
        {"a column never written", 1, 1, 4, 3, true}, {"the fixed row", 1, 0, 3, 3, true},
        {"an empty rectangle", 3, 3, 2, 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.AnyCellEmpty(c.firstColumn, c.firstRow, c.lastColumn, c.lastRow), c.empty)
            << c.what;
    }
    // A cell overwritten with an empty text counts as empty, just like one never written.
    grid.SetCellUtf8(2, 2, "");
    EXPECT_TRUE(grid.AnyCellEmpty(1, 1, 3, 3));
    EXPECT_THROW((void)grid.AnyCellEmpty(-1, 1, 3, 3), formkit::Error);
}

TEST(StringGrid, NegativeCellsAreRefused) {
    formkit::StringGrid grid;
    EXPECT_THROW(grid.SetCell(-1, 0, QStringLiteral("1")), formkit::Error);
    EXPECT_THROW((void)grid.Cell(0, -1), formkit::Error);
    EXPECT_THROW((void)grid.CellView(-1, 0), formkit::Error);
    // Column 0 can be written but cannot become the current cell, since the model has no index for
    // it.
    EXPECT_THROW(grid.SetCurrentCell(0, 1), formkit::Error); // a fixed cell
}

} // namespace
