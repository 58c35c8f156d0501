#include "model/LineText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(LineText, DecimalTextIsToStringWithoutAStringOfItsOwn) {
    for (const std::int64_t value :
         {std::int64_t{0}, std::int64_t{7}, std::int64_t{-1}, std::int64_t{10}, std::int64_t{99999},
          std::int64_t{std::numeric_limits<int>::max()},
          std::int64_t{std::numeric_limits<int>::min()}, std::numeric_limits<std::int64_t>::max(),
          std::numeric_limits<std::int64_t>::min()}) {
        EXPECT_EQ(std::string_view(DecimalText(value)), std::to_string(value));
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            EXPECT_EQ(std::string_view(DecimalText(static_cast<int>(value))),
                      std::to_string(value));
        }
    }
}

// A line is written over whatever the string held before, longer, shorter or nothing.
TEST(LineText, ComposeLineGivesThePiecesWhateverTheLineHeldBefore) {
    const std::string before[] = {"", "x", std::string(300, '#'), "00г.:01хв. : Авто №12 прибуло"};
    for (const std::string& held : before) {
        std::string line = held;
        ComposeLine(line, std::string("03г.:07хв. : Авто №"), DecimalText(42),
                    std::string_view(" прибуло на місце призначення."));
        EXPECT_EQ(line, "03г.:07хв. : Авто №42 прибуло на місце призначення.");
        ComposeLine(line, "a", "", DecimalText(-5), "");
        EXPECT_EQ(line, "a-5");
        ComposeLine(line, "");
        EXPECT_EQ(line, "");
    }
}

TEST(LineText, NumberTextsGiveEveryNumberFromOneOnAndWorkOutThoseBeyond) {
    NumberTexts texts;
    texts.reset(20'000);
    for (const int n : {1, 9, 10, 99, 100, 12'345, 19'999, 20'000, 20'001, 10'000'000,
                        std::numeric_limits<int>::max()})
        EXPECT_EQ(texts(n), std::to_string(n)) << n;
    texts.reset(3);
    EXPECT_EQ(texts(3), "3");
    EXPECT_EQ(texts(4), "4");
    texts.reset(0);
    EXPECT_EQ(texts(1), "1");
}

// The blocks copied whole are written over by the pieces after them: a line appended so is the
// pieces one after another, whatever the lines before it, whatever the lengths of head and number,
// and where the blocks do not serve (a long head, a number beyond those kept) piece by piece. The
// lines before it are left as they were.
TEST(LineText, NumberTextsAppendLineGivesHeadNumberAndTailWhateverTheLengths) {
    NumberTexts texts;
    texts.reset(20'000);
    const std::string heads[] = {"",
                                 "03г.:07хв. : Авто №",
                                 "2147483647г.:59хв. : Авто №",
                                 std::string(47, 'h'),
                                 std::string(48, 'h'),
                                 std::string(49, 'h'),
                                 std::string(200, 'h')};
    const std::string before[] = {"", "x", std::string(300, '#')};
    for (const std::string& headText : heads) {
        const LineHead head(headText);
        EXPECT_EQ(head.view(), headText);
        for (const int number : {1, 9, 10, 12'345, 20'000, 20'001, 99'999'999})
            for (const std::string& held : before) {
                LineBlock lines;
                lines.push_back(held);
                texts.appendLine(lines, head, number, " прибуло на місце призначення.");
                texts.appendLine(lines, head, number, ".");
                texts.appendLine(lines, head, number, std::string_view(" на базу."));
                texts.appendLine(lines, head, number,
                                 " виконало замовлення і повернулось на базу.");
                const std::string start = headText + std::to_string(number);
                EXPECT_EQ(lines, (std::vector<std::string>{
                                     held, start + " прибуло на місце призначення.", start + ".",
                                     start + " на базу.",
                                     start + " виконало замовлення і повернулось на базу."}))
                    << headText.size() << " " << number;
            }
    }
}

} // namespace
