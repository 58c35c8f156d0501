#include "formkit/Boundary.h"

#include "formkit/Dialogs.h"
#include "formkit/Error.h"
#include "formkit/detail/Internal.h"

#include <QAbstractButton>
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <new>

namespace formkit {

namespace {

// An error's text is shown when it was written for the user: a formkit::Error, or another
// error whose text is Ukrainian (the models' own errors, which know no Qt). A library's English
// text ("std::bad_alloc", "basic_string::_M_create") never reaches the box; it goes to the error
// output for whoever looks into it.
bool writtenForTheUser(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.script() == QChar::Script_Cyrillic && c.isLetter();
    });
}

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& escaped) {
        return escaped.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Програмі забракло пам'яті: дію не виконано. Закрийте інші програми "
                              "й спробуйте ще раз.");
    } catch (const std::exception& escaped) {
        const QString text = QString::fromUtf8(escaped.what());
        if (writtenForTheUser(text)) {
            return text;
        }
        std::fprintf(stderr, "formkit: %s\n", escaped.what());
    } catch (...) {
    }
    return QStringLiteral("Внутрішня помилка програми: дію не виконано.");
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
