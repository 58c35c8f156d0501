/*
 * Shows forms and drives them with calls, keys, window events and timers, then checks which
 * handlers ran and what the user was told. ProbeForm overrides the handlers to count them, note
 * what they received and run a function the test supplies, often one that throws. A
 * MessageRecorder in scope collects the resulting boxes. Order matters in many tests: a timer is
 * queued before a call that blocks, and paint counts are reset once the window is exposed, so that
 * the paints of the showing are not counted.
 */
#include "formkit/Form.h"
#include "formkit/Boundary.h"
#include "formkit/Dialogs.h"
#include "formkit/Error.h"
#include "formkit/LogMemo.h"
#include "formkit/PictureBox.h"
#include "formkit/SpinEdit.h"
#include "formkit/testing/MessageRecorder.h"

#include <QApplication>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using formkit::testing::MessageRecorder;

// A form that counts its handlers and runs what a test gives it.
class ProbeForm : public formkit::Form {
public:
    int activations = 0;
    int closes = 0;
    int paints = 0;
    // The deepest nesting of FormPaint seen: 1 for plain paints, 2 when a paint caused another
    // inside itself.
    int deepestPaint = 0;
    QRegion lastPainted; // the area the latest FormPaint covered
    std::vector<int> keys;
    std::function<void()> onActivate;
    std::function<void()> onClose;
    std::function<void(QPainter&)> onPaint;

    ProbeForm() { resize(200, 150); }

    using Form::FormKeyDown;

protected:
    void FormActivate() override {
        // Counted before the callback runs, so an activation that throws is counted too.
        ++activations;
        if (onActivate) {
            onActivate();
        }
    }
    void FormClose() override {
        ++closes;
        if (onClose) {
            onClose();
        }
    }
    void FormKeyDown(QKeyEvent& event) override {
        // Noted before the throw below, so X appears among the keys as well as in an error box.
        keys.push_back(event.key());
        if (event.key() == Qt::Key_X) {
            throw formkit::Error("Клавіша X");
        }
    }
    void FormPaint(QPainter& painter) override {
        ++paints;
        ++depth_;
        deepestPaint = std::max(deepestPaint, depth_);
        // The region this paint is confined to, which lets a test tell a partial repaint from a
        // full one.
        lastPainted = painter.paintEngine()->systemClip();
        // Gives the pixel checks a known ground and wipes whatever was drawn on the form before.
        painter.fillRect(rect(), Qt::white);
        if (onPaint) {
            onPaint(painter);
        }
        --depth_;
    }

private:
    int depth_ = 0;
};

TEST(FormActivation, RunsOncePerShowingBeforeShowReturns) {
    ProbeForm form;
    form.Show();
    // Read with no event processing in between, so the activation has to run inside Show and not
    // from a posted event.
    EXPECT_EQ(form.activations, 1);
    form.Show(); // already shown: only raised
    EXPECT_EQ(form.activations, 1);
    form.Hide();
    form.Show();
    EXPECT_EQ(form.activations, 2);
}

TEST(FormActivation, DoesNotRunWhenARealMessageBoxOrAnotherFormGivesTheFocusBack) {
    ProbeForm form;
    form.Show();
    // Queued first because ShowMessage blocks until the box is answered; the timer fires in the
    // box's own event loop. There is no MessageRecorder here, so a real box opens.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Ok)->click();
    });
    formkit::ShowMessage(&form, QStringLiteral("Повідомлення"));

    ProbeForm other;
    other.Show();
    other.Close();
    form.activateWindow();
    // Lets the change of active window arrive, so that a wrong extra activation would be counted
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.activations, 1);
    EXPECT_EQ(other.activations, 1);
}

