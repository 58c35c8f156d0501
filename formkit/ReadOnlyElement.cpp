/*
 * Sets up a widget that mouse and focus pass by. The read callback is only stored here and runs on
 * each Read(), so whatever it refers to must outlive the element.
 */
#include "formkit/ReadOnlyElement.h"

namespace formkit {

ReadOnlyElement::ReadOnlyElement(QWidget* parent, const char* name, QRect rect,
                                 QAccessible::Role role, const QString& accessibleName,
                                 std::function<Reading()> read, std::optional<Range> range)
    : QWidget(parent), role_(role), read_(std::move(read)), range_(range) {
    setObjectName(QString::fromLatin1(name));
    setGeometry(rect);
    setAccessibleName(accessibleName);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace formkit
