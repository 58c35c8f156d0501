// The dials as the window shows them: discs, needles, the repaint request and the zero needles.
#include "WindowFixture.h"

#include "model/Avtomobil.h"

#include <QColor>
#include <QLabel>
#include <QLineF>

#include <algorithm>
#include <vector>

namespace drivesim::testing {
namespace {

const QColor kRed(255, 0, 0);
const QColor kGrey(160, 160, 164);
const QPoint kSpeedometerHub(80, 110);
const QPoint kTachometerHub(200, 110);

// Every needle the dials can show, from its point on the rim to its hub.
struct Needle {
    const char* name;
    QLineF line;
};
const Needle kSpeedometerAt0{"speedometer at 0", QLineF(QPoint(50, 150), kSpeedometerHub)};
const Needle kSpeedometerAt20{"speedometer at 20", QLineF(QPoint(30, 125), kSpeedometerHub)};
const Needle kSpeedometerAt40{"speedometer at 40", QLineF(QPoint(28, 102), kSpeedometerHub)};
const Needle kSpeedometerAt120{"speedometer at 120", QLineF(QPoint(80, 60), kSpeedometerHub)};
const Needle kTachometerIdle{"tachometer idle", QLineF(QPoint(170, 150), kTachometerHub)};
const Needle kTachometerHigh{"tachometer high", QLineF(QPoint(250, 100), kTachometerHub)};
const Needle kAllNeedles[] = {kSpeedometerAt0,   kSpeedometerAt20, kSpeedometerAt40,
                              kSpeedometerAt120, kTachometerIdle,  kTachometerHigh};

QColor At(const QImage& image, QPointF point) {
    return image.pixelColor(point.toPoint());
}

// Points on the needle away from the hub, where no other needle passes.
std::vector<QPointF> AlongNeedle(const Needle& needle) {
    return {needle.line.pointAt(0.1), needle.line.pointAt(0.3), needle.line.pointAt(0.5),
            needle.line.pointAt(0.7)};
}

void ExpectNeedles(const QImage& image, const std::vector<Needle>& shown) {
    for (const Needle& needle : kAllNeedles) {
        const bool expected = std::any_of(shown.begin(), shown.end(),
                                          [&](const Needle& n) { return n.line == needle.line; });
        for (const QPointF& point : AlongNeedle(needle)) {
            SCOPED_TRACE(::testing::Message()
                         << needle.name << " at " << point.x() << "," << point.y());
            EXPECT_EQ(At(image, point), expected ? kRed : kGrey);
        }
    }
}

void ExpectDiscs(const QImage& image) {
    // Inside, away from every needle; and the red outline where the two circles touch.
    EXPECT_EQ(At(image, {110, 80}), kGrey);
    EXPECT_EQ(At(image, {60, 90}), kGrey);
    EXPECT_EQ(At(image, {230, 140}), kGrey);
    EXPECT_EQ(At(image, {200, 60}), kGrey);
    EXPECT_EQ(At(image, {140, 110}), kRed);
    EXPECT_EQ(At(image, {20, 110}), kRed);
    EXPECT_EQ(At(image, {260, 110}), kRed);
    EXPECT_EQ(At(image, {80, 50}), kRed);
    // Outside both circles: the window's background.
    EXPECT_NE(At(image, {25, 55}), kGrey);
    EXPECT_NE(At(image, {25, 55}), kRed);
}

using Dials = WindowTest;

TEST_F(Dials, ShowNeedlesOnlyAtRestAndAtTheTopSpeeds) {
    struct Case {
        std::int32_t speed;
        std::vector<Needle> shown;
    };
    const Case cases[] = {
        {0, {kSpeedometerAt0, kTachometerIdle}},
        {20, {kSpeedometerAt20, kTachometerHigh}},
        {120, {kSpeedometerAt120, kTachometerHigh}},
        {37, {}},
    };
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Speed " << c.speed);
        Car.Speed = c.speed;
        form1->Refresh();
        const QImage image = ClientImage();
        ExpectDiscs(image);
        ExpectNeedles(image, c.shown);
    }
}

// The labels and the picture are drawn on the window, so their repaint runs the paint handler;
// the read-outs, the log and the track bars are windows of their own, and theirs does not.
TEST_F(Dials, RepaintRequestTurnsTheNextPaintOfTheWindowsSurfaceIntoOneFullRepaint) {
    struct Case {
        const char* name;
        void (*paint)(TForm1& form);
        bool runsFormPaint;
    };
    const Case cases[] = {
        {"a clock label repaints", [](TForm1& form) { form.SetText(TextControl::Label3, "7"); },
         true},
        {"the picture changes", [](TForm1& form) { form.LoadPicture("5.bmp"); }, true},
        {"the window repaints", [](TForm1& form) { form.repaint(); }, true},
        {"the speed read-out repaints",
         [](TForm1& form) { form.SetText(TextControl::Edit1, "19"); }, false},
        {"the log gets a line", [](TForm1& form) { form.AppendMemo1("Машина успішно заведена"); },
         false},
        {"the fuel gauge moves", [](TForm1& form) { form.SetPosition(TrackBar::TrackBar2, 4); },
         false},
    };
    ShowMainWindow();
    // Everything below the menu bar, which paints itself.
    const QRect whole(form1->ClientOrigin(), form1->Client->size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form1->paints.clear();
        RepaintRequest = 1;

        c.paint(*form1);
        ProcessEvents();

        if (c.runsFormPaint) {
            ASSERT_EQ(form1->paints.size(), 2u);
            EXPECT_EQ(form1->paints[0].repaintRequestAfter, 0);
            EXPECT_EQ(form1->paints[1].repaintRequestAfter, 0);
            EXPECT_EQ(form1->paints[1].area, whole);
        } else {
            EXPECT_TRUE(form1->paints.empty());
            EXPECT_EQ(RepaintRequest, 1);
        }
    }
}

// W brings the speed to one below a top speed and asks for a repaint; the next key reaches the
// top speed, and the clock's next tick repaints its labels, which repaints the dials in full.
TEST_F(Dials, TheNeedleOfATopSpeedShowsOneClockTickAfterTheWKeyReachesIt) {
    struct Case {
        std::int32_t gear;
        std::int32_t topSpeed;
        std::vector<Needle> before; // what the screen showed since the last full repaint
        std::vector<Needle> after;
    };
    const Case cases[] = {
        {1, 20, {kSpeedometerAt0, kTachometerIdle}, {kSpeedometerAt20, kTachometerHigh}},
        {2, 40, {kSpeedometerAt20, kTachometerHigh}, {kSpeedometerAt40, kTachometerHigh}},
    };
    StartEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Gear " << c.gear);
        ShiftUpTo(1);
        ASSERT_EQ(Car.Gear, c.gear);
        while (Car.Speed < c.topSpeed - 1) {
            Press(Qt::Key_W);
            ProcessEvents();
        }
        ASSERT_EQ(RepaintRequest, 1);

        Press(Qt::Key_W);
        ProcessEvents();
        ASSERT_EQ(Car.Speed, c.topSpeed);
        EXPECT_EQ(RepaintRequest, 1) << "the speed read-out's repaint leaves the dials alone";
        ExpectNeedles(ScreenImage(), c.before);

        form1->Timer1Timer();
        ProcessEvents();

        EXPECT_EQ(RepaintRequest, 0);
        ExpectDiscs(ScreenImage());
        ExpectNeedles(ScreenImage(), c.after);
    }
}

