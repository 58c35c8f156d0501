/*
 * Steps through bytes one character at a time, checking each by its lead byte and the bytes
 * allowed after it, and reports where the first invalid one stands. ShownBytes() repeats that
 * search on what is left after each bad byte, so it can show arbitrary bytes without losing any.
 */
#include "files/Utf8.h"

namespace dispatchsim {

namespace {

// The length of the UTF-8 character that starts at `at` (1 to 4), or 0 when none does.
int characterLength(const unsigned char* at, const unsigned char* end) {
    const unsigned char lead = *at;
    if (lead < 0x80) {
        return 1;
    }
    const auto continuation = [&](std::ptrdiff_t k, unsigned char low = 0x80,
                                  unsigned char high = 0xBF) {
        // The length is tested before at[k] is read, so a character cut off at the end gives 0
        // without reading past it.
        return end - at > k && at[k] >= low && at[k] <= high;
    };
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;  // not overlong
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF; // no surrogate
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;  // not overlong
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF; // up to U+10FFFF
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

} // namespace

std::size_t FirstNonUtf8(std::string_view bytes) {
    const auto* const start = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = start + bytes.size();
    const auto* at = start;
    while (at < end) {
        const int length = characterLength(at, end);
        if (length == 0) {
            return static_cast<std::size_t>(at - start);
        }
        at += length;
    }
    return std::string_view::npos;
}

QString ShownBytes(std::string_view bytes) {
    QString shown;
    while (!bytes.empty()) {
        const std::size_t bad = FirstNonUtf8(bytes);
        const std::string_view good = bytes.substr(0, bad);
        shown += QString::fromUtf8(good.data(), static_cast<qsizetype>(good.size()));
        if (bad == std::string_view::npos) {
            break;
        }
        shown += QStringLiteral("\\x") + QString::number(static_cast<unsigned char>(bytes[bad]), 16)
                                             .toUpper()
                                             .rightJustified(2, QLatin1Char('0'));
        // Only the bad byte is dropped, so a valid character right after it survives: the bytes 41
        // E2 82 42 are shown as A\xE2\x82B.
        bytes.remove_prefix(bad + 1);
    }
    return shown;
}

} // namespace dispatchsim
