#pragma once

#include "model/IndexIterator.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A minute's log lines, kept one after another in one block of text with the end of each beside
// them. A line is copied into the block's end: it has no string of its own to size, fill or
// allocate, and a block kept from minute to minute allocates nothing once it has grown. Lines are
// UTF-8, or the bytes of the coding a log is put together in.
class LineBlock {
public:
    using value_type = std::string_view;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using const_reference = std::string_view;

    using const_iterator = IndexIterator<LineBlock, std::string_view>;
    using iterator = const_iterator;

    LineBlock() = default;
    LineBlock(const LineBlock& other);
    LineBlock(LineBlock&& other) noexcept = default;
    LineBlock& operator=(const LineBlock& other);
    LineBlock& operator=(LineBlock&& other) noexcept = default;
    ~LineBlock() = default;

    std::size_t size() const { return ends.size(); }
    bool empty() const { return ends.empty(); }
    std::string_view operator[](std::size_t line) const {
        const std::size_t begin = line == 0 ? 0 : ends[line - 1];
        return {text.get() + begin, ends[line] - begin};
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // No lines; the block's storage is kept.
    void clear() {
        used = 0;
        ends.clear();
    }
    void push_back(std::string_view line) {
        if (!line.empty())
            std::memcpy(room(line.size()), line.data(), line.size());
        endLine(line.size());
    }

    // Where the next line is written: `bytes` at least may be written there, whatever the line's
    // own length, until the next line is ended. endLine(size) then ends the line at its size.
    char* room(std::size_t bytes) {
        if (capacity - used < bytes)
            grow(bytes);
        return text.get() + used;
    }
    void endLine(std::size_t size) {
        used += size;
        ends.push_back(used);
    }

    bool operator==(const LineBlock& other) const;
    // The same lines, in the same order.
    friend bool operator==(const LineBlock& lines, const std::vector<std::string>& texts);

private:
    void grow(std::size_t bytes); // room for `bytes` more after the lines

    std::unique_ptr<char[]> text; // the lines, then room for more (not zeroed)
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::vector<std::size_t> ends; // each line's end in `text`
};
