/*
 * Lets tests see what a screen reader would: the current role, name and value of an element, a
 * whole tree of them as text, and the events sent while an AccessibilityEvents object is alive.
 * That object's constructor installs recordEvent, which appends to lists shared by the whole
 * process, and the accessors return copies of them. Because the lists and Qt's update handler are
 * global, only one such object should be alive at a time.
 */
#include "formkit/testing/Accessible.h"

#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QObject>
#include <QStringList>
#include <QtGlobal>

#include <ostream>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace formkit::testing {

namespace {

// The recorded lists are function statics because Qt's update handler is a plain function pointer,
// with no object passed along to hold them.
std::vector<AccessibilityEvents::ValueChange>& valueChanges() {
    static std::vector<AccessibilityEvents::ValueChange> changes;
    return changes;
}

std::vector<AccessibilityEvents::TextChange>& textChanges() {
    static std::vector<AccessibilityEvents::TextChange> changes;
    return changes;
}

std::vector<AccessibilityEvents::CaretMove>& caretMoves() {
    static std::vector<AccessibilityEvents::CaretMove> moves;
    return moves;
}

std::vector<AccessibilityEvents::Event>& allEvents() {
    static std::vector<AccessibilityEvents::Event> events;
    return events;
}

// Every event goes into allEvents(); value, text and caret events are also added to a list of
// their own with their details. Role and name are read now, since the element may have changed or
// gone by the time a test looks. An event without an interface is still recorded, with NoRole and
// an empty name.
void recordEvent(QAccessibleEvent* event) {
    QAccessibleInterface* source = event->accessibleInterface();
    allEvents().push_back({event->object(), event->type(),
                           source != nullptr ? source->role() : QAccessible::NoRole,
                           source != nullptr ? source->text(QAccessible::Name) : QString()});
    // The event's type tells which subclass it is, so each static cast below must stay under its
    // matching case.
    switch (event->type()) {
    case QAccessible::ValueChanged: {
        const auto* change = static_cast<QAccessibleValueChangeEvent*>(event);
        valueChanges().push_back({change->object(), change->value()});
        break;
    }
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        textChanges().push_back({inserted->object(), inserted->type(), inserted->changePosition(),
                                 inserted->textInserted()});
        break;
    }
    // An update carries both an old and a new text; only the new one is kept.
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        textChanges().push_back({updated->object(), updated->type(), updated->changePosition(),
                                 updated->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        textChanges().push_back({removed->object(), removed->type(), removed->changePosition(),
                                 removed->textRemoved()});
        break;
    }
    case QAccessible::TextCaretMoved: {
        const auto* moved = static_cast<QAccessibleTextCursorEvent*>(event);
        caretMoves().push_back({moved->object(), moved->cursorPosition()});
        break;
    }
    default:
        break;
    }
}

// Null when there is no platform integration, as before the application object exists, or when the
// platform offers no accessibility; callers must check.
QPlatformAccessibility* platformAccessibility() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration != nullptr ? integration->accessibility() : nullptr;
}

// A value outside the enum, such as a role a program defines for itself, has no key and is shown
// as its number.
QString roleName(QAccessible::Role role) {
    const char* key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key != nullptr ? QString::fromLatin1(key) : QString::number(role);
}

AccessibleView viewOf(QAccessibleInterface* element) {
    return {roleName(element->role()), element->text(QAccessible::Name),
            element->text(QAccessible::Value)};
}

// Writes the element's line first, then its children's, one level deeper, so the lines come out in
// reading order. A focused EditableText named Price with the value 12, at depth 1, gives two
// spaces and then: EditableText "Price" = 12 [focused].
void describe(QAccessibleInterface* element, int depth, QStringList& lines) {
    const AccessibleView view = viewOf(element);
    QString line = QString(depth * 2, QLatin1Char(' ')) + view.role;
    line += QStringLiteral(" \"%1\"").arg(view.name);
    if (const QString description = element->text(QAccessible::Description);
        !description.isEmpty()) {
        line += QStringLiteral(" (%1)").arg(description);
    }
    if (!view.value.isEmpty()) {
        QString value = view.value; // one element a line: line breaks are shown as \n
        value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        line += QStringLiteral(" = ") + value;
    }
    QStringList notes;
    // Only elements with a value interface have a range to report; the others return null here.
    if (QAccessibleValueInterface* value = element->valueInterface()) {
        notes << QStringLiteral("value %1, min %2, max %3")
                     .arg(value->currentValue().toString(), value->minimumValue().toString(),
                          value->maximumValue().toString());
    }
    const QAccessible::State state = element->state();
    if (state.invisible) {
        notes << QStringLiteral("invisible");
    }
    if (state.disabled) {
        notes << QStringLiteral("unavailable");
    }
    if (state.focused) {
        notes << QStringLiteral("focused");
    }
    if (!notes.isEmpty()) {
        line += QStringLiteral(" [") + notes.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    lines << line;
    for (int i = 0; i < element->childCount(); ++i) {
        // A null child is skipped, along with anything below it.
        if (QAccessibleInterface* child = element->child(i)) {
            describe(child, depth + 1, lines);
        }
    }
}

} // namespace

