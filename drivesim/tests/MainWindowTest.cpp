// The main window: its layout, activation, menu, and the road pictures in Image1.
#include "CarFixture.h"
#include "WindowFixture.h"

#include "formkit/LogMemo.h"
#include "formkit/PictureBox.h"
#include "formkit/Timer.h"
#include "model/Avtomobil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace drivesim::testing {
namespace {

using MainWindow = WindowTest;

// Drives the real main window through the fixture's form1 and compares what its widgets show with
// the car's global state. The layout tests read geometry and properties straight after
// construction; the others start the engine, press keys or trigger menu actions, then look at the
// message boxes the fixture has collected. Timer handlers are mostly called directly, so a test
// decides when a second passes. The road pictures come from the current folder, which is
// process-wide, so the test that changes it has to put it back.
QString Lines(const formkit::LogMemo* memo) {
    return memo->Lines().join(QLatin1Char('|'));
}

TEST_F(MainWindow, LaysOutEveryControlBelowTheMenuBar) {
    TForm1& form = *form1;
    // The menu bar's height is read at run time because it depends on style and font. Everything
    // below is measured from it, so the client area starts at that height and stays 642 by 420.
    const int menuHeight = form.MainMenu1->height();
    EXPECT_GT(menuHeight, 0);
    EXPECT_EQ(form.Caption(), QStringLiteral("Vorna Sedan"));
    EXPECT_EQ(form.Client->geometry(), QRect(0, menuHeight, 642, 420));
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "the window is not of fixed size";
    EXPECT_EQ(form.size(), QSize(642, menuHeight + 420));
    // The outer width counts the frame: 650 less the client's 642 leaves 8 pixels for both side
    // borders together.
    EXPECT_EQ(form.OuterGeometry().width(), 650);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    // Labels size themselves to their text from where the layout puts them.
    struct LabelRow {
        // One expected label. The text is UTF-8 and is converted before the comparison; points is
        // the font size, which is 8 except for the two dial captions at 10 and the bold Label4 at
        // 14.
        QLabel* label;
        QPoint at;
        const char* text;
        int points;
        bool bold;
    };
    const LabelRow labels[] = {
        {form.Label1, {8, 0}, "", 8, false},
        {form.Label2, {32, 0}, "", 8, false},
        {form.Label3, {56, 0}, "", 8, false},
        {form.Label5, {280, 176}, "Fuel", 8, false},
        {form.Label6, {128, 296}, "Peredacha", 8, false},
        {form.Label7, {40, 164}, "0", 8, false},
        {form.Label21, {20, 144}, "10", 8, false},
        {form.Label20, {8, 120}, "20", 8, false},
        {form.Label19, {6, 96}, "40", 8, false},
        {form.Label18, {8, 71}, "60", 8, false},
        {form.Label17, {20, 51}, "80", 8, false},
        {form.Label9, {40, 36}, "100", 8, false},
        {form.Label14, {72, 32}, "120", 8, false},
        {form.Label15, {104, 36}, "140", 8, false},
        {form.Label13, {56, 176}, "Км/год", 10, false},
        {form.Label8, {160, 164}, "0", 8, false},
        {form.Label10, {128, 56}, "2000", 8, false},
        {form.Label16, {160, 32}, "2500", 8, false},
        {form.Label11, {208, 32}, "3000", 8, false},
        {form.Label22, {248, 56}, "3500", 8, false},
        {form.Label23, {264, 96}, "4000", 8, false},
        {form.Label12, {176, 176}, "Обороти", 10, false},
        {form.Label4, {240, 344}, "", 14, true},
        {form.Label24, {3, 304}, "", 8, false},
        {form.Label25, {609, 8}, "", 8, false},
    };
    for (const LabelRow& row : labels) {
        SCOPED_TRACE(row.label->objectName().toStdString());
        EXPECT_EQ(row.label->parentWidget(), form.Client);
        EXPECT_EQ(row.label->pos(), row.at);
        EXPECT_EQ(row.label->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(row.label->font().pointSize(), row.points);
        EXPECT_EQ(row.label->font().bold(), row.bold);
        if (!row.label->text().isEmpty()) {
            // Only a lower bound is checked, because the width of a text varies with the installed
            // fonts. Empty labels are skipped, as they have nothing that could be cut off.
            EXPECT_GE(row.label->width(), row.label->sizeHint().width()) << "text cut off";
        }
    }

    // Unlike the labels, these controls have a fixed size, so the whole rectangle is compared.
    // Image1 is the one control that is enabled; the others display values and are not operated by
    // the user.
    struct ControlRow {
        QWidget* control;
        QRect geometry;
        bool enabled;
    };
    const ControlRow controls[] = {
        {form.Image1, {352, 0, 249, 281}, true},     {form.Edit1, {128, 208, 41, 21}, false},
        {form.TrackBar1, {72, 312, 169, 45}, false}, {form.TrackBar2, {280, 192, 45, 169}, false},
        {form.TrackBar3, {96, 240, 105, 41}, false}, {form.Edit2, {0, 392, 105, 21}, false},
        {form.Edit3, {200, 392, 121, 21}, false},    {form.Memo1, {352, 296, 249, 113}, false},
    };
    for (const ControlRow& row : controls) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        EXPECT_EQ(row.control->parentWidget(), form.Client);
        EXPECT_EQ(row.control->geometry(), row.geometry);
        EXPECT_EQ(row.control->isEnabled(), row.enabled);
        // With no child taking the focus, key presses stay with the window, which is where the
        // driving keys are handled.
        EXPECT_EQ(row.control->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(form.Edit2->text(), QString());
    EXPECT_EQ(form.Edit3->text(), QString());
    EXPECT_TRUE(form.Memo1->Lines().isEmpty());
    EXPECT_TRUE(form.Image1->Picture().isNull());

    // Ranges and start positions matter beyond looks: the car's gear, fuel and steering are
    // written to these bars and clamped to these limits. TrackBar2 starts at 3, the value the
    // activation test later expects in Car.FuelGauge.
    struct TrackBarRow {
        QSlider* bar;
        Qt::Orientation orientation;
        int min, max, position;
        QSlider::TickPosition ticks;
        bool minimumAtTop;
    };
    const TrackBarRow bars[] = {
        {form.TrackBar1, Qt::Horizontal, 0, 5, 0, QSlider::TicksBelow, false},
        {form.TrackBar2, Qt::Vertical, 1, 5, 3, QSlider::TicksRight, true},
        {form.TrackBar3, Qt::Horizontal, 0, 2, 1, QSlider::TicksBelow, false},
    };
    for (const TrackBarRow& row : bars) {
        SCOPED_TRACE(row.bar->objectName().toStdString());
        EXPECT_EQ(row.bar->orientation(), row.orientation);
        EXPECT_EQ(row.bar->minimum(), row.min);
        EXPECT_EQ(row.bar->maximum(), row.max);
        EXPECT_EQ(row.bar->value(), row.position);
        EXPECT_EQ(row.bar->tickPosition(), row.ticks);
        EXPECT_EQ(row.bar->tickInterval(), 1);
        // A vertical QSlider has its minimum at the bottom unless inverted.
        EXPECT_EQ(row.bar->invertedAppearance(), row.minimumAtTop);
    }

    EXPECT_EQ(form.Timer1->Interval(), 1000);
    EXPECT_EQ(form.Timer2->Interval(), 1000);
}

// Builds a second form so that the constructor's own timer state is seen, whatever the fixture has
// done to form1.
TEST_F(MainWindow, TimersRunFromCreation) {
    {
        const TForm1 fresh;
        EXPECT_TRUE(fresh.Timer1->Enabled());
        EXPECT_TRUE(fresh.Timer2->Enabled());
    }
    // The scoped form is gone by now, so the car is pointed at form1 again; the dashboard pointer
    // must not be left on a destroyed window.
    SetDashboard(form1.get());
}

// A position outside a bar's range is stored as the nearest limit, and Position returns that
// stored value, not the one asked for. TrackBar2 runs from 1 to 5, so writing 0 reads back 1 and
// writing 6 reads back 5, while 1 on TrackBar3 lies inside 0 to 2 and is kept.
TEST_F(MainWindow, TrackBarsClampWhatTheCarWritesAndReadBackTheStoredPosition) {
    struct Case {
        TrackBar bar;
        std::int32_t written;
        std::int32_t stored;
    };
    const Case cases[] = {
        {TrackBar::TrackBar1, 6, 5}, {TrackBar::TrackBar1, -1, 0}, {TrackBar::TrackBar2, 0, 1},
        {TrackBar::TrackBar2, 6, 5}, {TrackBar::TrackBar3, 3, 2},  {TrackBar::TrackBar3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.bar) << " <- " << c.written);
        form1->SetPosition(c.bar, c.written);
        EXPECT_EQ(form1->Position(c.bar), c.stored);
    }
}

// The letters in captions such as "Заправити - Z" are plain text. The keys are handled by the
// window, so an action shortcut or an Alt mnemonic here would be a second route to the same
// command.
TEST_F(MainWindow, MenuHasItsItemsWithoutShortcuts) {
    TForm1& form = *form1;
    EXPECT_EQ(form.MainMenu1->actions(),
              (QList<QAction*>{form.N1->menuAction(), form.N2, form.N3}));
    const QList<QAction*> service = form.N1->actions();
    // An assertion that ends the test, because service[2] below would read past the end of a
    // shorter menu.
    ASSERT_EQ(service.size(), 5);
    EXPECT_EQ(service.mid(0, 2), (QList<QAction*>{form.N4, form.N5}));
    EXPECT_TRUE(service[2]->isSeparator());
    EXPECT_EQ(service.mid(3), (QList<QAction*>{form.N6, form.N7}));
    struct Row {
        QAction* item;
        const char* caption;
    };
    const Row rows[] = {{form.N1->menuAction(), "Настройки"},
                        {form.N4, "Заправити - Z"},
                        {form.N5, "Відремонтувати - V"},
                        {form.N2, "Справка"},
                        {form.N3, "Про Програму"},
                        {form.N6, "Результати поїздки"},
                        {form.N7, "Зберегти журнал…"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(row.item->text(), QString::fromUtf8(row.caption));
        EXPECT_TRUE(row.item->shortcut().isEmpty());
        EXPECT_TRUE(QKeySequence::mnemonic(row.item->text()).isEmpty());
    }
}

TEST_F(MainWindow, ActivationInitialisesTheCarAndPromptsOnceInTheRun) {
    // Both globals are set to 1 first, so that finding 0 afterwards proves that the activation
    // reset them and not that they had been 0 all along.
    EngineOn = 1;
    RepaintRequest = 1;
    ShowMainWindow();

    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].kind, formkit::BoxKind::Message);
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("drivesim"));
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("Щоб почати роботу заведіть машину Press Enter"));
    EXPECT_EQ(EngineOn, 0);
    EXPECT_EQ(RepaintRequest, 0);
    EXPECT_EQ(form1->Edit1->text(), QStringLiteral("0"));
    EXPECT_EQ(form1->Edit2->text(), QStringLiteral("Ручник Неактивний"));
    EXPECT_EQ(form1->Edit3->text(), QStringLiteral("Стан: Відмінно"));
    EXPECT_EQ(Car.FuelGauge, 3);

    // Nothing that hands the focus back activates the window again.
    Press(Qt::Key_Return);
    // The close is queued before the action is triggered: trigger() does not return while the
    // modal window is open, and the queued call runs inside that window's event loop. In the
    // opposite order the test would hang.
    QTimer::singleShot(0, [this] { form2->Close(); });
    form1->N2->trigger();
    QTimer::singleShot(0, [this] { form3->Close(); });
    form1->N3->trigger();
    form1->Show();
    form1->activateWindow();
    ProcessEvents();
    EXPECT_EQ(boxes.messages().size(), 1);
    // A second activation would both repeat the prompt and stop the engine, so the count of 1 and
    // the engine still running confirm each other.
    EXPECT_EQ(EngineOn, 1);
}

