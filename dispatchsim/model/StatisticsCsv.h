#pragma once

#include "model/CsvOutput.h"
#include "model/MinuteStatistics.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The run's statistics, a row a minute, as CSV (RFC 4180, UTF-8, lines ended by CR LF), handed
// to `sink` in pieces. The header is
// minute,cars_out,cars_in_garage,orders_done,orders_waiting,revenue,picked_up,mean_wait_min,max_wait_min
// The mean waiting time has two decimals, rounded half up; mean and max are empty in a minute
// in which no car reached its pickup point.
void WriteStatisticsCsv(std::span<const MinuteStatistics> rows,
                        const std::function<void(std::string_view)>& sink);

// The same file a row at a time, as a run goes: the header at once, each row as it comes, what
// is left at Finish(). `sink` takes pieces of about 64 kB.
class StatisticsCsvWriter {
public:
    explicit StatisticsCsvWriter(std::function<void(std::string_view)> sink);
    StatisticsCsvWriter(const StatisticsCsvWriter&) = delete;
    StatisticsCsvWriter& operator=(const StatisticsCsvWriter&) = delete;

    void Row(const MinuteStatistics& row);
    void Finish() { out.Finish(); }

private:
    std::function<void(std::string_view)> sink;
    CsvOutput out; // writes to `sink`, declared before it
};

// waitSum / pickedUp with two decimals, rounded half up ("2.50"), as the file writes a mean
// waiting time; empty when pickedUp is 0.
std::string MeanWaitText(std::int64_t waitSum, std::int64_t pickedUp);
