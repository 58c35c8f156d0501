// The main window as a screen reader reads it: names, roles and values of the controls and of the
// dials and the clock, which the window draws.
#include "CarFixture.h"
#include "WindowFixture.h"

#include "formkit/testing/Accessible.h"

#include "model/Avtomobil.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QStringList>
#include <QTest>

#include <vector>

namespace drivesim::testing {
namespace {

// The object is the Qt object name that findChild looks up. The row keeps only pointers, so any
// text behind name or value has to outlive the ExpectElements call that reads it.
struct Element {
    const char* object;
    QAccessible::Role role;
    const char* name;
    const char* value;
};

// Gives null both when the form has no child widget of that name and when Qt has no accessible
// interface for it, so callers assert on the result before using it. Qt keeps ownership of the
// interface; it must not be deleted here.
QAccessibleInterface* AccessibleOf(TForm1& form, const char* object) {
    auto* widget = form.findChild<QWidget*>(QString::fromLatin1(object));
    return widget == nullptr ? nullptr : QAccessible::queryAccessibleInterface(widget);
}

void ExpectElements(TForm1& form, const std::vector<Element>& elements) {
    for (const Element& e : elements) {
        SCOPED_TRACE(e.object);
        QAccessibleInterface* element = AccessibleOf(form, e.object);
        // A failed ASSERT leaves only this helper: the elements after the missing one go
        // unchecked, while the calling test carries on.
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), e.role);
        EXPECT_EQ(element->text(QAccessible::Name), QString::fromUtf8(e.name));
        EXPECT_EQ(element->text(QAccessible::Value), QString::fromUtf8(e.value));
        // None of the listed elements may take the keyboard focus, not even those with the
        // editable text or slider role.
        EXPECT_FALSE(element->state().focusable);
    }
}

// The dials' values and bounds as numbers, the way a screen reader asks for them.
struct DialValue {
    const char* object;
    QVariant value;
    int minimum;
    int maximum;
};

void ExpectDialValues(TForm1& form, const std::vector<DialValue>& dials) {
    for (const DialValue& d : dials) {
        SCOPED_TRACE(d.object);
        QAccessibleInterface* dial = AccessibleOf(form, d.object);
        ASSERT_NE(dial, nullptr);
        QAccessibleValueInterface* value = dial->valueInterface();
        // An interface may exist without offering numbers, in which case valueInterface() is null,
        // so this is a separate check from the one on the dial itself.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->currentValue(), d.value);
        EXPECT_EQ(value->minimumValue(), d.minimum);
        EXPECT_EQ(value->maximumValue(), d.maximum);
    }
}

using MainWindowAccessibility = WindowTest;

TEST_F(MainWindowAccessibility, EveryElementHasItsNameRoleAndValueAtRest) {
    ShowMainWindow();
    // At rest the log is empty because the engine has not been started, and the clock has no value
    // yet. The fuel slider reads 3, the gauge that activation sets.
    ExpectElements(*form1,
                   {
                       {"Edit1", QAccessible::EditableText, "Швидкість, км/год", "0"},
                       {"Edit2", QAccessible::EditableText, "Ручник", "Ручник Неактивний"},
                       {"Edit3", QAccessible::EditableText, "Стан автомобіля", "Стан: Відмінно"},
                       {"Memo1", QAccessible::EditableText, "Журнал подій", ""},
                       {"TrackBar1", QAccessible::Slider, "Передача", "0"},
                       {"TrackBar2", QAccessible::Slider, "Паливо", "3"},
                       {"TrackBar3", QAccessible::Slider, "Кермо", "1"},
                       {"Image1", QAccessible::Graphic, "Дорога вільна", ""},
                       {"Speedometer", QAccessible::Dial, "Спідометр", "0 км/год"},
                       {"Tachometer", QAccessible::Dial, "Тахометр", "0 об/хв"},
                       {"Clock", QAccessible::StaticText, "Годинник", ""},
                   });
    ExpectDialValues(*form1, {{"Speedometer", 0, 0, 180}, {"Tachometer", 0, 0, 4000}});
}

