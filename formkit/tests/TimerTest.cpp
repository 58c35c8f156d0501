/*
 * Runs formkit::Timer in a live event loop and counts the calls of its handler. A timeout of the
 * inner QTimer queues a tick, and the handler runs when that tick is delivered, so a tick can be
 * overtaken by a change of the timer's state. Tests that need the inner timer find it among the
 * timer's children.
 */
#include "formkit/Timer.h"
#include "formkit/Dialogs.h"
#include "formkit/Error.h"
#include "formkit/testing/MessageRecorder.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(Timer, StartsDisabledWithAPreciseSecond) {
    formkit::Timer timer;
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    const auto* inner = timer.findChild<QTimer*>();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(inner->isActive());
}

// The fleet's and the car's ticks go on behind a message box that a tick opened.
TEST(Timer, TicksGoOnAndNestWhileARealMessageBoxIsOpen) {
    formkit::Timer timer;
    timer.SetInterval(20);
    int ticks = 0;
    int depth = 0;
    int deepest = 0;
    bool boxClosed = false;
    timer.SetHandler([&] {
        ++ticks;
        ++depth;
        deepest = std::max(deepest, depth);
        // The first tick stays inside ShowMessage while ticks 2 to 4 run in the box's own event
        // loop. The fourth presses OK, and then the first goes on. Ticks 2 to 4 return one after
        // another, so the depth never passes 2.
        if (ticks == 1) {
            formkit::ShowMessage(nullptr, QStringLiteral("Замовлення прийнято"));
            boxClosed = true;
            timer.SetEnabled(false);
        } else if (ticks == 4) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                box->button(QMessageBox::Ok)->click();
            }
        }
        --depth;
    });
    timer.SetEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxClosed; }, 10000));
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(deepest, 2);
}

TEST(Timer, ATickQueuedBeforeDisablingDoesNotRun) {
    struct Case {
        const char* name;
        bool enabledAgain;
    };
    const Case cases[] = {{"disabled", false}, {"disabled and enabled again", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formkit::Timer timer;
        timer.SetInterval(1);
        int ran = 0;
        timer.SetHandler([&] { ++ran; });
        int fired = 0;
        // Connected after the timer's own connection: runs right after the tick was queued.
        QObject::connect(timer.findChild<QTimer*>(), &QTimer::timeout, [&] {
            // Only the first timeout switches the timer off, while its tick is still waiting in
            // the queue.
            if (fired++ == 0) {
                timer.SetEnabled(false);
                timer.SetEnabled(c.enabledAgain);
            }
        });
        timer.SetEnabled(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fired > 0; }, 10000));
        // Delivers the queued calls now; otherwise ran could be 0 just because the tick had not
        // arrived yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        if (!c.enabledAgain) {
            EXPECT_EQ(ran, 0);
        } else {
            // Later ticks may run, but at least one is lost: 3 timeouts allow 2 runs at most.
            EXPECT_LT(ran, fired); // the first, stale tick did not run
        }
    }
}

TEST(Timer, AFailingHandlerIsShownAndTheTimerGoesOn) {
    formkit::testing::MessageRecorder boxes;
    formkit::Timer timer;
    timer.SetInterval(1);
    int ticks = 0;
    timer.SetHandler([&] {
        ++ticks;
        throw formkit::Error("Такт");
    });
    timer.SetEnabled(true);
    // A second tick proves that the first exception did not stop the timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, 10000));
    timer.SetEnabled(false);
    EXPECT_EQ(boxes.errors().size(), ticks);
}

} // namespace