TEST_F(MainWindow, MenuRefuelsAndRepairsInNeutralAndRefusesInGear) {
    // A row is either refused or done: exactly one of refusal and logLine is set, and the null one
    // selects the branch checked below.
    struct Case {
        const char* item;
        std::int32_t gear;
        const char* refusal; // null: done
        const char* logLine;
    };
    const Case cases[] = {
        {"N4", 0, nullptr, "Заправка здійснена успішно"},
        {"N4", 2, "Зупиніться!!! Заправка на ходу неможлива", nullptr},
        {"N5", 0, nullptr, "Машина успішно відремонтована"},
        {"N5", 1, "Зупиніться!!! Ремонт на ходу неможливий", nullptr},
    };
    StartEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.item << " in gear " << c.gear);
        // Back to neutral from whatever gear the previous row left; five presses are enough even
        // from gear 5, the top of TrackBar1's range.
        Press(Qt::Key_Down, 5);
        ShiftUpTo(c.gear);
        // On this bar 5 is empty and 1 is full. Starting from 5 makes the result visible: a done
        // refuelling or repair moves it to 1, a refusal leaves it at 5.
        form1->SetPosition(TrackBar::TrackBar2, 5);
        // Starting and shifting have written their own lines to the log, so it is emptied to leave
        // only what the menu item adds.
        form1->Memo1->Clear();
        boxes.clear();

        // The string_view makes this a comparison of characters; two const char pointers would be
        // compared by address.
        QAction* item = std::string_view(c.item) == "N4" ? form1->N4 : form1->N5;
        item->trigger();

        if (c.refusal != nullptr) {
            EXPECT_EQ(boxes.messages(), QStringList(QString::fromUtf8(c.refusal)));
            EXPECT_EQ(form1->TrackBar2->value(), 5);
            EXPECT_TRUE(form1->Memo1->Lines().isEmpty());
        } else {
            EXPECT_TRUE(boxes.messages().isEmpty());
            EXPECT_EQ(form1->TrackBar2->value(), 1);
            EXPECT_EQ(form1->Edit3->text(), QStringLiteral("Стан: Відмінно"));
            EXPECT_EQ(Lines(form1->Memo1), QString::fromUtf8(c.logLine));
        }
    }
}

