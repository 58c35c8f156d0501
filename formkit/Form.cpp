#include "formkit/Form.h"

#include "formkit/Boundary.h"
#include "formkit/Error.h"
#include "formkit/detail/Internal.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include <algorithm>

namespace formkit {

namespace {

Form* g_mainForm = nullptr;

// The frame the layouts were drawn for, used until the window system tells the real one.
const QMargins kAssumedFrame(4, 30, 4, 4);

bool isEnterKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers chord =
        event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && chord == 0;
}

// The push button of `window` that has the keyboard focus, if any.
QPushButton* focusedButton(const QWidget* window) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || focused->window() != window) {
        return nullptr;
    }
    auto* button = qobject_cast<QPushButton*>(focused);
    return button != nullptr && button->isEnabled() && button->isVisible() ? button : nullptr;
}

// Edits, memos, grids, spin edits, track bars, buttons and the menu bar are windows of their
// own to the programs: they paint their whole area, and their repaint does not run the paint
// handler of the form beneath. Labels and pictures are drawn on the form, and theirs does.
bool isWindowedControl(const QObject* object) {
    return qobject_cast<const QLineEdit*>(object) != nullptr ||
           qobject_cast<const QAbstractScrollArea*>(object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(object) != nullptr ||
           qobject_cast<const QAbstractSlider*>(object) != nullptr ||
           qobject_cast<const QAbstractButton*>(object) != nullptr ||
           qobject_cast<const QComboBox*>(object) != nullptr ||
           qobject_cast<const QMenuBar*>(object) != nullptr;
}

// Makes every windowed control inside a form opaque when it is polished (before it is first
// shown) or moved into a form: Qt then repaints it alone, filled with its own background, and
// paints nothing beneath it.
class WindowedControls : public QObject {
public:
    static void Install() {
        // One per application object: it goes with the application.
        static QPointer<WindowedControls> installed;
        if (installed.isNull()) {
            installed = new WindowedControls(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(installed);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::Polish || event->type() == QEvent::ParentChange) &&
            watched->isWidgetType()) {
            auto* control = static_cast<QWidget*>(watched);
            if (!control->isWindow() && dynamic_cast<Form*>(control->window()) != nullptr &&
                isWindowedControl(control)) {
                control->setAutoFillBackground(true);
            }
        }
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    WindowedControls::Install();
    if (g_mainForm == nullptr) {
        g_mainForm = this;
    }
    setAutoFillBackground(true);
}

Form::~Form() {
    if (g_mainForm == this) {
        g_mainForm = nullptr;
    }
}

Form* Form::MainForm() {
    return g_mainForm;
}

void Form::Show() {
    const bool newShowing = !isVisible();
    show();
    raise();
    activateWindow();
    if (newShowing) {
        guarded([this] { FormActivate(); });
    }
}

void Form::Hide() {
    hide();
}

void Form::Close() {
    close();
}

void Form::ShowModal() {
    if (isVisible()) {
        throw Error(QStringLiteral("Вікно «%1» вже показане, його не можна показати модально.")
                        .arg(windowTitle()));
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    struct Restore {
        Form* form;
        ~Restore() {
            form->modalLoop_ = nullptr;
            if (form->isHidden()) {
                form->setWindowModality(Qt::NonModal);
            }
        }
    } restore{this};
    setWindowModality(Qt::ApplicationModal);
    Show();
    if (isVisible()) {
        loop.exec(QEventLoop::DialogExec);
    }
}

QMargins Form::frameNow() const {
    if (!isVisible()) {
        return kAssumedFrame;
    }
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

QRect& Form::wantedOuter() {
    if (!outer_) {
        outer_ = OuterGeometry().adjusted(0, 0, 0, -menuBarHeight_);
    }
    return *outer_;
}

void Form::SetOuterGeometry(int left, int top, int width, int height) {
    outer_ = QRect(left, top, width, height);
    applyOuterGeometry();
}

void Form::SetLeft(int left) {
    wantedOuter().moveLeft(left);
    applyOuterGeometry();
}

void Form::SetTop(int top) {
    wantedOuter().moveTop(top);
    applyOuterGeometry();
}

void Form::SetOuterWidth(int width) {
    wantedOuter().setWidth(width);
    applyOuterGeometry();
}

QRect Form::OuterGeometry() const {
    if (isVisible()) {
        return frameGeometry();
    }
    return QRect(pos(), size().grownBy(kAssumedFrame));
}

void Form::CenterOnScreen() {
    const QScreen* where = screen();
    if (where == nullptr) {
        return;
    }
    QRect& wanted = wantedOuter();
    wanted.moveCenter(where->availableGeometry().center());
    applyOuterGeometry();
}

void Form::applyOuterGeometry() {
    const QRect wanted = *outer_;
    const QMargins frame = frameNow();
    appliedFrame_ = frame;
    // For a window, move() places the frame's top-left corner and resize() sets the client size.
    move(wanted.topLeft());
    resize(std::max(1, wanted.width() - frame.left() - frame.right()),
           std::max(1, wanted.height() - frame.top() - frame.bottom()) + menuBarHeight_);
}

QMenuBar* Form::MenuBar() {
    if (menuBar_ != nullptr) {
        return menuBar_;
    }
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MenuBar"));
    // The height is taken once, with a menu in the bar (an empty bar measures 0): the controls
    // below must never move again.
    QAction* probe = bar->addMenu(QStringLiteral("M"))->menuAction();
    const int barHeight = bar->sizeHint().height();
    bar->removeAction(probe);
    delete probe->menu();
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control != nullptr && control != bar && !control->isWindow()) {
            control->move(control->pos() + QPoint(0, barHeight));
        }
    }
    menuBar_ = bar;
    menuBarHeight_ = barHeight;
    bar->setGeometry(0, 0, width(), barHeight);
    // A fixed or least size is the client area's: it grows by the bar as well.
    if (maximumHeight() < QWIDGETSIZE_MAX) {
        setMaximumHeight(maximumHeight() + barHeight);
    }
    if (minimumHeight() > 0) {
        setMinimumHeight(minimumHeight() + barHeight);
    }
    if (outer_) {
        applyOuterGeometry();
    } else {
        resize(width(), height() + barHeight);
    }
    // Alt is the bar's own (the style's Alt navigation); F10 is the desktop's other way in.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    QObject::connect(f10, &QShortcut::activated, bar, [bar] {
        const QList<QAction*> menus = bar->actions();
        for (QAction* menu : menus) {
            if (menu->isVisible() && menu->isEnabled()) {
                bar->setActiveAction(menu);
                return;
            }
        }
    });
    return bar;
}

