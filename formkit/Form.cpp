#include "formkit/Form.h"

#include "formkit/Boundary.h"
#include "formkit/Error.h"
#include "formkit/detail/Internal.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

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

} // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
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
        outer_ = OuterGeometry();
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
           std::max(1, wanted.height() - frame.top() - frame.bottom()));
}

bool Form::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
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

void Form::closeEvent(QCloseEvent* event) {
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
        std::erase_if(overlays_, [this](const Overlay& overlay) {
            return overlay.painted && !overlay.area.isEmpty() &&
                   (QRegion(overlay.area) - paintRegion_).isEmpty();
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
    if (!(QRegion(rect()) - paintRegion_).isEmpty()) {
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
