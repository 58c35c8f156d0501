/*
 * Each QTimer timeout only posts a call, which checks the state again before it runs the handler;
 * both setters apply their change through restart().
 */
#include "formkit/Timer.h"

#include "formkit/Boundary.h"

#include <QTimer>

namespace formkit {

Timer::Timer(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, this, [this] { queueTick(); });
}

void Timer::queueTick() {
    QMetaObject::invokeMethod(
        this,
        [this, run = run_] {
            if (!enabled_ || run != run_ || !handler_) {
                return;
            }
            // A copy: the handler may replace itself.
            const std::function<void()> handler = handler_;
            guarded(handler);
        },
        Qt::QueuedConnection);
}

void Timer::restart() {
    if (enabled_ && interval_ > 0) {
        timer_->start(interval_);
    } else {
        timer_->stop();
    }
}

void Timer::SetInterval(int milliseconds) {
    interval_ = milliseconds;
    restart();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // A tick queued in run 0 finds run_ at 1 after a disable and an enable, so it is dropped
    // although enabled_ is true again.
    if (!enabled) {
        ++run_;
    }
    restart();
}

} // namespace formkit