QRect Form::ClientArea() const {
    return rect().adjusted(0, menuBarHeight_, 0, 0);
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (menuBar_ != nullptr) {
        menuBar_->setGeometry(0, 0, width(), menuBarHeight_);
    }
}

bool Form::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
        // The window's handle exists from its first showing (installing twice changes nothing).
        if (QWindow* window = windowHandle()) {
            window->installEventFilter(this);
        }
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager reports the frame some time after showing; keep the outer size.
        if (outer_ && isVisible() && frameNow() != appliedFrame_) {
            applyOuterGeometry();
        }
        break;
    default:
        break;
    }
    return handled;
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        // Uncovered: Qt would only put back the image it keeps of the window. Mark the exposed
        // part dirty, so that Qt's handling of this very event paints it with FormPaint first.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        const QRegion exposed = static_cast<QExposeEvent*>(event)->region();
        QT_WARNING_POP
        if (!exposed.isEmpty()) {
            update(exposed);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form::closeEvent(QCloseEvent* event) {
    bool mayClose = true;
    guarded([this, &mayClose] { mayClose = FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    guarded([this] { FormClose(); });
    event->accept();
    if (this == g_mainForm && detail::programLoopRunning()) {
        QCoreApplication::quit();
    }
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (modalLoop_ != nullptr && isHidden()) {
        modalLoop_->quit();
    }
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(*event)) {
        if (QPushButton* button = focusedButton(this)) {
            // One press per press: a held Enter does not repeat the button's action.
            if (!event->isAutoRepeat()) {
                button->click();
            }
            return;
        }
    }
    if (closesOnEscape_ && event->key() == Qt::Key_Escape) {
        if (!event->isAutoRepeat()) {
            Close();
        }
        return;
    }
    guarded([this, event] { FormKeyDown(*event); });
}

void Form::runFormPaint(QPainter& painter) {
    try {
        FormPaint(painter);
    } catch (...) {
        // A modal box must not open in the middle of a paint.
        detail::reportEscapedErrorLater(std::current_exception());
    }
}

void Form::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter_ = &painter;
    paintRegion_ = event->region();
    runFormPaint(painter);
    // Only a paint to the screen counts: grab() and render() paint the window as it stands.
    QBackingStore* store = backingStore();
    if (store == nullptr || redirected(nullptr) == store->paintDevice()) {
        // Windowed controls are never painted with the form: what lies under them does not count.
        const QRegion paintable = visibleRegion();
        std::erase_if(overlays_, [this, &paintable](const Overlay& overlay) {
            return overlay.painted && !overlay.area.isEmpty() &&
                   ((QRegion(overlay.area) & paintable) - paintRegion_).isEmpty();
        });
        for (Overlay& overlay : overlays_) {
            overlay.painted = true;
        }
    }
    for (std::size_t i = 0; i < overlays_.size(); ++i) {
        // By index: an overlay may call Refresh() or PaintOver() and change the list.
        auto draw = overlays_[i].draw;
        try {
            draw(painter);
        } catch (...) {
            detail::reportEscapedErrorLater(std::current_exception());
        }
    }
    painter_ = nullptr;
}

void Form::Refresh() {
    overlays_.clear();
    if (painter_ == nullptr) {
        repaint();
        refreshQueued_ = false;
        return;
    }
    // Qt refuses a repaint from inside a paint: redo this paint in place instead.
    QPainter& painter = *painter_;
    painter.save();
    painter.fillRect(rect(), palette().brush(backgroundRole()));
    painter.restore();
    runFormPaint(painter);
    if (!(visibleRegion() - paintRegion_).isEmpty()) {
        update();
    }
    refreshQueued_ = false;
}

void Form::QueueRefresh() {
    if (refreshQueued_) {
        return;
    }
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (refreshQueued_) {
                Refresh();
            }
        },
        Qt::QueuedConnection);
}

void Form::PaintOver(std::function<void(QPainter&)> draw, QRect area) {
    overlays_.push_back({std::move(draw), area});
    update();
}

} // namespace formkit
