#pragma once

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include "formkit/testing/MessageRecorder.h"

#include <QImage>
#include <QKeyEvent>
#include <QRect>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

namespace drivesim::testing {

// The main window with a record of every run of its paint handler.
class PaintCountingForm1 : public TForm1 {
public:
    struct Paint {
        QRect area;                       // the part of the window this paint covers
        std::uint8_t repaintRequestAfter; // RepaintRequest when the handler returned
    };
    std::vector<Paint> paints;

protected:
    void FormPaint(QPainter& painter) override;
};

// A key press as a keyboard delivers it.
struct KeyPress {
    int key;
    quint32 nativeScanCode = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool autoRepeat = false;
};

// The three windows of a fresh program, created in the start-up's order. Message boxes are
// recorded and closed at once; the timers are stopped, and tests call their handlers instead.
// Road-event draws give no event unless a test picks another time.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // Shows the main window as the start-up does (its activation runs) and waits until it is
    // on screen and active.
    void ShowMainWindow();
    // ShowMainWindow, then Enter; the boxes so far are cleared.
    void StartEngine();
    // Engages `gear` with the Up key from neutral.
    void ShiftUpTo(std::int32_t gear);

    // Delivers the press (and its release) to the widget that has the keyboard focus.
    void Press(const KeyPress& press);
    void Press(int key, int times = 1);

    // Runs the event loop until no paint or queued call is left.
    void ProcessEvents();
    // The client area below the menu bar as the window paints it now (a fresh paint).
    QImage ClientImage();
    // The client area as the screen shows it: what the window's paints last put there.
    QImage ScreenImage();
    // The window system reports `area` of the window exposed, as when another window that
    // covered it goes.
    void Expose(QRect area);

    void UseTime(std::time_t time);

    formkit::testing::MessageRecorder boxes;
    std::unique_ptr<PaintCountingForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
};

} // namespace drivesim::testing
