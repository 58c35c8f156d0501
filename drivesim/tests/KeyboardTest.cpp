// Keys: Qt's keys to the car's virtual-key codes, and key presses sent to the real window.
#include "KeyMapping.h"
#include "WindowFixture.h"

#include "formkit/LogMemo.h"
#include "formkit/PictureBox.h"
#include "model/Avtomobil.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <vector>

namespace drivesim::testing {
namespace {

// X keycodes of the keys where a PC keyboard has W, A, S, D, Z and V, in every layout.
constexpr quint32 kKeycodeW = 25;
constexpr quint32 kKeycodeA = 38;
constexpr quint32 kKeycodeS = 39;
constexpr quint32 kKeycodeD = 40;
constexpr quint32 kKeycodeZ = 52;
constexpr quint32 kKeycodeV = 55;

TEST(VirtualKeyOf, GivesTheCodesTheKeyHandlerKnows) {
    struct Case {
        const char* name;
        KeyPress press;
        // 0 stands for a key the car does not use.
        std::uint16_t code;
    };
    // A letter is recognised by its character, Latin or Cyrillic, and modifiers do not change its
    // code. The keycode helps out for a foreign letter: a Greek sigma at keycode 25 still gives
    // 87. A comma at the same keycode gives 0, so the position alone does not turn punctuation
    // into W.
    const Case cases[] = {
        {"W", {Qt::Key_W}, 87},
        {"Shift+W", {Qt::Key_W, 0, Qt::ShiftModifier}, 87},
        {"Ctrl+Alt+S", {Qt::Key_S, 0, Qt::ControlModifier | Qt::AltModifier}, 83},
        {"Return", {Qt::Key_Return}, 13},
        {"keypad Enter", {Qt::Key_Enter, 0, Qt::KeypadModifier}, 13},
        {"Space", {Qt::Key_Space}, 32},
        {"Left", {Qt::Key_Left}, 37},
        {"Up", {Qt::Key_Up}, 38},
        {"Right", {Qt::Key_Right}, 39},
        {"Down", {Qt::Key_Down}, 40},
        {"Ц", {0x0426}, 87},
        {"Ф", {0x0424}, 65},
        {"І (Ukrainian)", {0x0406}, 83},
        {"Ы (Russian)", {0x042B}, 83},
        {"В", {0x0412}, 68},
        {"Я", {0x042F}, 90},
        {"М", {0x041C}, 86},
        {"Ц at the W key", {0x0426, kKeycodeW}, 87},
        {"a Greek letter at the W key", {0x03A3, kKeycodeW}, 87},
        {"a comma at the W key (Dvorak)", {Qt::Key_Comma, kKeycodeW}, 0},
        {"F1", {Qt::Key_F1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keycode travels as the event's native scan code, the field in which Qt reports the X
        // keycode under X11.
        const QKeyEvent event(QEvent::KeyPress, c.press.key, c.press.modifiers,
                              c.press.nativeScanCode, 0, 0);
        EXPECT_EQ(VirtualKeyOf(event), c.code);
    }
}

using Keyboard = WindowTest;

TEST_F(Keyboard, KeysSentToTheWindowDriveTheCarInEveryLayout) {
    struct Layout {
        const char* name;
        KeyPress enter, up, w, d, a, space, z, v;
    };
    // The same drive is described three times. The Russian entry gives no keycodes, so its letters
    // must be recognised by character alone.
    const Layout layouts[] = {
        {"Latin",
         {Qt::Key_Return},
         {Qt::Key_Up},
         {Qt::Key_W},
         {Qt::Key_D},
         {Qt::Key_A},
         {Qt::Key_Space},
         {Qt::Key_Z},
         {Qt::Key_V}},
        {"Ukrainian with keycodes",
         {Qt::Key_Enter, 0, Qt::KeypadModifier},
         {Qt::Key_Up},
         {0x0426, kKeycodeW},
         {0x0412, kKeycodeD},
         {0x0424, kKeycodeA},
         {Qt::Key_Space},
         {0x042F, kKeycodeZ},
         {0x041C, kKeycodeV}},
        {"Russian without keycodes",
         {Qt::Key_Return},
         {Qt::Key_Up},
         {0x0426},
         {0x0412},
         {0x0424},
         {Qt::Key_Space},
         {0x042F},
         {0x041C}},
    };
    ShowMainWindow();
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        form1->Memo1->Clear();
        boxes.clear();

        Press(layout.enter);
        Press(layout.up);
        Press(layout.w);
        KeyPress held = layout.w;
        // Auto-repeated presses count like first ones, so holding W keeps accelerating.
        held.autoRepeat = true;
        Press(held);
        Press(held);
        KeyPress shifted = layout.w;
        shifted.modifiers |= Qt::ShiftModifier;
        Press(shifted);
        Press(layout.d);
        Press(layout.a);
        Press(layout.a);

        // Four W presses, one plain, two repeated and one with Shift, add 1 each and give speed 4.
        // D moves TrackBar3 from 1 to 2, and the two A presses bring it through 1 to 0, which
        // Label24 shows as L.
        EXPECT_EQ(Car.Speed, 4);
        EXPECT_EQ(form1->Edit1->text(), QStringLiteral("4"));
        EXPECT_EQ(form1->Label4->text(), QStringLiteral("1"));
        EXPECT_EQ(form1->TrackBar3->value(), 0);
        EXPECT_EQ(form1->Label24->text(), QStringLiteral("L"));
        // Starting the engine and shifting up are logged; accelerating and steering leave no line.
        EXPECT_EQ(form1->Memo1->Lines(),
                  (QStringList{QStringLiteral("Машина успішно заведена"),
                               QStringLiteral("Увімкнена наступна передача")}));

        Press(layout.space);
        EXPECT_EQ(form1->Edit2->text(), QStringLiteral("Ручник Активний"));
        Press(layout.space);
        boxes.clear();
        Press(layout.z); // in gear: refused
        Press(layout.v);
        EXPECT_EQ(boxes.messages(),
                  (QStringList{QStringLiteral("Зупиніться!!! Заправка на ходу неможлива"),
                               QStringLiteral("Зупиніться!!! Ремонт на ходу неможливий")}));

        // The next layout starts from a fresh program's state.
        ResetProgramState();
        // One window serves the three layouts, so its gear and steering bars go back to 0 and 1. A
        // gear left at 1 would make the next Up end in gear 2, and Label4 would not read 1.
        form1->SetPosition(TrackBar::TrackBar1, 0);
        form1->SetPosition(TrackBar::TrackBar3, 1);
        Car.Init();
    }
}

TEST_F(Keyboard, TheWindowKeepsTheFocusWhenItsControlsAreClicked) {
    ShowMainWindow();
    // Fixes the starting point: the window itself holds the focus, so a later difference is the
    // work of a click.
    ASSERT_EQ(QApplication::focusWidget(), form1.get());
    for (QWidget* control : std::vector<QWidget*>{form1->Memo1, form1->Edit1, form1->TrackBar1,
                                                  form1->TrackBar2, form1->Image1}) {
        SCOPED_TRACE(control->objectName().toStdString());
        QTest::mouseClick(control, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), form1.get());
    }
    // The key goes to the native window, so Qt picks the widget that receives it; a started engine
    // shows that it reached the form's handler.
    QTest::keyClick(form1->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(EngineOn, 1);
}

// Enter presses a focused button in every other window; here no control takes the focus, so
// Enter stays the engine key, before and after the help window was closed with Esc.
TEST_F(Keyboard, EnterStillReachesTheKeyHandlerAsTheEngineKey) {
    ShowMainWindow();
    // The two Enter keys work one switch: in each pass the first starts the engine and the second
    // stops it, which gives the four log lines at the end.
    const KeyPress enters[] = {{Qt::Key_Return}, {Qt::Key_Enter, 0, Qt::KeypadModifier}};
    for (const KeyPress& enter : enters) {
        Press(enter);
    }
    // Queued before N2Click because that call does not return while the help window is open; the
    // timer fires in the window's own event loop and closes it.
    QTimer::singleShot(0, [] { QTest::keyClick(Form2, Qt::Key_Escape); });
    form1->N2Click();
    ASSERT_FALSE(form2->isVisible());
    form1->activateWindow();
    // Activation arrives through the event loop, so keys are sent after the window is known to be
    // active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    for (const KeyPress& enter : enters) {
        Press(enter);
    }
    EXPECT_EQ(form1->Memo1->Lines(), (QStringList{QStringLiteral("Машина успішно заведена"),
                                                  QStringLiteral("Машина успішно заглушена"),
                                                  QStringLiteral("Машина успішно заведена"),
                                                  QStringLiteral("Машина успішно заглушена")}));
}

} // namespace
} // namespace drivesim::testing
