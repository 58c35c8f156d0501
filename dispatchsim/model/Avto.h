#pragma once

#include "model/OrderQueue.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// One car of the fleet. State 0: in the garage, free; 1: driving to the pickup point of the
// order at the head of its queue; 2: carrying that order's passenger to the destination.
class Avto final {
public:
    Avto() = default;

    virtual void PushZ(int number);
    virtual void PopZ() { // the queue must not be empty
        if (CountZ == 0)
            throwEmptyQueue();
        Queue.pop();
        --CountZ;
    }

    // PushZ with the length of the order's own trip, From to To, which travels with the order
    // through the queue so that the car's legs need no look-up in the order list.
    void PushZ(int number, int km);

    int Head() const { return head().Number; } // the queue must not be empty
    // The trip length given with the head order, 0 when PushZ was given none.
    int HeadKm() const { return head().Km; }
    int GetTimeLeft() const { return TimeLeft; }
    void SetTimeLeft(int minutes) { TimeLeft = minutes; }
    int GetState() const { return State; }
    void SetState(int state) { State = state; }
    int GetVelocity() const { return Velocity; }
    int GetCountZ() const { return CountZ; }
    void SetAvtoIndex(int index) { AvtoIndex = index; }

    // Oldest first; the head is the order being served.
    std::vector<int> GetQueue() const;

private:
    const OrderQueue::Entry& head() const {
        if (CountZ == 0)
            throwEmptyQueue();
        return Queue.front();
    }
    [[noreturn]] static void throwEmptyQueue();

    int AvtoIndex = 0;
    int Velocity = 60; // km/h
    int State = 0;
    int TimeLeft = 0; // whole minutes left on the current leg
    int CountZ = 0;
    OrderQueue Queue;
};

// Minutes a leg of `km` kilometres takes at `velocity` km/h (truncated toward zero), plus
// `extraMinutes`. Worked out in 64 bits and capped at the int range: a diagonal entry of the
// distance table may be large, and the base's own entry becomes a leg when an order starts there.
inline int LegMinutes(int km, int velocity, int extraMinutes = 0) {
    // Every car drives at 60 km/h, a kilometre a minute: no division for it.
    const std::int64_t driven = velocity == 60 ? km : std::int64_t{km} * 60 / velocity;
    const std::int64_t minutes = driven + extraMinutes;
    return static_cast<int>(std::clamp<std::int64_t>(minutes, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}
