#include "windows/ChartPoints.h"

#include <algorithm>
#include <cstddef>

namespace dispatchsim {

namespace {

QPointF PointOf(const MinuteStatistics& row, double value) {
    return {static_cast<double>(row.minute) / 60.0, value};
}

// Over a span or the run's rows (whose older blocks may be read back from a file), each row read
// once in order.
template <class Rows>
double MinMaxPointsOf(const Rows& rows, int buckets, RowValue value, QList<QPointF>& points) {
    points.clear();
    double highest = 0;
    const std::size_t wanted = static_cast<std::size_t>(std::max(buckets, 1));
    if (rows.size() <= 2 * wanted) {
        for (const MinuteStatistics& row : rows) {
            if (const std::optional<double> v = value(row)) {
                points.append(PointOf(row, *v));
                highest = std::max(highest, *v);
            }
        }
        return highest;
    }
    const std::size_t perBucket = (rows.size() + wanted - 1) / wanted;
    points.reserve(static_cast<qsizetype>(2 * wanted));
    for (std::size_t start = 0; start < rows.size(); start += perBucket) {
        const std::size_t end = std::min(rows.size(), start + perBucket);
        std::size_t low = end;
        std::size_t high = end;
        double lowValue = 0;
        double highValue = 0;
        for (std::size_t i = start; i < end; ++i) {
            const std::optional<double> v = value(rows[i]);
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
        const auto [first, second] = std::minmax(low, high);
        points.append(PointOf(rows[first], first == low ? lowValue : highValue));
        if (second != first) {
            points.append(PointOf(rows[second], second == low ? lowValue : highValue));
        }
        highest = std::max(highest, highValue);
    }
    return highest;
}

} // namespace

double MinMaxPoints(std::span<const MinuteStatistics> rows, int buckets, RowValue value,
                    QList<QPointF>& points) {
    return MinMaxPointsOf(rows, buckets, value, points);
}

double MinMaxPoints(const MinuteRows& rows, int buckets, RowValue value, QList<QPointF>& points) {
    return MinMaxPointsOf(rows, buckets, value, points);
}

} // namespace dispatchsim
