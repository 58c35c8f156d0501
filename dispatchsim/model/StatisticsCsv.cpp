/*
 * Writes statistics rows as CSV through a CsvOutput that passes its text on to the sink. The
 * writer puts out the header when it is made, and Finish has to follow the last row.
 */
#include "model/StatisticsCsv.h"

#include "model/CsvOutput.h"

#include <cstdint>
#include <utility>

// out is given the member and not the parameter, which has been moved from by then.
StatisticsCsvWriter::StatisticsCsvWriter(std::function<void(std::string_view)> to)
    : sink(std::move(to)), out(sink) {
    out.Text("minute,cars_out,cars_in_garage,orders_done,orders_waiting,revenue,picked_up,"
             "mean_wait_min,max_wait_min");
    out.EndRow();
}

void StatisticsCsvWriter::Row(const MinuteStatistics& row) {
    for (const std::int64_t value :
         {row.minute, std::int64_t{row.carsOut}, std::int64_t{row.carsInGarage},
          std::int64_t{row.ordersDone}, std::int64_t{row.ordersWaiting}, row.revenue,
          std::int64_t{row.pickedUp}}) {
        out.Number(value);
        out.Comma();
    }
    if (row.pickedUp > 0) {
        out.Text(MeanWaitText(row.waitSum, row.pickedUp));
        out.Comma();
        out.Number(row.maxWait);
    } else {
        // The loop has left a comma already, so this one makes two empty fields.
        out.Comma();
    }
    out.EndRow();
}

void WriteStatisticsCsv(std::span<const MinuteStatistics> rows,
                        const std::function<void(std::string_view)>& sink) {
    StatisticsCsvWriter writer(sink);
    for (const MinuteStatistics& row : rows)
        writer.Row(row);
    writer.Finish();
}

std::string MeanWaitText(std::int64_t waitSum, std::int64_t pickedUp) {
    if (pickedUp <= 0) {
        return {};
    }
    // In whole numbers only, so that every library writes the same digits.
    std::int64_t whole = waitSum / pickedUp;
    const std::int64_t rest = waitSum % pickedUp;
    // Half up again: 5 / 3 leaves rest 2, and (400 + 3) / 6 = 67 gives 1.67.
    std::int64_t hundredths = (rest * 200 + pickedUp) / (std::int64_t{2} * pickedUp);
    // Rounding can fill the whole: 199 / 200 gives 100 hundredths, carried over to 1.00.
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    std::string text = std::to_string(whole);
    text += '.';
    text += static_cast<char>('0' + hundredths / 10);
    text += static_cast<char>('0' + hundredths % 10);
    return text;
}
