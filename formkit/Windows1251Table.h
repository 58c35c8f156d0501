#pragma once

#include <QStringView>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace formkit {

// Windows-1251 bytes straight from UTF-8 or UTF-16 text, through a table that Qt's own codec
// makes: every byte of the code page decoded once by QStringDecoder, each character checked to
// encode back to its byte by QStringEncoder. A test holds the table to the encoder for every
// character. The log goes from the model's UTF-8 to its bytes without a UTF-16 copy in between.
class Windows1251Table {
public:
    // The table of this process, made at the first call; nullptr when Qt has no Windows-1251.
    static const Windows1251Table* Get();

    // The byte of `character`, or -1 when the code page lacks it.
    int Byte(char32_t character) const {
        if (character > 0xFFFF)
            return -1;
        return pages_[pageOf_[character >> 8]][character & 0xFF];
    }

    // Writes the bytes of `text` from `out` on (room for one byte a unit of the text) and returns
    // their end; nullptr when the text has a character the code page lacks, or, for UTF-8, is no
    // valid UTF-8 (what QString::fromUtf8 turns into U+FFFD, which the code page lacks too).
    char* Encode(std::string_view utf8, char* out) const;
    char* Encode(QStringView utf16, char* out) const;

private:
    Windows1251Table() = default;

    using Page = std::array<std::int16_t, 256>;
    // pages_[pageOf_[c >> 8]][c & 0xFF] for a character c below U+10000; page 0 has no byte.
    std::array<std::uint8_t, 256> pageOf_{};
    std::vector<Page> pages_;
};

} // namespace formkit