TEST_F(MainWindow, HelpAndAboutOpenModalAsOftenAsAskedWhileTheClockGoesOn) {
    StartEngine();
    // A quick real timer: its ticks must reach the car while a window is open over it.
    form1->Timer1->SetInterval(5);
    form1->Timer1->SetEnabled(true);
    struct Case {
        QAction* item;
        formkit::Form* window;
    };
    // Each window comes twice, in turn, so that opening one again after it has been closed is
    // covered as well.
    const Case cases[] = {{form1->N2, form2.get()},
                          {form1->N3, form3.get()},
                          {form1->N2, form2.get()},
                          {form1->N3, form3.get()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->Caption().toStdString());
        bool wasModal = false;
        // Empty means that the queued call never ran, false that it ran but Seconds did not change
        // within 5000 ms, true that a tick arrived. A plain bool could not tell the first two
        // apart.
        std::optional<bool> clockWent;
        QTimer::singleShot(0, [&] {
            // Recorded in a variable and checked after trigger() has returned, when the window is
            // closed again and could no longer be asked.
            wasModal = QApplication::activeModalWidget() == c.window && c.window->isVisible();
            const std::int32_t before = Seconds;
            clockWent = QTest::qWaitFor([&] { return Seconds != before; }, 5000);
            c.window->Close();
        });
        c.item->trigger();
        EXPECT_TRUE(wasModal);
        EXPECT_EQ(clockWent, std::optional<bool>(true));
        EXPECT_FALSE(c.window->isVisible());
    }
    form1->Timer1->SetEnabled(false);
    // The label agrees with the counter, so the ticks taken under the modal window also reached
    // the display behind it.
    EXPECT_EQ(form1->Label3->text(), QString::number(Seconds));
    EXPECT_EQ(boxes.boxes().size(), 0u);
}

