#pragma once

#include "model/FleetRun.h"

#include <cstdint>
#include <vector>

// Orders that come by themselves: each minute a count drawn from a Poisson distribution of mean
// perHour / 60, each order's pickup point and destination uniform over 1..pointCount and
// different from each other. The draws are the run's own and spelled out in full here (SplitMix64,
// a sequential Poisson search in plain double arithmetic), so a seed gives the same orders with
// every compiler and library; the C runtime's generator, which the order panel uses, is never
// touched.
class OrderGenerator {
public:
    // perHour 0 draws nothing; otherwise pointCount must be at least 2. A negative rate or too
    // few points throw std::invalid_argument with a message for the user.
    OrderGenerator(std::uint64_t seed, int perHour, int pointCount);

    // Appends one minute's orders.
    void Draw(std::vector<Proposal>& minuteOrders);

    // A seed from 0 to 2147483647 from the system's entropy, so that an integer field shows it.
    static std::uint64_t FreshSeed();

    int PerHour() const { return perHour; }
    int PointCount() const { return pointCount; }

private:
    std::uint64_t next();
    int below(std::uint32_t bound); // uniform in 0..bound - 1
    int poissonPart();              // one Poisson draw of mean partMean

    std::uint64_t state;
    int perHour;
    int pointCount;
    // The minute's mean perHour / 60 is split into `parts` draws of mean partMean, at most 1 each,
    // so that no draw needs exp() of a large number; partStart is exp(-partMean).
    int parts = 0;
    double partMean = 0;
    double partStart = 1;
};
