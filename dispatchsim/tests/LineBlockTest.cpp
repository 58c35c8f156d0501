#include "model/LineBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Lines of every length, the empty one among them, past several growths of the block: each reads
// back as written, in order, and a copy, a move and a cleared block written again agree.
TEST(LineBlock, EveryLineReadsBackAsWrittenAcrossTheBlocksGrowth) {
    std::vector<std::string> written;
    LineBlock lines;
    for (int i = 0; i < 3000; ++i) {
        written.push_back(std::string(static_cast<std::size_t>(i % 7 == 0 ? 0 : i % 301),
                                      static_cast<char>('a' + i % 26)));
        lines.push_back(written.back());
    }
    written.push_back(std::string("\0nul\0", 5)); // a line is bytes, not a C string
    lines.push_back(written.back());
    ASSERT_EQ(lines.size(), written.size());
    EXPECT_EQ(lines, written);
    EXPECT_EQ(lines.front(), written.front());
    EXPECT_EQ(lines.back(), written.back());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), written);

    const LineBlock copy = lines;
    EXPECT_EQ(copy, written);
    LineBlock assigned;
    assigned.push_back("held before");
    assigned = copy;
    EXPECT_EQ(assigned, written);
    LineBlock moved = std::move(assigned);
    EXPECT_EQ(moved, written);

    lines.clear();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(lines, std::vector<std::string>{});
    lines.push_back("one");
    lines.push_back("");
    EXPECT_EQ(lines, (std::vector<std::string>{"one", ""}));
    EXPECT_FALSE(lines == copy);
}

// A line written into the room asked for, longer than the line itself, ends where it is ended:
// the bytes written beyond it belong to the next line.
TEST(LineBlock, ALineEndsAtItsSizeWhateverWasWrittenBeyondIt) {
    LineBlock lines;
    for (int i = 0; i < 2000; ++i) {
        char* const out = lines.room(64);
        std::fill(out, out + 64, '#');
        out[0] = static_cast<char>('0' + i % 10);
        lines.endLine(1);
    }
    ASSERT_EQ(lines.size(), 2000u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], std::string(1, static_cast<char>('0' + i % 10))) << i;
}

} // namespace
