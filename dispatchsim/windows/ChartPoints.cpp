/*
 * Turns per-minute rows into chart points and thins long runs so that peaks and dips survive.
 * RunningSums extends its cumulative totals by the new rows and hands them out as spans beside the
 * rows; MinMaxPoints then asks the given function for a value by row index. The spans view
 * RunningSums' own storage, so they must not be used after a later Over or Clear has changed it.
 */
#include "windows/ChartPoints.h"

#include <algorithm>
#include <cstddef>

namespace dispatchsim {

namespace {

// The x axis is in hours: minute 90 lands at 1.5.
QPointF PointOf(const MinuteStatistics& row, double value) {
    return {static_cast<double>(row.minute) / 60.0, value};
}

} // namespace

ChartRows RunningSums::Over(RowsView rows) {
    // Fewer rows than sums means another set of rows, so the sums start over. An equal or larger
    // number is taken as a continuation, so switching to other rows of that length needs Clear
    // first.
    if (rows.size() < pickedUpTo.size()) {
        Clear();
    }
    for (std::size_t i = pickedUpTo.size(); i < rows.size(); ++i) {
        // Pick-ups of 2, 0 and 3 give the sums 2, 2 and 5.
        pickedUpTo.push_back((i == 0 ? 0 : pickedUpTo[i - 1]) + rows[i].pickedUp);
        waitSumTo.push_back((i == 0 ? 0 : waitSumTo[i - 1]) + rows[i].waitSum);
    }
    return {rows, std::span<const std::int64_t>(pickedUpTo).first(rows.size()),
            std::span<const std::int64_t>(waitSumTo).first(rows.size())};
}

void RunningSums::Clear() {
    pickedUpTo.clear();
    waitSumTo.clear();
}

double MinMaxPoints(const ChartRows& chartRows, int buckets, RowValue value,
                    QList<QPointF>& points) {
    const RowsView& rows = chartRows.rows;
    points.clear();
    // Starting at 0 makes this the result when there are no values or only negative ones.
    double highest = 0;
    const std::size_t wanted = static_cast<std::size_t>(std::max(buckets, 1));
    if (rows.size() <= 2 * wanted) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (const std::optional<double> v = value(chartRows, i)) {
                points.append(PointOf(rows[i], *v));
                highest = std::max(highest, *v);
            }
        }
        return highest;
    }
    // Rounded up so that there are never more buckets than wanted: 1000 rows for 300 buckets give
    // 4 rows each, hence 250 buckets.
    const std::size_t perBucket = (rows.size() + wanted - 1) / wanted;
    points.reserve(static_cast<qsizetype>(2 * wanted));
    for (std::size_t start = 0; start < rows.size(); start += perBucket) {
        const std::size_t end = std::min(rows.size(), start + perBucket);
        // `end` marks that no value was found yet, as it lies outside the bucket.
        std::size_t low = end;
        std::size_t high = end;
        double lowValue = 0;
        double highValue = 0;
        for (std::size_t i = start; i < end; ++i) {
            const std::optional<double> v = value(chartRows, i);
            if (!v) {
                continue;
            }
            if (low == end || *v < lowValue) {
                low = i;
                lowValue = *v;
            }
            if (high == end || *v > highValue) {
                high = i;
                highValue = *v;
            }
        }
        if (low == end) {
            continue;
        }
        // The two extremes are added in row order, so x never runs backwards. When all values in
        // the bucket are equal, both indexes name its first row with a value and one point is
        // enough.
        const auto [first, second] = std::minmax(low, high);
        points.append(PointOf(rows[first], first == low ? lowValue : highValue));
        if (second != first) {
            points.append(PointOf(rows[second], second == low ? lowValue : highValue));
        }
        highest = std::max(highest, highValue);
    }
    return highest;
}

} // namespace dispatchsim
