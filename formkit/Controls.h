#pragma once

#include <QRect>
#include <QString>

#include <initializer_list>
#include <string_view>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace formkit {
class SpinEdit;
}

// The controls of the programs' windows, placed by the rectangles of their layouts (relative to
// the parent) and named by their layout names.
namespace formkit::controls {

// The frame of every window of the programs: a title bar with the system menu, a minimise and a
// close button, no maximise button, and a border that cannot be dragged.
void SetFixedWindowFlags(QWidget* window);

// A label sizes itself to its text from its top-left corner, so no caption is ever cut off: the
// layouts' widths were measured for a narrower font. An empty label keeps the layout's size.
// `points` 0 keeps the parent's font size.
QLabel* Label(QWidget* parent, const char* name, QRect rect, const char* caption, int points = 0,
              bool bold = false);
// Writes a label's caption and sizes the label to it again.
void SetCaption(QLabel* label, const QString& caption);
void SetCaption(QLabel* label, std::string_view utf8Caption);

// A bold group box passes its bold font on to every control inside it.
QGroupBox* GroupBox(QWidget* parent, const char* name, QRect rect, const char* caption, bool bold);
QPushButton* Button(QWidget* parent, const char* name, QRect rect, const char* caption,
                    bool bold = false);
QLineEdit* Edit(QWidget* parent, const char* name, QRect rect, const char* text);
formkit::SpinEdit* SpinEdit(QWidget* parent, const char* name, QRect rect, int value);

// A disabled control only displays: it never takes the focus, so every key goes past it.
void DisplayOnly(QWidget* control);

// Tab moves through the controls in the order given.
void TabOrder(std::initializer_list<QWidget*> controls);

} // namespace formkit::controls
