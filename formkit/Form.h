#pragma once

#include <QMargins>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QEventLoop;
class QKeyEvent;
class QMenuBar;
class QPainter;
class QResizeEvent;

namespace formkit {

// A top-level window of the program. A window class derives from Form, builds its controls in
// its constructor (that is its creation handler: a FormCreate called at the end of the
// constructor, inside formkit::guarded() if it may fail), and overrides the handlers it has. Every
// handler runs inside the error boundary: an error that escapes it is shown in the standard error
// box and the program goes on.
//
// Activation: FormActivate runs when the program shows the form with Show() or ShowModal(),
// once per showing, synchronously, before that call returns. It never runs because focus comes
// back to the form (a closed message box, file dialog or modal window, another program). It has
// a boundary of its own: if it fails, the error is shown and the call that showed the form still
// returns normally.
//
// The main form is the first Form created; closing it ends the program (inside runProgram()).
// Other forms are hidden, not destroyed, when closed.
//
// Painting: FormPaint runs on every paint of the form's own surface. Labels and picture boxes are
// drawn on that surface, so their repaint runs FormPaint (for their area); edits, memos, grids,
// spin edits, track bars, buttons and the menu bar are windows of their own, opaque, and their
// repaint does not. When the window system reports a part of the window exposed
// (uncovered), that part is painted anew, FormPaint included.
//
// Operations in PascalCase are the window layer's. Qt's own show() skips the activation, so
// windows call Show(); every other QWidget member is theirs to use as it is.
class Form : public QWidget {
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // The program's main form: the first Form created, or null once it is destroyed.
    static Form* MainForm();

    // Shows the form, raises and activates it, then runs FormActivate. A form that is already
    // visible is only raised; that is not a new showing.
    void Show();
    // Hides the form without running FormClose.
    void Hide();
    // Runs FormClose, then hides the form; for the main form, ends the program. Closing by the
    // title-bar button does the same. An error in FormClose is shown and the form still closes.
    void Close();
    // Shows the form modal to the whole program (FormActivate runs as in Show) and returns when
    // the form has been closed or hidden. Timers keep ticking meanwhile. Throws formkit::Error
    // when the form is already visible.
    void ShowModal();

    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // Esc closes the window as its title-bar button does (through Close, so FormClose runs).
    // Off by default: a window whose keys are its own sees Esc in FormKeyDown.
    void SetClosesOnEscape(bool closes) { closesOnEscape_ = closes; }

    // What a screen reader is told the window is: a window (the default) or a dialog.
    enum class Kind { Window, Dialog };
    void SetKind(Kind kind) { kind_ = kind; }
    Kind GetKind() const { return kind_; }
    QString Caption() const { return windowTitle(); }

    // Places the window by its outer rectangle, frame included, as the layouts give it. Until the
    // window system reports the frame, a classic frame (4 px sides and bottom, 30 px top) is
    // assumed; the client area is adjusted once the real frame is known, as near as the window
    // manager lets. A window whose client size is fixed (setFixedSize) keeps that size: set
    // only its position then.
    void SetOuterGeometry(int left, int top, int width, int height);
    void SetLeft(int left);
    void SetTop(int top);
    void SetOuterWidth(int width);
    // The outer rectangle as it stands (frame included).
    QRect OuterGeometry() const;
    // Moves the window so that its outer rectangle is centred on its screen.
    void CenterOnScreen();

    // The window's menu bar, made on first use above the client area. The window grows by the
    // bar's height and the controls already on the window move down by it, so that every control
    // keeps its position, size and tab order relative to the client area; controls made later
    // are placed within ClientArea(). F10 opens the first menu, Alt moves into the bar. A window
    // that never asks for it has no bar and is laid out exactly as before.
    QMenuBar* MenuBar();
    // The client area in the window's own coordinates: all of it, or what lies below the menu bar.
    QRect ClientArea() const;

    // Repaints the whole client area synchronously: the background, FormPaint and the controls,
    // before it returns (the windowed controls paint themselves, FormPaint is not run under them).
    // Called from inside FormPaint, it erases and runs FormPaint once more, nested, on the same
    // painter (anything outside the area being painted follows at once after this paint). Drawings
    // made with PaintOver are dropped. It fulfils a QueueRefresh() still pending, also one asked
    // for by the paint it runs.
    void Refresh();
    // Asks for one Refresh() from the event loop, for a paint handler (Qt paints nothing from
    // inside a paint). A Refresh() that comes first fulfils it, so that drawings made after that
    // Refresh() stay: the window ends as if the repaint had run nested at once.
    void QueueRefresh();
    // Draws on the window's surface outside a paint, as a canvas would: `draw` is painted over
    // FormPaint's output from now on, until the next Refresh(), or until a later paint to the
    // screen covers the whole of `area` (a non-empty rectangle of the window; what windowed
    // controls cover there does not count): such a paint, when the window is shown again or the
    // area is uncovered, draws what FormPaint draws there now.
    void PaintOver(std::function<void(QPainter&)> draw, QRect area = QRect());

protected:
    virtual void FormActivate() {}
    // Asked before every close (Close(), the title-bar button): false keeps the window open and
    // FormClose does not run. An error in it is shown and the window closes.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}
    // Every key-down that no control of the window took, repeats included. Enter and keypad
    // Enter press the focused push button instead (a desktop's habit; Qt presses only default
    // buttons of dialogs), so they reach FormKeyDown only when no button has the focus.
    // drivesim maps event.key()/nativeVirtualKey() itself.
    virtual void FormKeyDown(QKeyEvent& event) { (void)event; }
    // Draws on the client area; the background is already erased to the window colour.
    virtual void FormPaint(QPainter& painter) { (void)painter; }

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QMargins frameNow() const;
    void applyOuterGeometry();
    QRect& wantedOuter();
    void runFormPaint(QPainter& painter);

    std::optional<QRect> outer_;
    QMargins appliedFrame_;
    QEventLoop* modalLoop_ = nullptr;
    QPainter* painter_ = nullptr;
    QRegion paintRegion_;
    struct Overlay {
        std::function<void(QPainter&)> draw;
        QRect area;
        bool painted = false; // the first paint after PaintOver is its own and keeps it
    };
    std::vector<Overlay> overlays_;
    bool refreshQueued_ = false;
    QMenuBar* menuBar_ = nullptr; // owned as a child widget
    int menuBarHeight_ = 0;
    bool closesOnEscape_ = false;
    Kind kind_ = Kind::Window;
};

} // namespace formkit
