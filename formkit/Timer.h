#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

class QTimer;

namespace formkit {

// A window's timer: 1000 ms (Qt::PreciseTimer), created disabled. Each tick reaches the handler
// through a queued call, so the next tick runs even while the handler of the previous one has a
// modal box open (a plain QTimer does not fire again until its slot returns): ticks nest inside
// the box's event loop. A tick that was queued before SetEnabled(false) does not run. The
// handler runs inside the error boundary.
class Timer : public QObject {
public:
    explicit Timer(QObject* parent = nullptr);

    void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }

    // Milliseconds between ticks; 0 or less stops the ticking while enabled. Changing it restarts
    // the count of a running timer.
    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }

    // Enabling a running timer or disabling a stopped one changes nothing.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

private:
    void restart();
    void queueTick();

    QTimer* timer_; // a child, so that it goes with this object
    std::function<void()> handler_;
    int interval_ = 1000;
    bool enabled_ = false;
    // Bumped by every disable, so that ticks queued earlier can tell they are stale.
    std::uint64_t run_ = 0;
};

} // namespace formkit
