#pragma once

#include "model/MinuteRows.h"
#include "model/MinuteStatistics.h"

#include <QList>
#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dispatchsim {

// A run's rows read by index, each row by value: the rows of a run (whose older blocks may be read
// back from a file, a block at a time, as a walk in time order reads them) or rows in memory.
class RowsView {
public:
    RowsView() = default;
    RowsView(std::span<const MinuteStatistics> rows) : inMemory(rows), count(rows.size()) {}
    RowsView(const std::vector<MinuteStatistics>& rows) : RowsView(std::span(rows)) {}
    RowsView(const MinuteRows& rows) : blocks(&rows), count(rows.size()) {}

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // 0 <= i < size().
    MinuteStatistics operator[](std::size_t i) const {
        return blocks != nullptr ? (*blocks)[i] : inMemory[i];
    }
    MinuteStatistics back() const { return (*this)[count - 1]; }
    // The first n rows (n <= size()).
    RowsView first(std::size_t n) const {
        RowsView view = *this;
        view.count = n;
        return view;
    }

private:
    std::span<const MinuteStatistics> inMemory;
    const MinuteRows* blocks = nullptr;
    std::size_t count = 0;
};

// A run's rows (a row a minute, row i being minute i) with the running sums that the figures
// over an hour and since the start need, so that each figure of a row costs the same however
// long the run.
struct ChartRows {
    RowsView rows;
    std::span<const std::int64_t> pickedUpTo; // pickedUpTo[i]: the pickups of rows 0 to i
    std::span<const std::int64_t> waitSumTo;  // waitSumTo[i]: their waits, summed

    // The row an hour before row i (row 0 within the first hour): a figure "in the last hour"
    // of row i is what happened after this row up to row i.
    static std::size_t HourBefore(std::size_t i) { return i >= 60 ? i - 60 : 0; }
};

// The running sums of `rows` kept from one redraw to the next: only the rows added since are
// summed.
class RunningSums {
public:
    // Sums every row not summed yet; starts again when `rows` is shorter than what was summed.
    ChartRows Over(RowsView rows);
    void Clear();

private:
    std::vector<std::int64_t> pickedUpTo;
    std::vector<std::int64_t> waitSumTo;
};

// One figure of row i, or nothing where that row has none (no mean waiting time in a minute in
// which no car reached its pickup point).
using RowValue = std::optional<double> (*)(const ChartRows& rows, std::size_t i);

// The points of one line of the chart over the rows (buckets >= 1), x being the simulated time in
// hours. While the rows fit twice into `buckets`, every row is a point. Beyond that the rows are
// cut into `buckets` runs of equal length (the last one shorter) and each run gives its lowest
// and its highest point, in time order, so that no peak or dip of a long run is lost and a
// redraw costs the same after a day as after a month. Replaces `points`; returns the highest
// value among them (0 when there is none).
double MinMaxPoints(const ChartRows& rows, int buckets, RowValue value, QList<QPointF>& points);

} // namespace dispatchsim
