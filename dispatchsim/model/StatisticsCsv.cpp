#include "model/StatisticsCsv.h"

#include "model/CsvOutput.h"

#include <cstdint>

namespace {

// waitSum / pickedUp with two decimals, rounded half up, in whole numbers only.
void Mean(CsvOutput& out, std::int64_t sum, int count) {
    std::int64_t whole = sum / count;
    const std::int64_t rest = sum % count;
    std::int64_t hundredths = (rest * 200 + count) / (std::int64_t{2} * count);
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    out.Number(whole);
    const char decimals[] = {'.', static_cast<char>('0' + hundredths / 10),
                             static_cast<char>('0' + hundredths % 10)};
    out.Text(std::string_view(decimals, sizeof decimals));
}

} // namespace

void WriteStatisticsCsv(std::span<const MinuteStatistics> rows,
                        const std::function<void(std::string_view)>& sink) {
    CsvOutput out(sink);
    out.Text("minute,cars_out,cars_in_garage,orders_done,orders_waiting,revenue,picked_up,"
             "mean_wait_min,max_wait_min");
    out.EndRow();
    for (const MinuteStatistics& row : rows) {
        for (const std::int64_t value :
             {row.minute, std::int64_t{row.carsOut}, std::int64_t{row.carsInGarage},
              std::int64_t{row.ordersDone}, std::int64_t{row.ordersWaiting}, row.revenue,
              std::int64_t{row.pickedUp}}) {
            out.Number(value);
            out.Comma();
        }
        if (row.pickedUp > 0) {
            Mean(out, row.waitSum, row.pickedUp);
            out.Comma();
            out.Number(row.maxWait);
        } else {
            out.Comma();
        }
        out.EndRow();
    }
    out.Finish();
}
