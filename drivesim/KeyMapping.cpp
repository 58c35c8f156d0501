#include "KeyMapping.h"

#include "model/VirtualKey.h"

#include <QChar>
#include <QKeyEvent>
#include <QtGlobal>

#include <array>
#include <utility>

namespace drivesim {

namespace {

bool IsLatinLetter(int code) {
    return code >= 'A' && code <= 'Z';
}

bool IsLetterOfAnotherScript(int key) {
    return key > 0x7F && key <= 0xFFFF && QChar(static_cast<char16_t>(key)).isLetter();
}

std::uint16_t CodeOfNamedKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VirtualKey::Enter;
    case Qt::Key_Space:
        return VirtualKey::Space;
    case Qt::Key_Left:
        return VirtualKey::Left;
    case Qt::Key_Up:
        return VirtualKey::Up;
    case Qt::Key_Right:
        return VirtualKey::Right;
    case Qt::Key_Down:
        return VirtualKey::Down;
    default:
        return 0;
    }
}

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
// The letter keys of a PC keyboard by X keycode (evdev numbering, as X11 and Wayland report it
// in every layout), with the Latin letter printed on each.
constexpr std::array<std::pair<quint32, char>, 26> kLetterByKeycode{{
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'},
    {31, 'I'}, {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'},
    {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'},
    {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
}};
#endif

// The Ukrainian and Russian ЙЦУКЕН layouts: each Cyrillic capital (as Qt reports the key) with
// the Latin letter on the same key. І (Ukrainian) and Ы (Russian) share the S key.
constexpr std::array<std::pair<int, char>, 27> kLatinByCyrillic{{
    {0x0419, 'Q'}, {0x0426, 'W'}, {0x0423, 'E'}, {0x041A, 'R'}, {0x0415, 'T'}, {0x041D, 'Y'},
    {0x0413, 'U'}, {0x0428, 'I'}, {0x0429, 'O'}, {0x0417, 'P'}, {0x0424, 'A'}, {0x0406, 'S'},
    {0x042B, 'S'}, {0x0412, 'D'}, {0x0410, 'F'}, {0x041F, 'G'}, {0x0420, 'H'}, {0x041E, 'J'},
    {0x041B, 'K'}, {0x0414, 'L'}, {0x042F, 'Z'}, {0x0427, 'X'}, {0x0421, 'C'}, {0x041C, 'V'},
    {0x0418, 'B'}, {0x0422, 'N'}, {0x042C, 'M'},
}};

template <class Table, class Code> std::uint16_t LookUp(const Table& table, Code code) {
    for (const auto& [from, letter] : table) {
        if (from == code) {
            return static_cast<std::uint16_t>(letter);
        }
    }
    return 0;
}

} // namespace

std::uint16_t VirtualKeyOf(const QKeyEvent& event) {
#if defined(Q_OS_WIN)
    const quint32 virtualKey = event.nativeVirtualKey();
    if (virtualKey != 0) {
        const int code = static_cast<int>(virtualKey);
        const bool known = IsLatinLetter(code) || code == VirtualKey::Enter ||
                           code == VirtualKey::Space ||
                           (code >= VirtualKey::Left && code <= VirtualKey::Down);
        return known ? static_cast<std::uint16_t>(code) : 0;
    }
#endif
    const int key = event.key();
    if (IsLatinLetter(key)) {
        return static_cast<std::uint16_t>(key);
    }
    if (const std::uint16_t code = CodeOfNamedKey(key); code != 0) {
        return code;
    }
    // Only a letter of another script stands for its key's place: under a Latin layout such as
    // Dvorak a punctuation key that sits where W does on a PC keyboard stays punctuation.
    if (!IsLetterOfAnotherScript(key)) {
        return 0;
    }
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    if (const std::uint16_t letter = LookUp(kLetterByKeycode, event.nativeScanCode());
        letter != 0) {
        return letter;
    }
#endif
    return LookUp(kLatinByCyrillic, key);
}

} // namespace drivesim
