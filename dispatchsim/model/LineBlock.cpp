/*
 * Copies, grows and compares the block by its first `used` bytes and its ends; the room beyond
 * them is neither copied nor compared.
 */
#include "model/LineBlock.h"

#include <algorithm>

LineBlock::LineBlock(const LineBlock& other)
    : text(other.used > 0 ? new char[other.used] : nullptr), capacity(other.used), used(other.used),
      ends(other.ends) {
    if (used > 0)
        std::memcpy(text.get(), other.text.get(), used);
}

LineBlock& LineBlock::operator=(const LineBlock& other) {
    if (this != &other) {
        // Sets `used` to 0 first, so that room() measures from the block's start and a growth
        // copies none of the old lines.
        clear();
        if (other.used > 0)
            std::memcpy(room(other.used), other.text.get(), other.used);
        used = other.used;
        ends = other.ends;
    }
    return *this;
}

void LineBlock::grow(std::size_t bytes) {
    // Doubling, so that a minute's lines cost a few allocations the first time and none after.
    const std::size_t larger = std::max({2 * capacity, used + bytes, std::size_t{4096}});
    std::unique_ptr<char[]> block(new char[larger]);
    if (used > 0)
        std::memcpy(block.get(), text.get(), used);
    text = std::move(block);
    capacity = larger;
}

bool LineBlock::operator==(const LineBlock& other) const {
    // The ends must match too: "ab", "c" and "a", "bc" share the text "abc" but end at 2, 3 and 1,
    // 3.
    return ends == other.ends &&
           std::string_view(text.get(), used) == std::string_view(other.text.get(), other.used);
}

bool operator==(const LineBlock& lines, const std::vector<std::string>& texts) {
    return lines.size() == texts.size() && std::equal(lines.begin(), lines.end(), texts.begin());
}
