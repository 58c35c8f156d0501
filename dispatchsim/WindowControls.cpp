/*
 * Creates the windows' controls from a name, a rectangle and a UTF-8 caption. Each goes through
 * Placed and gets a parent, which owns it and deletes it, so callers keep plain pointers.
 */
#include "WindowControls.h"

#include "formkit/SpinEdit.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dispatchsim::controls {

namespace {

// Returns the control with its own type, so creation and placing fit in one expression.
template <class Control> Control* Placed(Control* control, const char* name, QRect rect) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    return control;
}

void MakeBold(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

} // namespace

QLabel* Label(QWidget* parent, const char* name, QRect rect, const char* caption) {
    QLabel* label = Placed(new QLabel(parent), name, rect);
    SetCaption(label, QString::fromUtf8(caption));
    return label;
}

// Fits the label to its text, so a longer value is not cut off. The position stays, but the width
// and height given to Label are replaced.
void SetCaption(QLabel* label, const QString& caption) {
    label->setText(caption);
    label->adjustSize();
}

// The length is passed along because a string_view need not end in a null character.
void SetCaption(QLabel* label, std::string_view utf8Caption) {
    SetCaption(label,
               QString::fromUtf8(utf8Caption.data(), static_cast<qsizetype>(utf8Caption.size())));
}

QGroupBox* GroupBox(QWidget* parent, const char* name, QRect rect, const char* caption, bool bold) {
    QGroupBox* box = Placed(new QGroupBox(QString::fromUtf8(caption), parent), name, rect);
    if (bold) {
        MakeBold(box);
    }
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, QRect rect, const char* caption, bool bold) {
    QPushButton* button = Placed(new QPushButton(QString::fromUtf8(caption), parent), name, rect);
    if (bold) {
        MakeBold(button);
    }
    return button;
}

QLineEdit* Edit(QWidget* parent, const char* name, QRect rect, const char* text) {
    return Placed(new QLineEdit(QString::fromUtf8(text), parent), name, rect);
}

formkit::SpinEdit* SpinEdit(QWidget* parent, const char* name, QRect rect, int value) {
    formkit::SpinEdit* spin = Placed(new formkit::SpinEdit(parent), name, rect);
    spin->SetValue(value);
    return spin;
}

// Links neighbours: {a, b, c} sets a to b, then b to c. A list of one or none changes nothing.
void TabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

} // namespace dispatchsim::controls
