#pragma once

#include "model/LineBlock.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// A whole number's decimal text, written by std::to_chars into the value itself: a piece of a
// line with no string of its own.
class DecimalText {
public:
    explicit DecimalText(int value)
        : size_(static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, value).ptr -
                                         text_)) {}
    explicit DecimalText(std::int64_t value)
        : size_(static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, value).ptr -
                                         text_)) {}
    operator std::string_view() const { return {text_, size_}; }

private:
    char text_[20]; // "-9223372036854775808"
    std::size_t size_;
};

// `line` becomes the pieces one after another, copied into its storage: no temporary string. A
// line that held an earlier text of about the length keeps its storage, so lines written over
// from tick to tick allocate nothing once they have grown. The last piece is appended to the
// others, so that a line held longer before is only cut, never filled first and then written.
template <class... Pieces> void ComposeLine(std::string& line, const Pieces&... pieces) {
    const std::string_view views[] = {std::string_view(pieces)...};
    constexpr std::size_t kHead = sizeof...(Pieces) - 1;
    std::size_t head = 0;
    for (std::size_t i = 0; i < kHead; ++i)
        head += views[i].size();
    // A new line is given its whole length at once, not its first pieces and then the rest.
    if (line.capacity() < head + views[kHead].size())
        line.reserve(head + views[kHead].size());
    line.resize(head);
    char* out = line.data();
    for (std::size_t i = 0; i < kHead; ++i) {
        std::memcpy(out, views[i].data(), views[i].size());
        out += views[i].size();
    }
    line.append(views[kHead]);
}

// Appends the line of the pieces one after another to `lines`.
template <class... Pieces> void AppendLine(LineBlock& lines, const Pieces&... pieces) {
    const std::string_view views[] = {std::string_view(pieces)...};
    std::size_t size = 0;
    for (const std::string_view view : views)
        size += view.size();
    char* out = lines.room(size);
    for (const std::string_view view : views) {
        if (!view.empty())
            std::memcpy(out, view.data(), view.size());
        out += view.size();
    }
    lines.endLine(size);
}

// A line's head (the minute's clock stamp), put together once and kept in a block of kSize bytes,
// so that each line of the minute copies it as one block of fixed size whatever its length.
class LineHead {
public:
    static constexpr std::size_t kSize = 48;
    explicit LineHead(std::string_view text) : size(text.size()) {
        if (size <= kSize)
            std::memcpy(block, text.data(), size);
        else
            longer = text;
    }
    bool inBlock() const { return size <= kSize; }
    std::string_view view() const {
        return inBlock() ? std::string_view(block, size) : std::string_view(longer);
    }

private:
    friend class NumberTexts;
    char block[kSize] = {};
    std::size_t size;
    std::string longer; // a head longer than a block, put together piece by piece
};

// The decimal texts of the numbers 1 to `count`, made once (by std::to_chars) and kept in 8 bytes
// each, so that a line naming one of them copies its text instead of working it out. Numbers
// beyond the first ten million are worked out when asked for.
class NumberTexts {
public:
    void reset(int count) {
        texts.resize(static_cast<std::size_t>(std::clamp(count, 0, kKept)));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            Text& text = texts[i];
            text.size = static_cast<std::uint8_t>(std::to_chars(text.digits,
                                                                text.digits + sizeof text.digits,
                                                                static_cast<int>(i) + 1)
                                                      .ptr -
                                                  text.digits);
        }
    }
    // Appends the line of head, the text of `number` and tail to `lines`. The head is copied as
    // its whole block and the number as its 8 bytes, each written over by the piece after it, and
    // the tail is of a length known here: three fixed copies into the block's room and no call. A
    // head longer than its block, or a number beyond those kept, is put together piece by piece.
    template <std::size_t N>
    void appendLine(LineBlock& lines, const LineHead& head, int number, const char (&tail)[N]) {
        constexpr std::size_t kTail = N - 1; // without the literal's closing zero
        const auto index = static_cast<std::size_t>(number) - 1;
        if (index >= texts.size() || !head.inBlock()) {
            AppendLine(lines, head.view(), (*this)(number), std::string_view(tail, kTail));
            return;
        }
        const Text& text = texts[index];
        char* const out = lines.room(LineHead::kSize + sizeof(Text) + kTail);
        std::memcpy(out, head.block, LineHead::kSize);
        std::memcpy(out + head.size, &text, sizeof(Text));
        std::memcpy(out + head.size + text.size, tail, kTail);
        lines.endLine(head.size + text.size + kTail);
    }

    // The same with a tail whose length is known only as the run goes (a phrase coded for a file).
    void appendLine(LineBlock& lines, const LineHead& head, int number, std::string_view tail) {
        AppendLine(lines, head.view(), (*this)(number), tail);
    }

    // The text of `number`, valid until the next reset() or the next number beyond those kept.
    std::string_view operator()(int number) {
        const auto index = static_cast<std::size_t>(number) - 1;
        if (index < texts.size())
            return {texts[index].digits, texts[index].size};
        spare = DecimalText(number);
        return spare;
    }

private:
    static constexpr int kKept = 9'999'999;
    struct Text {
        char digits[7];
        std::uint8_t size;
    };
    std::vector<Text> texts;
    DecimalText spare{0};
};