TEST_F(MainWindow, ARoadEventShowsItsPictureInImage1) {
    StartEngine();
    ShiftUpTo(1);
    // A road event is drawn only while the car moves; ten presses of W in gear 1 bring it to 10
    // km/h.
    Press(Qt::Key_W, 10);
    UseTime(TimeGivingDraws(1, 1)); // an obstacle on the left
    // The tick advances the clock before it looks for an event, so 19 becomes 20, the first second
    // of a minute at which one is drawn.
    Seconds = 19;
    form1->Timer1Timer();
    EXPECT_TRUE(boxes.errors().isEmpty()) << boxes.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(form1->Image1->Picture().size(), QSize(249, 281));
    EXPECT_EQ(form1->Memo1->Lines().constLast(),
              QStringLiteral("На дорозі зявилася небезпека з ліва"));
}

TEST_F(MainWindow, AMissingPictureIsShownInTheErrorBoxAndTheNextTickRuns) {
    StartEngine();
    ShiftUpTo(1);
    Press(Qt::Key_W, 20);
    Press(Qt::Key_Space); // the handbrake step is the last one of a tick
    // Taken before the tick so that an unchanged log can be shown afterwards: the event writes its
    // line only after its picture has loaded.
    const QString lines = Lines(form1->Memo1);
    const QString picturesFolder = QDir::currentPath();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // The pictures are looked for relative to the current folder, so moving to an empty one makes
    // the load of 1.bmp fail.
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    UseTime(TimeGivingDraws(1, 1));
    Seconds = 19;

    // The load error does not escape from the handler here: the window turns it into an error box
    // and gives up the rest of this tick.
    form1->Timer1Timer();

    EXPECT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(boxes.errors().value(0).contains(QStringLiteral("1.bmp")))
        << boxes.errors().value(0).toStdString();
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.boxes()[0].title, QStringLiteral("drivesim"));
    EXPECT_EQ(form1->Label3->text(), QStringLiteral("20"));
    EXPECT_EQ(Lines(form1->Memo1), lines) << "the event went on after its picture failed";
    EXPECT_EQ(Car.HazardLeft, 0);
    // A completed event at second 20 would have moved the mark to 40; it stays at 20 because the
    // failure came first.
    EXPECT_EQ(Car.EventMark, 20);
    EXPECT_EQ(Car.Speed, 20) << "the handbrake braked on the abandoned tick";

    // The clock goes to 21, which is not the mark, so no second load is tried and the error count
    // stays 1. The handbrake step is reached this time and takes 15 off: 20 becomes 5.
    form1->Timer1Timer();

    EXPECT_EQ(form1->Label3->text(), QStringLiteral("21"));
    EXPECT_EQ(Car.Speed, 5);
    EXPECT_EQ(boxes.errors().size(), 1);
    EXPECT_TRUE(form1->isVisible());
    // Left before the temporary folder is removed at the end of the scope, and needed because the
    // current folder belongs to the whole process.
    ASSERT_TRUE(QDir::setCurrent(picturesFolder));
}

} // namespace
} // namespace drivesim::testing