TEST_F(MainWindowAccessibility, ElementsFollowTheCarWhileItDrivesPastARoadEvent) {
    StartEngine();
    // Gear 4 at its top speed, then an obstacle on the left at :20.
    const int pressesOfGear[] = {20, 20, 30, 50};
    for (const int presses : pressesOfGear) {
        Press(Qt::Key_Up);
        Press(Qt::Key_W, presses);
    }
    // The draws must be fixed before the ticks start, since the event is drawn on the way to
    // second 20. Draws 1 and 1 give the hazard on the left.
    UseTime(TimeGivingDraws(1, 1));
    for (int tick = 1; tick <= 20; ++tick) {
        form1->Timer1Timer();
    }
    ProcessEvents();
    // Stops the test here if another event was drawn; otherwise the log and picture checks below
    // would fail without showing why.
    ASSERT_EQ(Car.HazardLeft, 1);

    // One line for the engine start, four for the four presses of Up and one for the hazard. The
    // order is that of the events, and the memo's value joins the lines with newlines.
    const QStringList log = {
        QStringLiteral("Машина успішно заведена"),
        QStringLiteral("Увімкнена наступна передача"),
        QStringLiteral("Увімкнена наступна передача"),
        QStringLiteral("Увімкнена наступна передача"),
        QStringLiteral("Увімкнена наступна передача"),
        QStringLiteral("На дорозі зявилася небезпека з ліва"),
    };
    // Kept in a named string because the Memo1 row below holds only its c_str() pointer.
    const std::string logText = log.join(QLatin1Char('\n')).toStdString();
    // Fuel reads 4 instead of 3 because the gauge counts upwards as fuel is used, with one step
    // taken at second 20.
    ExpectElements(*form1,
                   {
                       {"Edit1", QAccessible::EditableText, "Швидкість, км/год", "120"},
                       {"Memo1", QAccessible::EditableText, "Журнал подій", logText.c_str()},
                       {"TrackBar1", QAccessible::Slider, "Передача", "4"},
                       {"TrackBar2", QAccessible::Slider, "Паливо", "4"},
                       {"Image1", QAccessible::Graphic, "Небезпека на дорозі зліва", ""},
                       {"Speedometer", QAccessible::Dial, "Спідометр", "120 км/год"},
                       {"Tachometer", QAccessible::Dial, "Тахометр", "4000 об/хв"},
                       {"Clock", QAccessible::StaticText, "Годинник", "0:00:20"},
                   });
    ExpectDialValues(*form1, {{"Speedometer", 120, 0, 180}, {"Tachometer", 4000, 0, 4000}});

    // Judged while standing still: a pass leaves the picture, and its name, as they were.
    Car.Speed = 0;
    for (int tick = 1; tick <= 9; ++tick) {
        form1->Timer2Timer();
    }
    // The cleared flag proves that the event was judged, so the unchanged name below is not merely
    // the result of too few ticks.
    EXPECT_EQ(Car.HazardLeft, 0);
    ExpectElements(*form1, {{"Image1", QAccessible::Graphic, "Небезпека на дорозі зліва", ""}});
}

TEST_F(MainWindowAccessibility, ThePictureIsNamedForWhatItShows) {
    struct Case {
        const char* picture;
        const char* name;
    };
    // The order matters at the end: 8.bmp has to stay last, because the check after the failed
    // load expects its name to be still in place.
    const Case cases[] = {
        {"1.bmp", "Небезпека на дорозі зліва"},
        {"4.bmp", "Аварія: лобове зіткнення"},
        // The two red lights share their log line, not their picture.
        {"6.bmp", "Світлофор: червоне світло, проїзд заборонено"},
        {"7.bmp", "Світлофор над дорогою: червоне світло, проїзд заборонено"},
        {"8.bmp", "Аварія: зіткнення на перехресті"},
    };
    ShowMainWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        form1->LoadPicture(c.picture);
        ExpectElements(*form1, {{"Image1", QAccessible::Graphic, c.name, ""}});
    }
    EXPECT_THROW(form1->LoadPicture("9.bmp"), std::exception);
    ExpectElements(*form1, {{"Image1", QAccessible::Graphic, "Аварія: зіткнення на перехресті",
                             ""}}); // the picture stays, and so does its name
}

