#pragma once

// Shared between formkit's own sources; not part of its public interface.

#include <exception>

namespace formkit::detail {

// For handlers that must not open a modal box where they run (paint): the error box is shown
// from the event loop right after.
void reportEscapedErrorLater(std::exception_ptr error) noexcept;

// True while runProgram() runs its event loop: closing the main form then ends the program.
bool programLoopRunning();

} // namespace formkit::detail
