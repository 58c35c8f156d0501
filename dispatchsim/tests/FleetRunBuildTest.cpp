/*
 * Drives FleetRun::build through a fake cell reader: a test lays a few overriding texts over a
 * valid table, builds, then looks at the distances that arrived or at the RunBuildError that came
 * out. Grid supplies the reader and logs its reads, so reading order and stopping point can be
 * asserted too. BuildError runs one build that must fail, checks that the run stayed unbuilt and
 * hands back the exception for its message and cell. The last two tests take one FleetRun through
 * reset() into another build, once failing and once succeeding, to show that nothing carries over.
 */
#include "FleetTables.h"

#include "model/FleetRun.h"
#include "model/RunBuildError.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>
#include <utility>

namespace {

using Cell = std::pair<int, int>; // (column, row)

// A grid of `points` points filled with a valid table (1 km trips, 0 on the diagonal), with
// some cells overwritten. Remembers which cells were read, in order.
struct Grid {
    int points;
    // Keys count from 1, with the base in column 1 and row 1, so a table of n points spans columns
    // and rows 1 to n + 1. A cell without an entry here falls back to the valid default.
    std::map<Cell, std::string> texts;
    std::vector<Cell> reads;

    // The returned callable keeps this Grid's address, so the Grid must stay alive and in place
    // until build() has returned.
    FleetRun::CellText cells() {
        return [this](int column, int row) {
            reads.emplace_back(column, row);
            const auto it = texts.find({column, row});
            if (it != texts.end())
                return it->second;
            return std::string(column == row ? "0" : "1");
        };
    }
};

// Takes the grid by reference so that the caller can inspect the reads afterwards. An exception of
// another type is not caught here and fails the test through GoogleTest.
RunBuildError BuildError(Grid& grid, int cars = 1) {
    FleetRun run;
    try {
        run.build(cars, grid.points, 2, grid.cells());
    } catch (const RunBuildError& error) {
        EXPECT_FALSE(run.isBuilt());
        return error;
    }
    // Reached when build() threw nothing. ADD_FAILURE records the failure without leaving the
    // function, so a blank error is returned and the caller's own checks still run.
    ADD_FAILURE() << "the build went through";
    return RunBuildError("");
}

TEST(FleetRunBuild, EntryForPointXToPointYComesFromColumnXPlus1RowYPlus1) {
    // Mirrored cells get different values, so swapped axes would show: cell (2, 3) is the trip 1
    // to 2 with 4 km, cell (3, 2) the way back with 9 km.
    Grid grid{2, {{{2, 3}, "4"}, {{3, 2}, "9"}}, {}};
    FleetRun run;
    run.build(1, 2, 2, grid.cells());
    EXPECT_EQ(run.GetDisp().GetDist(1, 2), 4);
    EXPECT_EQ(run.GetDisp().GetDist(2, 1), 9);
}

TEST(FleetRunBuild, OnePointReadsTheFourCellsColumnByColumn) {
    Grid grid{1, {}, {}};
    FleetRun run;
    run.build(2, 1, 2, grid.cells());
    // One point makes a 2 by 2 table. The exact list also rules out reading a header cell at index
    // 0 or reading a cell twice.
    EXPECT_EQ(grid.reads, (std::vector<Cell>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_EQ(run.GetDisp().GetCountPoint(), 1);
    EXPECT_EQ(run.GetAvtos().size(), 2u);
}

TEST(FleetRunBuild, CellTextsAreReadAsWholeDecimalNumbers) {
    struct Case {
        std::string text;
        int value;
    };
    // Written into the cell of the trip from point 1 to the base (column 2, row 1).
    const Case accepted[] = {
        {"5", 5}, {" 12 ", 12}, {"\t7\t", 7}, {"+8", 8}, {"0042", 42}, {"9998", 9998},
    };
    // Outer blanks and tabs, a plus sign and leading zeros are accepted, and 0042 is decimal 42
    // rather than octal 34.
    for (const Case& c : accepted) {
        SCOPED_TRACE(c.text);
        Grid grid{1, {{{2, 1}, c.text}}, {}};
        FleetRun run;
        run.build(1, 1, 2, grid.cells());
        EXPECT_EQ(run.GetDisp().GetDist(1, 0), c.value);
    }

    // A number at the start is not enough: 12a is refused instead of being read as 12, and so are
    // inner blanks, lone or doubled signs, fractions, exponents and hexadecimal.
    const std::string notWhole[] = {"",    " ", "1.5", "12a", "abc", "0x10",
                                    "1 2", "+", "-",   "+-3", "--3", "1e3"};
    for (const std::string& text : notWhole) {
        SCOPED_TRACE(text);
        Grid grid{1, {{{2, 1}, text}}, {}};
        const RunBuildError error = BuildError(grid);
        // The message quotes the text untrimmed, so the entry of one blank appears as a blank
        // between the quotes.
        EXPECT_EQ(error.what(), "Відстань з пункту 1 до бази: \"" + text + "\" не є цілим числом.");
        EXPECT_EQ(error.column(), 2);
        EXPECT_EQ(error.row(), 1);
    }
}

TEST(FleetRunBuild, ACellsTextIsShownWholeWithItsControlCharactersMadeVisible) {
    struct Case {
        std::string text;
        const char* shown;
    };
    // Texts holding a NUL are built with an explicit length or count, because a plain literal
    // would end at the NUL. Control characters are shown as their picture symbols, U+0085 (bytes
    // c2 85 in UTF-8) by its code point, and ordinary multi-byte letters stay as they are.
    const Case cases[] = {
        {std::string("5\0", 2), "5␀"},
        {std::string(1, '\0') + "12", "␀12"},
        {"1\r\n", "1␍␊"},
        {"\x1b[0m7", "␛[0m7"},
        {"8\x7f", "8␡"},
        {"9\xc2\x85", "9<U+0085>"},
        {"\t1\t2\t", "␉1␉2␉"},
        {"Київ", "Київ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Grid grid{1, {{{2, 1}, c.text}}, {}};
        const RunBuildError error = BuildError(grid);
        const std::string whole =
            std::string("Відстань з пункту 1 до бази: \"") + c.shown + "\" не є цілим числом.";
        EXPECT_EQ(error.what(), whole);
        // The message holds no NUL, so a reader of what() meets the whole sentence.
        EXPECT_EQ(std::string_view(error.what()).size(), whole.size());
    }
}

// A trip between different points must be 1 to 9998 km, a diagonal entry 0 to 9998. A leg of 0
// minutes would be counted down to -1 and miss the zero that ends it, while the nearest-car search
// accepts only distances below 9999. A diagonal 0 does no harm, as an order's two points differ
// and the leg out of the garage gets a minute added.
TEST(FleetRunBuild, DistancesThatCouldNeverEndOrBeChosenAreRefusedNamingTheCell) {
    struct Case {
        Cell cell;
        std::string text;
        const char* error; // empty when the table is valid
    };
    // The cell is named by the grid's headers: column 3 is point 2, row 1 the base.
    const Case cases[] = {
        {{3, 2}, "0", "Відстань з пункту 2 до пункту 1 має бути від 1 до 9998 км, а вказано 0."},
        {{1, 3}, "-4", "Відстань з бази до пункту 2 має бути від 1 до 9998 км, а вказано -4."},
        {{2, 1}, "9999", "Відстань з пункту 1 до бази має бути від 1 до 9998 км, а вказано 9999."},
        {{2, 2}, "-1", "Відстань з пункту 1 до пункту 1 має бути від 0 до 9998 км, а вказано -1."},
        {{1, 1}, "9999", "Відстань з бази до бази має бути від 0 до 9998 км, а вказано 9999."},
        {{3, 3},
         "2147483647",
         "Відстань з пункту 2 до пункту 2 має бути від 0 до 9998 км, а вказано 2147483647."},
        // Beyond the int range the same rule and the same message, the number as typed.
        {{2, 1},
         " 2147483648",
         "Відстань з пункту 1 до бази має бути від 1 до 9998 км, а вказано 2147483648."},
        {{1, 1},
         "-2147483649",
         "Відстань з бази до бази має бути від 0 до 9998 км, а вказано -2147483649."},
        {{3, 1},
         "+99999999999999999999",
         "Відстань з пункту 2 до бази має бути від 1 до 9998 км, а вказано +99999999999999999999."},
        {{1, 2}, "-5", "Відстань з бази до пункту 1 має бути від 1 до 9998 км, а вказано -5."},
        {{2, 3}, "-0", "Відстань з пункту 1 до пункту 2 має бути від 1 до 9998 км, а вказано -0."},
        {{3, 3}, "-0", ""},
        {{3, 2}, "1", ""},
        {{3, 2}, "9998", ""},
        {{2, 2}, "0", ""},
        {{2, 2}, "9998", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Grid grid{2, {{c.cell, c.text}}, {}};
        // An empty message marks a valid table. These cases sit on the limits: 1 and 9998 off the
        // diagonal, 0 and 9998 on it, with -0 counting as 0 there.
        if (*c.error == '\0') {
            FleetRun run;
            EXPECT_NO_THROW(run.build(1, 2, 2, grid.cells()));
            EXPECT_TRUE(run.isBuilt());
            continue;
        }
        const RunBuildError error = BuildError(grid);
        EXPECT_STREQ(error.what(), c.error);
        EXPECT_EQ(std::make_pair(error.column(), error.row()), c.cell);
    }
}

TEST(FleetRunBuild, TheFirstFaultyCellInReadingOrderIsNamed) {
    // Column by column, (2, 3) is the sixth cell read and (3, 1) the seventh. Reading row by row
    // would meet the x in (3, 1) first and name the wrong cell.
    Grid grid{2, {{{3, 1}, "x"}, {{2, 3}, "0"}}, {}};
    const RunBuildError error = BuildError(grid);
    EXPECT_EQ(std::make_pair(error.column(), error.row()), (Cell{2, 3}));
    // Reading ends at the fault, so a cell is judged as it is read and not after the whole table
    // is in.
    EXPECT_EQ(grid.reads.back(), (Cell{2, 3}));
}

TEST(FleetRunBuild, CountsBelowOneAreRefusedBeforeAnyCellIsRead) {
    struct Case {
        int cars;
        int points;
        const char* error;
    };
    const Case cases[] = {
        {0, 1, "Кількість авто має бути не менше 1, а вказано 0."},
        {-3, 1, "Кількість авто має бути не менше 1, а вказано -3."},
        {1, 0, "Кількість пунктів призначення має бути не менше 1, а вказано 0."},
        {1, -5, "Кількість пунктів призначення має бути не менше 1, а вказано -5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Grid grid{c.points, {}, {}};
        const RunBuildError error = BuildError(grid, c.cars);
        EXPECT_STREQ(error.what(), c.error);
        // A column of -1 tells the caller that the error belongs to no cell.
        EXPECT_EQ(error.column(), -1);
        EXPECT_TRUE(grid.reads.empty());
    }
}

TEST(FleetRunBuild, NothingOfAnEarlierRunIsUsedAfterAFailedBuild) {
    FleetRun run;
    Build(run, kCity, 2);
    // Puts a car on the road and, with the ticks below, moves the clock to minute 3, so that
    // leftovers of this run would be noticed later.
    ASSERT_TRUE(run.confirm(1, 2, "00", "00").accepted);
    Ticks(run, 3);

    run.reset();
    // Cell (4, 4) is the last of the sixteen, so the build fails only after fifteen good distances
    // were read, and none of that partial table may remain.
    Grid broken{3, {{{4, 4}, "?"}}, {}};
    EXPECT_THROW(run.build(2, 3, 2, broken.cells()), RunBuildError);
    EXPECT_FALSE(run.isBuilt());
    EXPECT_TRUE(run.GetAvtos().empty());
    // Without a built table there is no dispatcher to return, so GetDisp throws, whereas GetAvtos,
    // propose and confirm answer with an empty or refused result.
    EXPECT_THROW(run.GetDisp(), std::logic_error);
    EXPECT_FALSE(run.propose().has_value());

    const ConfirmOutcome outcome = run.confirm(1, 2, "00г.", "03хв.");
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.refusal, "Робота автопарку не розпочата.");
    EXPECT_EQ(run.GetLastZ(), 0);

    // A timer left running from an earlier run keeps only the clock going.
    const TickReport report = run.tick();
    EXPECT_EQ(report.LbH, "00г.");
    EXPECT_EQ(report.LbM, "01хв.");
    EXPECT_TRUE(report.log.empty());
    EXPECT_EQ(report.statistics.LbCountAB, "0");
    EXPECT_EQ(report.statistics.LbCountAV, "0");
    EXPECT_EQ(report.statistics.LbCountZV, "0");
    EXPECT_EQ(report.statistics.LbCountZC, "0");
    EXPECT_EQ(report.statistics.LbMoney, "0грн.");
}

TEST(FleetRunBuild, ANewRunStartsFromNothing) {
    FleetRun run;
    Build(run, kCity, 2);
    run.confirm(1, 2, "00", "00");
    run.confirm(2, 3, "00", "00");
    // Both orders are done after 8 ticks (5 + 3 and 7 + 1), and 70 ticks take the clock to 01:10,
    // which leaves reset() an hour, a minute, money and both counters to clear.
    Ticks(run, 70);
    ASSERT_EQ(run.GetDoneZ(), 2);

    run.reset();
    EXPECT_EQ(run.GetWorkHour(), 0);
    EXPECT_EQ(run.GetWorkMinute(), 0);
    EXPECT_EQ(run.GetSumMoney(), 0);
    EXPECT_EQ(run.GetLastZ(), 0);
    EXPECT_EQ(run.GetDoneZ(), 0);
    run.build(3, 3, 2, GridOf(kCity));
    // The labels given to confirm are text for the log line and do not set the clock: the next
    // tick still reports minute 1, not 11.
    const ConfirmOutcome outcome = run.confirm(3, 1, "01г.", "10хв.");
    EXPECT_EQ(outcome.car, 0);
    EXPECT_EQ(run.GetDisp().GetOrderNumber(0), 1);
    EXPECT_EQ(run.tick().LbM, "01хв.");

    const StatisticsCaptions start = FleetRun::initialStatistics();
    for (const std::string* caption :
         {&start.LbCountAB, &start.LbCountAV, &start.LbCountZV, &start.LbCountZC})
        EXPECT_EQ(*caption, "0");
    // This caption has a blank before the currency, while the one reported by tick() has none, so
    // the two texts cannot be compared with each other.
    EXPECT_EQ(start.LbMoney, "0 грн.");
}

} // namespace