void PrintTo(const AccessibleView& view, std::ostream* out) {
    *out << view.role.toStdString() << " \"" << view.name.toStdString()
         << "\" = " << view.value.toStdString();
}

AccessibleView Read(QObject* object) {
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object);
    // The role "(none)" marks an object without an interface, so a failed comparison shows that
    // instead of an empty view.
    if (element == nullptr) {
        return {QStringLiteral("(none)"), QString(), QString()};
    }
    return viewOf(element);
}

// The result ends in a line break even when the root has no interface; it is then that line break
// alone.
QString AccessibleTree(QObject* root) {
    QStringList lines;
    if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(root)) {
        describe(element, 0, lines);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Each tree becomes a section under a "##" heading, collected in memory until Save() writes them
// all.
void AccessibleTreeReport::Add(const QString& title, QObject* root) {
    text_ += QStringLiteral("## %1\n\n").arg(title) + AccessibleTree(root) + QLatin1Char('\n');
}

bool AccessibleTreeReport::Save(const QString& fileName) const {
    // The current folder serves when SCREENSHOT_DIR is not set. The folder has to exist already:
    // opening the file does not create it, and Save() then returns false.
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR", QStringLiteral("."));
    QFile file(QDir(folder).filePath(fileName));
    // An earlier report of the same name is replaced. The count is compared in UTF-8 bytes, not
    // characters, since one character may take several bytes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text_.toUtf8()) == text_.toUtf8().size();
}

// The lists are emptied before the handler goes in, so events left from an earlier recording do
// not show up in this one.
AccessibilityEvents::AccessibilityEvents() {
    valueChanges().clear();
    textChanges().clear();
    caretMoves().clear();
    allEvents().clear();
    QAccessible::installUpdateHandler(recordEvent);
    // Qt sends updates only while accessibility is active, and in a test no screen reader is there
    // to turn it on.
    if (QPlatformAccessibility* accessibility = platformAccessibility()) {
        accessibility->setActive(true);
    }
}

// Undoes the constructor: accessibility is switched off and the handler removed before the lists
// are emptied, so nothing can be added to them afterwards.
AccessibilityEvents::~AccessibilityEvents() {
    if (QPlatformAccessibility* accessibility = platformAccessibility()) {
        accessibility->setActive(false);
    }
    QAccessible::installUpdateHandler(nullptr);
    valueChanges().clear();
    textChanges().clear();
    caretMoves().clear();
    allEvents().clear();
}

// This and the accessors below return copies, so a result a test holds is unaffected by later
// events or by Clear().
std::vector<AccessibilityEvents::ValueChange> AccessibilityEvents::ValueChanges() const {
    return valueChanges();
}

std::vector<AccessibilityEvents::TextChange> AccessibilityEvents::TextChanges() const {
    return textChanges();
}

std::vector<AccessibilityEvents::CaretMove> AccessibilityEvents::CaretMoves() const {
    return caretMoves();
}

std::vector<AccessibilityEvents::Event> AccessibilityEvents::Events() const {
    return allEvents();
}

// An announcement is recognised as the showing of an element with the Notification role, and its
// words are the name recorded at that moment. They come in the order they were sent, repeats
// included.
std::vector<QString> AccessibilityEvents::Announcements() const {
    std::vector<QString> said;
    for (const Event& event : allEvents()) {
        if (event.type == QAccessible::ObjectShow && event.role == QAccessible::Notification) {
            said.push_back(event.name);
        }
    }
    return said;
}

// Recording goes on: the handler stays installed, so a test can clear what its setup caused and
// then check a single step.
void AccessibilityEvents::Clear() {
    valueChanges().clear();
    textChanges().clear();
    caretMoves().clear();
    allEvents().clear();
}

} // namespace formkit::testing