TEST_F(MainWindowAccessibility, TheDialsAnnounceEveryChangeOfTheSpeed) {
    struct Change {
        QString element; // its object name
        QVariant value;
        bool operator==(const Change&) const = default;
    };
    const QString speedometer = QStringLiteral("Speedometer");
    const QString tachometer = QStringLiteral("Tachometer");
    StartEngine();
    ShiftUpTo(1);
    // Created only after the engine start and the gear change, so that the changes they cause are
    // not among the recorded events.
    formkit::testing::AccessibilityEvents events;
    std::vector<Change> announced;
    // Appends to the shared list and returns a copy of it, dropping changes from elements other
    // than the two dials. The recorder is emptied on each call but the list is not, so each phase
    // that expects exact contents has to clear it first.
    const auto announcedByDials = [&] {
        for (const auto& change : events.ValueChanges()) {
            const QString element = change.object->objectName();
            if (element == speedometer || element == tachometer) {
                announced.push_back({element, change.value});
            }
        }
        events.Clear();
        return announced;
    };

    Press(Qt::Key_W);
    // Below the gear's top speed the tachometer announces an empty QVariant, a change without a
    // number.
    EXPECT_EQ(announcedByDials(),
              (std::vector<Change>{{speedometer, 1}, {tachometer, QVariant()}}));
    announced.clear();

    Press(Qt::Key_W, 19);
    // Nineteen speed changes, 2 to 20 km/h, plus one from the tachometer. Indices 0 to 17 hold
    // speeds 2 to 19, index 18 holds 20, and index 19 is the tachometer reaching 4000. In between
    // it announces nothing, as its value stays empty.
    ASSERT_EQ(announcedByDials().size(), 20u);
    EXPECT_EQ(announced[18], (Change{speedometer, 20}));
    EXPECT_EQ(announced[19], (Change{tachometer, 4000}));
    announced.clear();

    // W at the top speed and a tick that leaves the speed: nothing to tell.
    Press(Qt::Key_W);
    form1->Timer1Timer();
    EXPECT_TRUE(announcedByDials().empty());

    // The handbrake brakes on the ticks, without a key.
    Press(Qt::Key_Space);
    form1->Timer1Timer();
    // One braking tick takes 15 from 20 km/h, which leaves 5, and the tachometer drops from 4000
    // back to having no number.
    EXPECT_EQ(announcedByDials(),
              (std::vector<Change>{{speedometer, 5}, {tachometer, QVariant()}}));
}

TEST_F(MainWindowAccessibility, TheDriverHearsTheEngineTheGearTheSpeedTheRoadAndTheLogOnDemand) {
    // The dials are no focus, and a reader drops their value changes; the log takes no focus.
    formkit::testing::AccessibilityEvents events;
    StartEngine();
    EXPECT_EQ(events.Announcements(),
              std::vector<QString>{QStringLiteral("Машина успішно заведена")});

    events.Clear();
    ShiftUpTo(1);
    Press(Qt::Key_W, 10);
    // The gear's line; the speed, the gear and the wheel at once; ten presses of W later only
    // the latest, after a pause (at most one a second).
    EXPECT_EQ(events.Announcements(),
              (std::vector<QString>{QStringLiteral("Увімкнена наступна передача"),
                                    QStringLiteral("0 км/год, передача 1, кермо прямо")}));

    events.Clear();
    UseTime(TimeGivingDraws(1, 1)); // an obstacle on the left
    Seconds = 19;
    form1->Timer1Timer();
    EXPECT_EQ(events.Announcements(),
              std::vector<QString>{QStringLiteral("На дорозі зявилася небезпека з ліва")});

    events.Clear();
    QTest::keyClick(form1.get(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(events.Announcements(),
              std::vector<QString>{QStringLiteral("Журнал подій:\nМашина успішно заведена\n"
                                                  "Увімкнена наступна передача\n"
                                                  "На дорозі зявилася небезпека з ліва")});
}

} // namespace
} // namespace drivesim::testing