// The start button goes on after the run failed to build inside the shown window's activation.
TEST(FormActivation, AnErrorInsideIsShownAndTheCallerThatShowedTheFormGoesOn) {
    MessageRecorder boxes;
    ProbeForm configuration;
    ProbeForm operation;
    operation.onActivate = [] { throw formkit::Error("'x' не є цілим числом"); };
    QPushButton start(&configuration);
    // The error must be stopped inside Show. If it came out here, onClick would show it too, but
    // the caption would stay unset and `configuration` visible.
    formkit::onClick(&start, [&] {
        operation.Show();
        operation.SetCaption(QStringLiteral("Taxi"));
        configuration.Hide();
    });
    configuration.Show();
    QTest::mouseClick(&start, Qt::LeftButton);
    EXPECT_EQ(boxes.errors(), QStringList(QStringLiteral("'x' не є цілим числом")));
    EXPECT_TRUE(operation.isVisible());
    EXPECT_EQ(operation.Caption(), QStringLiteral("Taxi"));
    EXPECT_FALSE(configuration.isVisible());
}

TEST(FormClosing, CloseAndTheTitleBarButtonRunFormCloseAndHideTheForm) {
    struct Case {
        const char* name;
        // The title-bar row closes the QWindow, so the request comes in from the window and not
        // through Form::Close. windowHandle() is null before the form is shown, which is why this
        // is called after Show.
        std::function<void(ProbeForm&)> close;
    };
    const Case cases[] = {
        {"Close()", [](ProbeForm& form) { form.Close(); }},
        {"title-bar button", [](ProbeForm& form) { form.windowHandle()->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeForm form;
        form.Show();
        c.close(form);
        EXPECT_EQ(form.closes, 1);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(FormClosing, AnErrorInFormCloseIsShownAndTheFormStillCloses) {
    MessageRecorder boxes;
    ProbeForm form;
    form.onClose = [] { throw formkit::Error("Закриття"); };
    form.Show();
    form.Close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(boxes.errors(), QStringList(QStringLiteral("Закриття")));
}

TEST(FormModal, ShowModalActivatesAndReturnsWhenTheFormCloses) {
    ProbeForm form;
    // The second round shows that a closed form can be shown modally again and is activated anew:
    // the count equals the number of the showing.
    for (int showing = 1; showing <= 2; ++showing) {
        bool wasModal = false;
        // Queued before ShowModal, which does not return until the form is closed. The captured
        // locals outlive the call because it ends within the same round.
        QTimer::singleShot(0, [&] {
            wasModal = form.isModal() && QApplication::activeModalWidget() == &form;
            form.Close();
        });
        form.ShowModal();
        EXPECT_TRUE(wasModal);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.activations, showing);
    }
}

TEST(FormModal, ShowModalRefusesAFormThatIsAlreadyShown) {
    ProbeForm form;
    form.Show();
    EXPECT_THROW(form.ShowModal(), formkit::Error);
}

TEST(FormKeys, EveryKeyDownReachesTheHandlerThroughTheBoundary) {
    MessageRecorder boxes;
    ProbeForm form;
    form.Show();
    QTest::keyClick(&form, Qt::Key_W);
    QTest::keyClick(&form, Qt::Key_X);
    QTest::keyClick(&form, Qt::Key_Up);
    // Up arrives after X has thrown, so one failing key does not stop the next ones.
    EXPECT_EQ(form.keys, (std::vector<int>{Qt::Key_W, Qt::Key_X, Qt::Key_Up}));
    EXPECT_EQ(boxes.errors(), QStringList(QStringLiteral("Клавіша X")));
}

TEST(FormPaint, AnErrorIsShownOnceAfterThePaint) {
    MessageRecorder boxes;
    ProbeForm form;
    form.onPaint = [](QPainter&) { throw formkit::Error("Малювання"); };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Drops the paints made while the window was being shown.
    form.paints = 0;
    // repaint() paints before it returns, so two calls give exactly two paints with no event loop.
    form.repaint();
    form.repaint();
    EXPECT_EQ(form.paints, 2);
    EXPECT_TRUE(boxes.errors().isEmpty()); // never from inside the paint
    // Delivers the posted box. The expected list holds one message although both repaints threw.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(boxes.errors(), QStringList(QStringLiteral("Малювання")));
}

TEST(FormPaint, RefreshFromInsideFormPaintRunsItOnceMoreNested) {
    ProbeForm form;
    bool repaintRequest = true;
    form.onPaint = [&](QPainter&) {
        if (repaintRequest) {
            // Cleared before Refresh, which paints at once and comes back into this function; set
            // afterwards, the recursion would not end.
            repaintRequest = false;
            form.Refresh();
        }
    };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The paint of the showing has used the request up, so it is made again for the measured
    // Refresh.
    repaintRequest = true;
    form.paints = 0;
    form.deepestPaint = 0;
    form.Refresh();
    // The outer paint and the one nested in it; a Refresh put off until later would leave the
    // depth at 1.
    EXPECT_EQ(form.paints, 2);
    EXPECT_EQ(form.deepestPaint, 2);
    EXPECT_FALSE(repaintRequest);
}

TEST(FormPaint, PaintOverStaysOverFormPaintUntilTheNextRefresh) {
    ProbeForm form;
    form.Show();
    // The square covers pixels 10 to 14 each way, so (12, 12) is its middle.
    form.PaintOver([](QPainter& painter) { painter.fillRect(10, 10, 5, 5, Qt::red); });
    // grab() paints the form anew, and FormPaint fills it white, so red here means the drawing was
    // repeated on top. The second grab shows that one paint does not use it up.
    EXPECT_EQ(form.grab().toImage().pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(form.grab().toImage().pixelColor(12, 12), QColor(Qt::red));
    // Drops what was painted over, so the white of FormPaint shows again.
    form.Refresh();
    EXPECT_EQ(form.grab().toImage().pixelColor(12, 12), QColor(Qt::white));
}

// Controls that are windows of their own paint alone; labels and pictures are drawn on the form.
TEST(FormPaint, RunsForARepaintOfALabelOrAPictureButNotOfAWindowedControl) {
    struct Case {
        const char* name;
        // Makes the control under the given form, in some rows inside a container, and returns the
        // control that is repainted. The form owns it through the parent chain.
        QWidget* (*make)(QWidget* form);
        // How many times FormPaint runs for one repaint of the control: 1 if it is drawn on the
        // form, 0 if it paints alone.
        int paints;
    };
    const Case cases[] = {
        {"label", [](QWidget* form) -> QWidget* { return new QLabel(QStringLiteral("12"), form); },
         1},
        {"picture box", [](QWidget* form) -> QWidget* { return new formkit::PictureBox(form); }, 1},
        {"label in a plain container",
         [](QWidget* form) -> QWidget* {
             return new QLabel(QStringLiteral("7"), new QWidget(form));
         },
         1},
        {"edit box", [](QWidget* form) -> QWidget* { return new QLineEdit(form); }, 0},
        {"edit box in a plain container",
         [](QWidget* form) -> QWidget* { return new QLineEdit(new QWidget(form)); }, 0},
        {"button",
         [](QWidget* form) -> QWidget* { return new QPushButton(QStringLiteral("OK"), form); }, 0},
        {"track bar", [](QWidget* form) -> QWidget* { return new QSlider(Qt::Horizontal, form); },
         0},
        {"spin edit", [](QWidget* form) -> QWidget* { return new formkit::SpinEdit(form); }, 0},
        {"log memo", [](QWidget* form) -> QWidget* { return new formkit::LogMemo(form); }, 0},
        {"menu bar", [](QWidget* form) -> QWidget* { return new QMenuBar(form); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeForm form;
        QWidget* control = c.make(&form);
        control->setGeometry(10, 10, 80, 30);
        // Only the container rows get here. The container is made large enough for the whole
        // control: 10 + 80 is within 120 and 10 + 30 within 60.
        if (QWidget* container = control->parentWidget(); container != &form) {
            container->setGeometry(20, 20, 120, 60);
        }
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Lets paints still pending from the showing run before the count is reset.
        QCoreApplication::processEvents();
        form.paints = 0;
        control->repaint();
        EXPECT_EQ(form.paints, c.paints);
    }
}

// Uncovered, the window is painted anew where it was covered, not put back from a stored image.
TEST(FormPaint, RunsWhenTheWindowSystemReportsAPartOfTheWindowExposed) {
    ProbeForm form;
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    form.paints = 0;
    const QRegion uncovered(20, 30, 50, 40);
    QExposeEvent exposed(uncovered);
    // Sent to the QWindow, where Qt delivers the window system's own expose events.
    QCoreApplication::sendEvent(form.windowHandle(), &exposed);
    EXPECT_EQ(form.paints, 1);
    // Equal to the exposed region and not to the whole 200 by 150 form: the paint is limited to
    // what was uncovered.
    EXPECT_EQ(form.lastPainted, uncovered);
}

TEST(FormGeometry, OuterGeometryIncludesTheFrameOnceShown) {
    ProbeForm form;
    form.SetOuterGeometry(273, 131, 479, 501);
    form.Show();
    // The size of the frame is known only once the window exists, so the geometry is read after
    // pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.frameGeometry(), QRect(273, 131, 479, 501));
    form.SetOuterWidth(650);
    form.SetLeft(500);
    QCoreApplication::processEvents();
    // Each setter changes one value: the width goes from 479 to 650 and the left edge from 273 to
    // 500, while top 131 and height 501 stay.
    EXPECT_EQ(form.frameGeometry(), QRect(500, 131, 650, 501));
}

} // namespace

namespace {

// A window of an edit box and a button, as the programs' windows have them.
struct ButtonWindow {
    ProbeForm form;
    QLineEdit* edit = new QLineEdit(&form);
    QPushButton* button = new QPushButton(QStringLiteral("Почати"), &form);
    int clicks = 0;

    ButtonWindow() {
        button->move(0, 40);
        // The handler keeps `this`, so a ButtonWindow must stay where it was built and not be
        // copied.
        formkit::onClick(button, [this] { ++clicks; });
        form.Show();
        form.activateWindow();
        // EXPECT because gtest's fatal assertions cannot be used in a constructor. The window must
        // be active, or setFocus would not make the control the application's focus widget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

// Builds the events by hand to set the auto-repeat flag. sendEvent delivers them before it
// returns, so the results can be checked at once.
void sendKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(to, &release);
}

} // namespace

TEST(FormKeys, EnterPressesTheFocusedButtonAndReachesTheHandlerOtherwise) {
    struct Case {
        const char* name;
        bool onButton; // else the edit box has the focus
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int clicks;
        // The keys that reach FormKeyDown. A key that clicks the button is not among them, and a
        // repeated Return on the button does neither.
        std::vector<int> handled;
    };
    const Case cases[] = {
        {"Return on the button", true, Qt::Key_Return, Qt::NoModifier, false, 1, {}},
        {"keypad Enter on the button", true, Qt::Key_Enter, Qt::KeypadModifier, false, 1, {}},
        {"Space on the button", true, Qt::Key_Space, Qt::NoModifier, false, 1, {}},
        {"a held Return repeats nothing", true, Qt::Key_Return, Qt::NoModifier, true, 0, {}},
        {"Ctrl+Return is the window's",
         true,
         Qt::Key_Return,
         Qt::ControlModifier,
         false,
         0,
         {Qt::Key_Return}},
        {"Return in the edit box is the window's",
         false,
         Qt::Key_Return,
         Qt::NoModifier,
         false,
         0,
         {Qt::Key_Return}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonWindow window;
        QWidget* focus = c.onButton ? static_cast<QWidget*>(window.button) : window.edit;
        focus->setFocus();
        // Without the focus in place the keys would test the wrong path, so the case stops here.
        ASSERT_EQ(QApplication::focusWidget(), focus);
        sendKey(focus, c.key, c.modifiers, c.autoRepeat);
        EXPECT_EQ(window.clicks, c.clicks);
        EXPECT_EQ(window.form.keys, c.handled);
    }
}

TEST(FormKeys, EscClosesAWindowThatAsksForItAsItsTitleBarButtonDoes) {
    ProbeForm dialog;
    dialog.SetClosesOnEscape(true);
    // Queued before ShowModal blocks; Esc is then sent from inside the modal loop.
    QTimer::singleShot(0, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    dialog.ShowModal(); // returns once Esc has closed it
    EXPECT_EQ(dialog.closes, 1);
    EXPECT_FALSE(dialog.isVisible());
    // The Esc that closes the form is used up and does not reach FormKeyDown, while FormClose has
    // run once as for any other close.
    EXPECT_TRUE(dialog.keys.empty());

    ProbeForm window; // Esc is a key like any other here
    window.Show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.closes, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.keys, std::vector<int>{Qt::Key_Escape});
}
