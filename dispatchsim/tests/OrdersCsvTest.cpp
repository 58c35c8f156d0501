/*
 * Checks reading and writing of placed orders as CSV text with the header "minute,from,to".
 * ParseOrdersCsv() reads a whole text, while OrdersCsvReader takes it in pieces through Feed() and
 * hands over the orders at Finish(). Both are given the highest point number allowed, and both
 * refuse bad input by throwing OrdersCsvError, which carries the line number and the reason.
 * WriteOrdersCsv() passes its text to a sink, and the last test reads that text back to close the
 * circle.
 */
#include "CollectedText.h"

#include "model/OrdersCsv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins what the writer hands to its sink into one string; a caller that passes pieces also learns
// how many parts it came in.
std::string Written(const std::vector<PlacedOrder>& orders, int* pieces = nullptr) {
    return Collected([&orders](const auto& sink) { WriteOrdersCsv(orders, sink); }, pieces);
}

TEST(OrdersCsv, GoodFilesAreReadWhateverTheirLineEnds) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The minute may repeat from line to line, as 0 does here, but may not fall.
    const std::vector<PlacedOrder> expected = {{0, 1, 2}, {0, 3, 1}, {7, 2, 3}};
    const Case cases[] = {
        {"CR LF", "minute,from,to\r\n0,1,2\r\n0,3,1\r\n7,2,3\r\n"},
        {"LF", "minute,from,to\n0,1,2\n0,3,1\n7,2,3\n"},
        {"no end on the last line", "minute,from,to\n0,1,2\r\n0,3,1\n7,2,3"},
        {"a byte-order mark", "\xEF\xBB\xBFminute,from,to\r\n0,1,2\r\n0,3,1\r\n7,2,3\r\n"},
        {"spaces around the numbers", "minute,from,to\n 0,1 , 2\n0,\t3,1\n7 ,2,3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseOrdersCsv(c.text, 3), expected);
    }
    // A header with no orders is a valid, empty file, with or without a line end; an empty text is
    // not, as the next test shows.
    EXPECT_TRUE(ParseOrdersCsv("minute,from,to\r\n", 3).empty());
    EXPECT_TRUE(ParseOrdersCsv("minute,from,to", 3).empty());
    // The base is a point an order typed by hand may start or end at: its run replays too.
    const std::vector<PlacedOrder> base = {{0, 0, 2}, {4, 3, 0}};
    EXPECT_EQ(ParseOrdersCsv("minute,from,to\n0,0,2\n4,3,0\n", 3), base);
}

