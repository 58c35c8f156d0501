#include "formkit/Windows1251Table.h"

#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

namespace formkit {

namespace {

// The character byte `byte` decodes to, when it encodes back to that byte alone; else -1.
int RoundTrip(int byte) {
    const char in = static_cast<char>(byte);
    QStringDecoder decoder("windows-1251");
    const QString decoded = decoder.decode(QByteArrayView(&in, 1));
    if (decoder.hasError() || decoded.size() != 1 || decoded.front().isSurrogate() ||
        decoded.front() == QChar::ReplacementCharacter)
        return -1;
    QStringEncoder encoder("windows-1251");
    const QByteArray encoded = encoder.encode(decoded);
    if (encoder.hasError() || encoded.size() != 1 || encoded.front() != in)
        return -1;
    return decoded.front().unicode();
}

} // namespace

const Windows1251Table* Windows1251Table::Get() {
    // Made once: all 256 bytes decoded, and the characters encoded back, at one go; where the two
    // do not come out one for one, a byte at a time. A byte whose character does not come back as
    // that byte alone is left out.
    static const std::unique_ptr<const Windows1251Table> table =
        []() -> std::unique_ptr<const Windows1251Table> {
        QStringDecoder decoder("windows-1251");
        QStringEncoder encoder("windows-1251");
        if (!decoder.isValid() || !encoder.isValid())
            return nullptr;
        char bytes[256];
        for (int byte = 0; byte < 256; ++byte)
            bytes[byte] = static_cast<char>(byte);
        const QString decoded = decoder.decode(QByteArrayView(bytes, 256));
        const QByteArray encoded = encoder.encode(decoded);
        const bool oneForOne = !decoder.hasError() && !encoder.hasError() &&
                               decoded.size() == 256 && encoded.size() == 256;

        std::unique_ptr<Windows1251Table> made(new Windows1251Table);
        Page none;
        none.fill(-1);
        made->pages_.push_back(none);
        for (int byte = 0; byte < 256; ++byte) {
            int character = -1;
            if (oneForOne) {
                const QChar c = decoded[byte];
                if (!c.isSurrogate() && c != QChar::ReplacementCharacter &&
                    encoded[byte] == bytes[byte])
                    character = c.unicode();
            } else {
                character = RoundTrip(byte);
            }
            if (character < 0)
                continue;
            std::uint8_t& page = made->pageOf_[static_cast<std::size_t>(character) >> 8];
            if (page == 0) {
                page = static_cast<std::uint8_t>(made->pages_.size());
                made->pages_.push_back(none);
            }
            made->pages_[page][static_cast<std::size_t>(character) & 0xFF] =
                static_cast<std::int16_t>(byte);
        }
        return made;
    }();
    return table.get();
}

char* Windows1251Table::Encode(std::string_view utf8, char* out) const {
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* const end = in + utf8.size();
    const Page& ascii = pages_[pageOf_[0]];
    while (in != end) {
        const unsigned lead = *in;
        char32_t character;
        if (lead < 0x80) {
            character = lead;
            ++in;
            const int byte = ascii[character];
            if (byte < 0)
                return nullptr;
            *out++ = static_cast<char>(byte);
            continue;
        }
        if (lead >= 0xC2 && lead < 0xE0) {
            if (end - in < 2 || (in[1] & 0xC0) != 0x80)
                return nullptr;
            character = (lead & 0x1F) << 6 | (in[1] & 0x3F);
            in += 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            if (end - in < 3 || (in[1] & 0xC0) != 0x80 || (in[2] & 0xC0) != 0x80)
                return nullptr;
            character = (lead & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F);
            // Too long a form, or a surrogate: no UTF-8.
            if (character < 0x800 || (character >= 0xD800 && character < 0xE000))
                return nullptr;
            in += 3;
        } else {
            // A stray continuation byte, a form too long, or a character beyond U+FFFF, which
            // the code page lacks.
            return nullptr;
        }
        const int byte = Byte(character);
        if (byte < 0)
            return nullptr;
        *out++ = static_cast<char>(byte);
    }
    return out;
}

char* Windows1251Table::Encode(QStringView utf16, char* out) const {
    for (const QChar unit : utf16) {
        // A surrogate, paired or not, is no character of the code page.
        const int byte = unit.isSurrogate() ? -1 : Byte(unit.unicode());
        if (byte < 0)
            return nullptr;
        *out++ = static_cast<char>(byte);
    }
    return out;
}

} // namespace formkit
