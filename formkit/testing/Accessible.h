#pragma once

#include <QAccessible>
#include <QString>

#include <iosfwd>
#include <vector>

class QObject;

namespace formkit::testing {

// What a screen reader is told about one element: the role (a QAccessible::Role key such as
// "SpinBox"), the name and the value.
struct AccessibleView {
    QString role;
    QString name;
    QString value;

    bool operator==(const AccessibleView&) const = default;
};

// For GoogleTest's messages: SpinBox "К-ть авто:" = 5.
void PrintTo(const AccessibleView& view, std::ostream* out);

// Through Qt's own accessibility API (QAccessible::queryAccessibleInterface).
AccessibleView Read(QObject* object);

// The accessible tree below `root`, one element a line, indented by depth, the accessible
// description in brackets after the name:
//   Window "Настройка конфігурацій"
//     SpinBox "К-ть авто:" = 5 [min 0, max 10000]
//     StaticText "0 грн." (Сума виручки:) = 0 грн.
// States worth hearing follow in brackets (invisible, unavailable, focused).
QString AccessibleTree(QObject* root);

// Trees of several windows under their titles, for a person to read: saved as UTF-8 text in the
// folder SCREENSHOT_DIR names (the working folder without it), beside the screenshots.
class AccessibleTreeReport {
public:
    void Add(const QString& title, QObject* root);
    // True when the file was written.
    bool Save(const QString& fileName) const;

private:
    QString text_;
};

// Qt sends accessibility events only while a screen reader is connected; the offscreen platform
// never connects one. While an object of this class lives, accessibility is switched on as a
// reader would switch it on, and every event is recorded instead of being sent anywhere.
class AccessibilityEvents {
public:
    struct ValueChange {
        QObject* object;
        QVariant value;
    };
    // Text inserted (QAccessible::TextInserted), removed (QAccessible::TextRemoved) or replaced
    // (QAccessible::TextUpdated, with the text put in its place).
    struct TextChange {
        QObject* object;
        QAccessible::Event type;
        int position;
        QString text;
    };

    // The caret moved (QAccessible::TextCaretMoved) to `position`.
    struct CaretMove {
        QObject* object;
        int position;
    };

    // Any event, in the order sent, with the role and name of its element at that moment.
    struct Event {
        QObject* object;
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
    };

    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    // The value and text changes recorded so far, oldest first.
    std::vector<ValueChange> ValueChanges() const;
    std::vector<TextChange> TextChanges() const;
    std::vector<CaretMove> CaretMoves() const;
    std::vector<Event> Events() const;
    // What the windows announced (formkit::Announce), in order: the names of the notifications
    // shown.
    std::vector<QString> Announcements() const;
    void Clear();
};

} // namespace formkit::testing
