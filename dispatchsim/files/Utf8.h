#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

namespace dispatchsim {

// The offset of the first byte that starts no valid UTF-8 character (a stray continuation byte,
// a character cut short, an overlong form, a surrogate, a code point beyond U+10FFFF), or npos
// when the whole text is UTF-8. The text is taken whole: a character may stand anywhere.
std::size_t FirstNonUtf8(std::string_view bytes);

// The bytes as a text for a message: the UTF-8 in them as it is, every other byte as \xHH.
QString ShownBytes(std::string_view bytes);

} // namespace dispatchsim
