#pragma once

#include "windows/Main_Cond.h"
#include "windows/PrkWrk.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace dispatchsim::bench {

// The program's two windows for a benchmark, made as the start-up makes them, on the offscreen
// platform unless QT_QPA_PLATFORM chooses another. No box may open (a modal loop would stall
// the measurement): each is counted, its text printed, and it closes at once.
class FleetWindows {
public:
    FleetWindows(int& argc, char** argv);
    ~FleetWindows();
    FleetWindows(const FleetWindows&) = delete;
    FleetWindows& operator=(const FleetWindows&) = delete;

    // Boxes that would have opened so far.
    static int Boxes();

private:
    QApplication application;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};

// Events posted one after another while the window works: each notes the time since the one
// before and posts the next, until `done` says so and the loop is left. The longest gap is how
// long the window kept a click waiting.
class LoopProbe : public QObject {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 18);

    LoopProbe(QEventLoop& loop, std::function<bool()> done) : loop(loop), done(std::move(done)) {}

    void Start() {
        clock.start();
        last = 0;
        QCoreApplication::postEvent(this, new QEvent(kType));
    }

    bool event(QEvent* event) override {
        if (event->type() != kType) {
            return QObject::event(event);
        }
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - last);
        last = now;
        ++count;
        if (done()) {
            loop.quit();
        } else {
            QCoreApplication::postEvent(this, new QEvent(kType));
        }
        return true;
    }

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestGap = 0;
    long count = 0;

private:
    QEventLoop& loop;
    std::function<bool()> done;
};

} // namespace dispatchsim::bench
