#include "formkit/Boundary.h"

#include "formkit/Dialogs.h"
#include "formkit/detail/Internal.h"

#include <QAbstractButton>
#include <QApplication>

#include <cstdio>

namespace formkit {

namespace {

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& escaped) {
        return QString::fromUtf8(escaped.what());
    } catch (...) {
        return QString();
    }
}

void showEscaped(const QString& message) noexcept {
    try {
        ShowError(QApplication::activeWindow(), message);
    } catch (...) {
        // Only a test's box hook can throw here; there is no box left to show it in.
        std::fputs("formkit: the error box itself failed\n", stderr);
    }
}

} // namespace

namespace detail {

void reportEscapedError(std::exception_ptr error) noexcept {
    showEscaped(messageOf(error));
}

void reportEscapedErrorLater(std::exception_ptr error) noexcept {
    // A paint handler that fails keeps failing on every repaint; one box at a time is enough.
    static bool boxPending = false;
    if (boxPending || QCoreApplication::instance() == nullptr) {
        return;
    }
    boxPending = true;
    const QString message = messageOf(error);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [message] {
            showEscaped(message);
            boxPending = false;
        },
        Qt::QueuedConnection);
}

} // namespace detail

QMetaObject::Connection onClick(QAbstractButton* button, std::function<void()> handler) {
    return QObject::connect(button, &QAbstractButton::clicked, button,
                            [handler = std::move(handler)] { guarded(handler); });
}

} // namespace formkit
