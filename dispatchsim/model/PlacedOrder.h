#pragma once

// An accepted order and the simulated minute of the run at which it was confirmed (minute 0 is
// before the first tick). Points are as the order panel gave them.
struct PlacedOrder {
    int minute = 0;
    int from = 0;
    int to = 0;

    friend bool operator==(const PlacedOrder&, const PlacedOrder&) = default;
};

static_assert(sizeof(PlacedOrder) <= 16, "a run keeps every order it accepted");
