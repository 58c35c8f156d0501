#pragma once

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

// `line` becomes the pieces one after another: one change of its size and the pieces copied in,
// no temporary string. A line that held an earlier, longer text keeps its storage, so lines
// written over from tick to tick allocate nothing once they have grown.
template <class... Pieces> void ComposeLine(std::string& line, const Pieces&... pieces) {
    line.resize((std::string_view(pieces).size() + ...));
    char* out = line.data();
    ((std::memcpy(out, std::string_view(pieces).data(), std::string_view(pieces).size()),
      out += std::string_view(pieces).size()),
     ...);
}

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
