#pragma once

#include "model/MinuteRows.h"
#include "model/MinuteStatistics.h"

#include <QList>
#include <QPointF>

#include <optional>
#include <span>

namespace dispatchsim {

// One figure of a minute's row, or nothing where that minute has none (no mean waiting time in a
// minute in which no car reached its pickup point).
using RowValue = std::optional<double> (*)(const MinuteStatistics& row);

// The points of one line of the chart over `rows` (buckets >= 1), x being the simulated time in
// hours. While the rows fit twice into `buckets`, every row is a point. Beyond that the rows are
// cut into `buckets` runs of equal length (the last one shorter) and each run gives its lowest
// and its highest point, in time order, so that no peak or dip of a long run is lost and a
// redraw costs the same after a day as after a month. Replaces `points`; returns the highest
// value among them (0 when there is none).
double MinMaxPoints(std::span<const MinuteStatistics> rows, int buckets, RowValue value,
                    QList<QPointF>& points);
// The same over the run's rows.
double MinMaxPoints(const MinuteRows& rows, int buckets, RowValue value, QList<QPointF>& points);

} // namespace dispatchsim
