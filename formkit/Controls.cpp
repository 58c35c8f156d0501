/*
 * Builds the windows' widgets from layout data: each factory creates a control under its parent,
 * gives it its object name and rectangle, and then applies font, caption or value. The parent owns
 * the result through Qt's object tree, so callers keep plain pointers. Captions pass through
 * SetCaption, which may resize the label after its rectangle was set.
 */
#include "formkit/Controls.h"

#include "formkit/SpinEdit.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace formkit::controls {

namespace {

template <class Control> Control* Placed(Control* control, const char* name, QRect rect) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    return control;
}

// With points 0 and bold false the widget gets no font of its own and goes on following its
// parent's. A size given with bold false sets normal weight explicitly, even inside a bold group
// box.
void SetFont(QWidget* widget, int points, bool bold) {
    if (points == 0 && !bold) {
        return;
    }
    QFont font = widget->font();
    if (points != 0) {
        font.setPointSize(points);
    }
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

void SetFixedWindowFlags(QWidget* window) {
    // CustomizeWindowHint drops the default title bar set, so just the hints listed apply.
    // Changing the flags hides a window already shown, so call this before show().
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

QLabel* Label(QWidget* parent, const char* name, QRect rect, const char* caption, int points,
              bool bold) {
    QLabel* label = Placed(new QLabel(parent), name, rect);
    // The font comes before the caption, because SetCaption measures the text in the label's
    // current font.
    SetFont(label, points, bold);
    SetCaption(label, QString::fromUtf8(caption));
    return label;
}

void SetCaption(QLabel* label, const QString& caption) {
    label->setText(caption);
    // A label emptied later keeps the size of its last caption.
    if (!caption.isEmpty()) {
        label->adjustSize();
    }
}

void SetCaption(QLabel* label, std::string_view utf8Caption) {
    SetCaption(label,
               QString::fromUtf8(utf8Caption.data(), static_cast<qsizetype>(utf8Caption.size())));
}

QGroupBox* GroupBox(QWidget* parent, const char* name, QRect rect, const char* caption, bool bold) {
    QGroupBox* box = Placed(new QGroupBox(QString::fromUtf8(caption), parent), name, rect);
    SetFont(box, 0, bold);
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, QRect rect, const char* caption, bool bold) {
    QPushButton* button = Placed(new QPushButton(QString::fromUtf8(caption), parent), name, rect);
    SetFont(button, 0, bold);
    return button;
}

QLineEdit* Edit(QWidget* parent, const char* name, QRect rect, const char* text) {
    return Placed(new QLineEdit(QString::fromUtf8(text), parent), name, rect);
}

formkit::SpinEdit* SpinEdit(QWidget* parent, const char* name, QRect rect, int value) {
    // The class name is qualified because this function's own name hides it here.
    formkit::SpinEdit* spin = Placed(new formkit::SpinEdit(parent), name, rect);
    spin->SetValue(value);
    return spin;
}

void DisplayOnly(QWidget* control) {
    control->setEnabled(false);
    control->setFocusPolicy(Qt::NoFocus);
}

void TabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous != nullptr) {
            // The pairs chain in list order: a, b, c sets a to b, then b to c. Fewer than two
            // controls change nothing.
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

} // namespace formkit::controls
