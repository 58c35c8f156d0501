#include "model/StatisticsCsv.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace {

// Pieces of about this size go to the sink.
constexpr std::size_t kPiece = 64 * 1024;

void Append(std::string& out, std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// waitSum / pickedUp with two decimals, rounded half up, in whole numbers only.
void AppendMean(std::string& out, std::int64_t sum, int count) {
    std::int64_t whole = sum / count;
    const std::int64_t rest = sum % count;
    std::int64_t hundredths = (rest * 200 + count) / (std::int64_t{2} * count);
    if (hundredths == 100) {
        ++whole;
        hundredths = 0;
    }
    Append(out, whole);
    out += '.';
    out += static_cast<char>('0' + hundredths / 10);
    out += static_cast<char>('0' + hundredths % 10);
}

} // namespace

void WriteStatisticsCsv(std::span<const MinuteStatistics> rows,
                        const std::function<void(std::string_view)>& sink) {
    std::string out = "minute,cars_out,cars_in_garage,orders_done,orders_waiting,revenue,"
                      "picked_up,mean_wait_min,max_wait_min\r\n";
    out.reserve(kPiece + 256);
    for (const MinuteStatistics& row : rows) {
        for (const std::int64_t value :
             {row.minute, std::int64_t{row.carsOut}, std::int64_t{row.carsInGarage},
              std::int64_t{row.ordersDone}, std::int64_t{row.ordersWaiting}, row.revenue,
              std::int64_t{row.pickedUp}}) {
            Append(out, value);
            out += ',';
        }
        if (row.pickedUp > 0) {
            AppendMean(out, row.waitSum, row.pickedUp);
            out += ',';
            Append(out, row.maxWait);
        } else {
            out += ',';
        }
        out += "\r\n";
        if (out.size() >= kPiece) {
            sink(out);
            out.clear();
        }
    }
    if (!out.empty())
        sink(out);
}
