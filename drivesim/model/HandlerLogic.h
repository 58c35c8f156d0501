#pragma once

#include "model/VirtualKey.h"

#include <cstdint>

// What the main window's handlers do, one function per handler. Each acts on the program-wide
// car and clock and writes through the dashboard given to SetDashboard; the window calls them
// from its own handlers and adds nothing.
namespace drivesim {

// Activation of the main window: engine off, the car's initial state, the start prompt.
void FormActivate();

// Timer1, once a second: the clock and the four car steps, only while the engine runs.
void Timer1Timer();

// Timer2, once a second: the reaction counter and, when it shows 9, the judging.
void Timer2Timer();

// The driving keys act only with the engine running; Enter, Space, V and Z always. Any other
// code does nothing; modifiers are not looked at, so the window passes none.
void FormKeyDown(std::uint16_t key);

// "Заправити - Z" and "Відремонтувати - V", exactly as the Z and V keys.
void N4Click();
void N5Click();

} // namespace drivesim