TEST(OrdersCsv, AFileWithABadLineIsRefusedNamingTheLine) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"empty file", "", 1, "Файл замовлень, рядок 1: першим має бути рядок \"minute,from,to\"."},
        {"header missing", "0,1,2\n", 1,
         "Файл замовлень, рядок 1: першим має бути рядок \"minute,from,to\"."},
        {"another header", "minute,to,from\n0,1,2\n", 1,
         "Файл замовлень, рядок 1: першим має бути рядок \"minute,from,to\"."},
        {"a non-number", "minute,from,to\n0,1,2\n1,x,2\n", 3,
         "Файл замовлень, рядок 3: \"x\" не є цілим числом."},
        {"a fraction", "minute,from,to\n1.5,1,2\n", 2,
         "Файл замовлень, рядок 2: \"1.5\" не є цілим числом."},
        {"an empty field", "minute,from,to\n1,,2\n", 2,
         "Файл замовлень, рядок 2: \"\" не є цілим числом."},
        {"a long line of something else",
         "minute,from,to\n0,1,2\n" + std::string(31, 'x') + "ї" + std::string(100000, 'y') +
             ",1,2\n",
         3, "Файл замовлень, рядок 3: \"" + std::string(31, 'x') + "…\" не є цілим числом."},
        {"a number beyond int", "minute,from,to\n99999999999,1,2\n", 2,
         "Файл замовлень, рядок 2: число \"99999999999\" завелике."},
        {"a negative minute", "minute,from,to\n-1,1,2\n", 2,
         "Файл замовлень, рядок 2: хвилина -1 від'ємна."},
        {"a decreasing minute", "minute,from,to\n5,1,2\n5,2,1\n4,1,3\n", 4,
         "Файл замовлень, рядок 4: хвилина 4 раніша за хвилину попереднього рядка, 5."},
        {"a negative point", "minute,from,to\n0,-1,2\n", 2,
         "Файл замовлень, рядок 2: пункт -1 виходить за межі від 0 до 3."},
        {"a destination beyond N", "minute,from,to\n0,1,4\n", 2,
         "Файл замовлень, рядок 2: пункт 4 виходить за межі від 0 до 3."},
        {"from = to", "minute,from,to\n0,1,2\r\n3,2,2\r\n", 3,
         "Файл замовлень, рядок 3: Пункти повинні бути різні."},
        {"an empty line", "minute,from,to\n0,1,2\n\n1,2,3\n", 3,
         "Файл замовлень, рядок 3: у рядку немає замовлення."},
        {"an empty line at the end", "minute,from,to\r\n0,1,2\r\n\r\n", 3,
         "Файл замовлень, рядок 3: у рядку немає замовлення."},
        {"too many fields", "minute,from,to\n0,1,2,3\n", 2,
         "Файл замовлень, рядок 2: має бути три числа через кому: хвилина, звідки, куди."},
        {"a trailing comma", "minute,from,to\n0,1,2,\n", 2,
         "Файл замовлень, рядок 2: має бути три числа через кому: хвилина, звідки, куди."},
        {"too few fields", "minute,from,to\n0,1\n", 2,
         "Файл замовлень, рядок 2: має бути три числа через кому: хвилина, звідки, куди."},
        // A control character is shown by its picture: a NUL would end the message there.
        {"a NUL in a field", std::string("minute,from,to\n1,\0x,2\n", 23), 2,
         "Файл замовлень, рядок 2: \"␀x\" не є цілим числом."},
        {"a bell and a delete", "minute,from,to\n1,2,\a3\x7F\n", 2,
         "Файл замовлень, рядок 2: \"␇3␡\" не є цілим числом."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseOrdersCsv(c.text, 3);
            // Reached only when nothing was thrown; without it a bad file that was accepted would
            // pass the test.
            ADD_FAILURE() << "accepted";
        } catch (const OrdersCsvError& error) {
            // The line is checked twice, as a number here and inside the message text below.
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

// A file handed over in pieces cut anywhere reads as the whole text does, refusals included.
TEST(OrdersCsv, PiecesCutAnywhereReadAsTheWholeText) {
    // Holds what a cut can split: the three-byte mark, CR LF pairs, numbers with spaces around
    // them, and a last line without an end that only Finish() can complete.
    const std::string text = "\xEF\xBB\xBFminute,from,to\r\n0,1,2\r\n0,3,1\n7, 2 ,3\r\n9,1,2";
    const std::vector<PlacedOrder> expected = ParseOrdersCsv(text, 3);
    // Guards the measure itself: if the whole-text parse lost orders, agreeing with it would prove
    // little.
    ASSERT_EQ(expected.size(), 4u);
    // From single bytes up to the whole text in one piece.
    for (std::size_t size = 1; size <= text.size(); ++size) {
        SCOPED_TRACE("pieces of " + std::to_string(size));
        OrdersCsvReader reader(3);
        for (std::size_t at = 0; at < text.size(); at += size) {
            // substr() shortens the last piece when fewer than size bytes are left.
            reader.Feed(std::string_view(text).substr(at, size));
        }
        EXPECT_EQ(reader.Finish(), expected);
    }
    const std::string bad = "minute,from,to\r\n0,1,2\r\n5,3,3\r\n";
    for (std::size_t size = 1; size <= bad.size(); ++size) {
        SCOPED_TRACE("pieces of " + std::to_string(size));
        // The refusal may come from Feed() or from Finish(), depending on where the cuts fall, so
        // both are inside the try.
        try {
            OrdersCsvReader reader(3);
            for (std::size_t at = 0; at < bad.size(); at += size) {
                reader.Feed(std::string_view(bad).substr(at, size));
            }
            reader.Finish();
            ADD_FAILURE() << "accepted";
        } catch (const OrdersCsvError& error) {
            EXPECT_EQ(error.line(), 3);
            // reason() is the message without the file and line prefix that what() puts before it.
            EXPECT_EQ(error.reason(), "Пункти повинні бути різні.");
        }
    }
}

// What a file may hold is bounded: a number of orders and a line's length no study comes near,
// so that no file takes all the memory. Each limit is said with its number.
TEST(OrdersCsv, NoFileIsReadBeyondItsLimits) {
    // Gives the refusal's full message, or "read" when the text is accepted, so that both outcomes
    // can be compared as strings.
    const auto refusal = [](const std::string& text, OrdersCsvLimits limits) -> std::string {
        try {
            OrdersCsvReader reader(3, limits);
            reader.Feed(text);
            reader.Finish();
        } catch (const OrdersCsvError& error) {
            return error.what();
        }
        return "read";
    };
    const std::string three = "minute,from,to\n0,1,2\n0,2,3\n1,3,1\n";
    EXPECT_EQ(refusal(three, {3, 64}), "read");
    EXPECT_EQ(refusal(three + "2,1,2\n", {3, 64}),
              "Файл замовлень, рядок 5: замовлень у файлі більше за 3, найбільше, що програма "
              "читає з одного файлу.");
    // 4 bytes, 59 spaces and 1 digit. With CR LF after it the line is still read, so the line end
    // is not counted; one more space makes 65 bytes and is refused.
    const std::string line64 = "0,1," + std::string(59, ' ') + "2"; // 64 bytes
    EXPECT_EQ(refusal("minute,from,to\r\n" + line64 + "\r\n", {3, 64}), "read");
    EXPECT_EQ(refusal("minute,from,to\r\n" + line64 + " \r\n", {3, 64}),
              "Файл замовлень, рядок 2: рядок довший за 64 байтів.");
    // A line without an end is refused once it is too long, however much more would come.
    OrdersCsvReader endless(3, {3, 64});
    endless.Feed("minute,from,to\n");
    try {
        // Finish() is not called, so Feed() itself has to throw. At 16 bytes a piece the line
        // passes 64 bytes with the fifth piece, far short of the 1000 offered.
        for (int i = 0; i < 1000; ++i) {
            endless.Feed(std::string(16, '\0'));
        }
        ADD_FAILURE() << "no end";
    } catch (const OrdersCsvError& error) {
        EXPECT_EQ(error.line(), 2);
    }
    // The limits that hold when a caller gives none: 100 million orders and 1048576 bytes a line.
    EXPECT_EQ(OrdersCsvLimits{}.maxOrders, 100'000'000u);
    EXPECT_EQ(OrdersCsvLimits{}.maxLineBytes, 1u << 20);
}

TEST(OrdersCsv, WrittenOrdersReadBackTheSame) {
    // Minutes reach the largest int, and the point 1000 is why the text is read back with 1000 as
    // the highest point.
    const std::vector<PlacedOrder> orders = {
        {0, 1, 2}, {0, 2, 1}, {59, 1000, 7}, {2147483647, 3, 4}};
    const std::string text = Written(orders);
    EXPECT_EQ(text, "minute,from,to\r\n0,1,2\r\n0,2,1\r\n59,1000,7\r\n2147483647,3,4\r\n");
    EXPECT_EQ(ParseOrdersCsv(text, 1000), orders);
    // No orders still give the header, which the reader needs to accept the file.
    EXPECT_EQ(Written({}), "minute,from,to\r\n");

    // A long file comes in several pieces that together are the same text.
    std::vector<PlacedOrder> many;
    // Keeps to the reader's rules: i / 3 never falls, and the two points lie in 1 to 50 and
    // differ, being 7 apart around the circle. For i = 49 they are 50 and 7.
    for (int i = 0; i < 20000; ++i)
        many.push_back({i / 3, i % 50 + 1, (i + 7) % 50 + 1});
    int pieces = 0;
    const std::string joined = Written(many, &pieces);
    // Makes sure the text really was split, so that the comparison below covers the joins between
    // pieces.
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(ParseOrdersCsv(joined, 50), many);
}

} // namespace
