#pragma once

#include <cstdint>

class QKeyEvent;

namespace drivesim {

// The virtual-key code of a key press as the car's key handler knows them: letters by their
// capital (65..90), Enter and keypad Enter 13, Space 32, the arrows Left, Up, Right, Down 37..40;
// 0 for any other key. Modifiers are not looked at.
//
// A letter key counts by where it sits on the keyboard, so that W A S D Z V drive under a
// Ukrainian or Russian layout too (Ц Ф І/Ы В Я М): on Windows the native virtual key already
// names the place; on X11 and Wayland the native scan code (the X keycode) does; elsewhere a
// Cyrillic letter stands for the Latin letter on the same key of the ЙЦУКЕН layout.
std::uint16_t VirtualKeyOf(const QKeyEvent& event);

} // namespace drivesim
