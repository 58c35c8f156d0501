#pragma once

#include <QMetaObject>

#include <exception>
#include <functional>
#include <utility>

class QAbstractButton;

namespace formkit {

namespace detail {
// Shows the escaped error in the standard error box, always in Ukrainian: a formkit::Error's
// message, or another std::exception's text when it is Ukrainian; a lack of memory and anything
// else (a library's English text, which goes to the error output) by a message of its own.
// Never throws.
void reportEscapedError(std::exception_ptr error) noexcept;
} // namespace detail

// The error boundary around a handler: runs `handler`; an exception that escapes it is shown in
// the standard error box, the rest of the handler is abandoned, and guarded() returns false.
// Returns true when the handler ran to its end. Never throws, so Qt never sees an exception.
template <class Handler> bool guarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        detail::reportEscapedError(std::current_exception());
        return false;
    }
}

// Connects the button's click to `handler` through the error boundary. The connection lives as
// long as the button.
QMetaObject::Connection onClick(QAbstractButton* button, std::function<void()> handler);

} // namespace formkit