TEST_F(Dials, ZeroNeedlesFromTheSKeyStayUntilTheNextFullRepaint) {
    StartEngine();
    ShiftUpTo(1);
    Press(Qt::Key_W, 6);
    ProcessEvents();

    Press(Qt::Key_S);
    ProcessEvents();
    ASSERT_EQ(Car.Speed, 5);
    ExpectNeedles(ClientImage(), {kSpeedometerAt0, kTachometerIdle});

    // The clock's labels repaint parts of the window every second.
    form1->Timer1Timer();
    ProcessEvents();
    EXPECT_EQ(form1->Label3->text(), QStringLiteral("1"));
    ExpectNeedles(ClientImage(), {kSpeedometerAt0, kTachometerIdle});

    form1->Refresh();
    ExpectDiscs(ClientImage());
    ExpectNeedles(ClientImage(), {});
}

TEST_F(Dials, ZeroNeedlesDrawnAfterARefreshOutliveTheRepaintRequestedBeforeIt) {
    StartEngine();
    ShiftUpTo(1);
    // W to 19 asks for a full repaint; S presses down to 5 before any paint runs.
    Press(Qt::Key_W, 19);
    ASSERT_EQ(RepaintRequest, 1);
    Press(Qt::Key_S, 14);
    ASSERT_EQ(Car.Speed, 5);

    ProcessEvents();

    EXPECT_EQ(RepaintRequest, 0);
    ExpectDiscs(ClientImage());
    ExpectNeedles(ClientImage(), {kSpeedometerAt0, kTachometerIdle});
}

TEST_F(Dials, ZeroNeedlesGoWithAFullRepaintOfTheDialsAndStayThroughSmallerOnes) {
    struct Case {
        const char* name;
        void (*paint)(TForm1& form); // or, when null, the window system exposes `exposed`
        bool needlesStay;
        QRect exposed = {}; // in the client area
    };
    const Case cases[] = {
        {"a clock label repaints", [](TForm1& form) { form.SetText(TextControl::Label3, "7"); },
         true},
        {"another window leaves half of the speedometer", nullptr, true,
         QRect(QPoint(20, 50), QSize(60, 120))},
        {"another window leaves the dials", nullptr, false, QRect(QPoint(0, 30), QSize(300, 160))},
        {"half of the speedometer is uncovered",
         [](TForm1& form) {
             form.update(QRect(form.ClientOrigin() + QPoint(20, 50), QSize(60, 120)));
         },
         true},
        {"the dials are uncovered",
         [](TForm1& form) {
             form.update(QRect(form.ClientOrigin() + QPoint(0, 30), QSize(300, 160)));
         },
         false},
        {"the window system repaints it whole", [](TForm1& form) { form.update(); }, false},
        {"the window is shown again",
         [](TForm1& form) {
             form.hide();
             form.show();
         },
         false},
    };
    StartEngine();
    ShiftUpTo(1);
    Press(Qt::Key_W, 6);
    ProcessEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Car.Speed = 6;
        Press(Qt::Key_S);
        ProcessEvents();
        ASSERT_EQ(Car.Speed, 5);
        ExpectNeedles(ClientImage(), {kSpeedometerAt0, kTachometerIdle});

        if (c.paint != nullptr) {
            c.paint(*form1);
        } else {
            Expose(c.exposed.translated(form1->ClientOrigin()));
        }
        ProcessEvents();

        ExpectDiscs(ScreenImage());
        if (c.needlesStay) {
            ExpectNeedles(ScreenImage(), {kSpeedometerAt0, kTachometerIdle});
        } else {
            ExpectNeedles(ScreenImage(), {});
        }
    }
}

} // namespace
} // namespace drivesim::testing
