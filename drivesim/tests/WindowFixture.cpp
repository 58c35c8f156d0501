/*
 * Builds the three windows on a reset program state with a fixed clock, and drives the main one
 * through real Qt events. Key presses go to the focused widget, so the main window must be shown
 * and active before a test sends them. Timers stay off and time stands still until a test changes
 * it, so handlers run only when called. Images come either from a new paint or from what is
 * already on the screen.
 */
#include "WindowFixture.h"

#include "CarFixture.h"

#include "formkit/Timer.h"
#include "model/Avtomobil.h"
#include "model/RandomBelow.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QExposeEvent>
#include <QMetaEnum>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace drivesim::testing {

// The clip is read before the base handler draws, and the entry is added only after it returns, so
// RepaintRequest is recorded as that handler left it.
void PaintCountingForm1::FormPaint(QPainter& painter) {
    const QRect area = painter.paintEngine()->systemClip().boundingRect();
    TForm1::FormPaint(painter);
    paints.push_back({area, RepaintRequest});
}

WindowTest::WindowTest() {
    // State and clock are set before any window exists, so the constructors already run against
    // them.
    ResetProgramState();
    UseTime(TimeGivingDraws(0, 0));
    form1 = std::make_unique<PaintCountingForm1>();
    form2 = std::make_unique<TForm2>();
    form3 = std::make_unique<TForm3>();
    Form1 = form1.get();
    Form2 = form2.get();
    Form3 = form3.get();
    form1->Timer1->SetEnabled(false);
    form1->Timer2->SetEnabled(false);
}

WindowTest::~WindowTest() {
    // The windows go in reverse order of creation, while the clock and state they may use are
    // still in place.
    form3.reset();
    form2.reset();
    form1.reset();
    SetTimeSource({});
    ResetProgramState();
}

void WindowTest::ShowMainWindow() {
    form1->Show();
    // A failed assertion returns from this function only; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    ProcessEvents();
}

void WindowTest::StartEngine() {
    ShowMainWindow();
    Press(Qt::Key_Return);
    boxes.clear();
}

void WindowTest::ShiftUpTo(std::int32_t gear) {
    Press(Qt::Key_Up, gear);
}

void WindowTest::Press(const KeyPress& press) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, form1.get()) << "the keyboard focus left the main window";
    QKeyEvent down(QEvent::KeyPress, press.key, press.modifiers, press.nativeScanCode, 0, 0,
                   QString(), press.autoRepeat);
    // sendEvent delivers at once, so an event on the stack is enough and its handling is over
    // before the release is sent.
    QApplication::sendEvent(focus, &down);
    QKeyEvent up(QEvent::KeyRelease, press.key, press.modifiers, press.nativeScanCode, 0, 0,
                 QString(), press.autoRepeat);
    QApplication::sendEvent(focus, &up);
}

void WindowTest::Press(int key, int times) {
    for (int i = 0; i < times; ++i) {
        Press(KeyPress{key});
    }
}

void WindowTest::ProcessEvents() {
    // A paint may queue a further repaint: a few rounds let every consequence run.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QImage WindowTest::ClientImage() {
    // grab renders the widget anew; the shared RGB32 format lets this image be compared with
    // ScreenImage pixel by pixel.
    const QImage window = form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return window.copy(QRect(form1->ClientOrigin(), QSize(642, 420)));
}

QImage WindowTest::ScreenImage() {
    const QImage shown =
        form1->screen()->grabWindow(form1->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    return shown.copy(QRect(form1->ClientOrigin(), QSize(642, 420)));
}

void WindowTest::Expose(QRect area) {
    // The event goes to the native window handle, which exists only once the window has been
    // created, so show it first.
    QExposeEvent exposed{QRegion(area)};
    QCoreApplication::sendEvent(form1->windowHandle(), &exposed);
}

void WindowTest::UseTime(std::time_t time) {
    // The time is captured by value, so each later query gets the same moment.
    SetTimeSource([time] { return time; });
}

} // namespace drivesim::testing
