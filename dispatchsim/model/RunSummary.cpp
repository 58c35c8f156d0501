/*
 * Carries out one whole run and turns its end state into figures, a CSV line and a text in words.
 * The constructor builds the run, SetOrders hands over its orders, and Run ticks it minute by
 * minute while rows, log lines and progress go to the caller's streams. SummarizeRun then reads
 * the record's last row and wait histogram into a RunFigures, from which both text forms are made.
 * SetOrders has to come before Run, because the orders of minute 0 are confirmed before the first
 * tick.
 */
#include "model/RunSummary.h"

#include "model/FleetRun.h"
#include "model/OrderGenerator.h"
#include "model/Simulation.h"
#include "model/StatisticsCsv.h"

#include <cstdio>
#include <utility>

namespace {

__extension__ using Wide = __int128; // a product of two int64 values

// numerator / denominator with `decimals` decimals, rounded half away from zero, in whole
// numbers only, so that every library writes the same digits. denominator > 0.
std::string Decimal(Wide numerator, Wide denominator, int decimals) {
    Wide scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    // Adding one denominator before dividing by two of them adds a half, so the cut of the
    // whole-number division rounds. 2 / 3 with 4 decimals: (2 * 10000 * 2 + 3) / 6 = 6667, which
    // is written 0.6667.
    const Wide scaled = (magnitude * scale * 2 + denominator) / (denominator * 2);
    const Wide whole = scaled / scale;
    Wide part = scaled % scale;
    std::string digits;
    // The test for empty digits makes the loop run once for 0, so a fraction below one still gets
    // its leading 0.
    for (Wide w = whole; w > 0 || digits.empty(); w /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(w % 10)));
    // The sign depends on the rounded value: -1 / 1000 with 2 decimals rounds to 0 and is written
    // 0.00, without a minus.
    std::string text = negative && scaled != 0 ? "-" + digits : digits;
    if (decimals > 0) {
        // Filled from the right over zeros, so that zeros at the front of the fraction stay: 1 /
        // 20 with 4 decimals leaves part = 500, written 0500.
        std::string fraction(static_cast<std::size_t>(decimals), '0');
        for (int i = decimals - 1; i >= 0; --i, part /= 10)
            fraction[static_cast<std::size_t>(i)] =
                static_cast<char>('0' + static_cast<int>(part % 10));
        text += '.';
        text += fraction;
    }
    return text;
}

// A text field as CSV writes it: in quotes, its quotes doubled, when it would not read back.
std::string CsvField(const std::string& text) {
    // Spaces inside a text need no quotes; only one at either end does.
    const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                        (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted)
        return text;
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    field += '"';
    return field;
}

// None becomes an empty field, which keeps it apart from a measured 0.
std::string Optional(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

} // namespace

// The :: is needed: inside the class the plain name finds this member, which takes no arguments.
std::string RunFigures::MeanWaitText() const {
    return ::MeanWaitText(waitSum, pickedUp);
}

// The test keeps Decimal's rule that the denominator is above zero; a run of 0 minutes has 0 car
// minutes.
std::string RunFigures::CarsOutShareText() const {
    return carMinutes > 0 ? Decimal(carMinutesOut, carMinutes, 4) : std::string();
}

std::string RunFigures::CarsOutPercentText() const {
    // Widened before the multiplication, so that the product cannot overflow 64 bits. It starts
    // from the counts and not from the rounded share, so nothing is rounded twice.
    return carMinutes > 0 ? Decimal(Wide{carMinutesOut} * 100, carMinutes, 2) : std::string();
}

std::string RunFigures::RevenuePerHourText() const {
    // 1000 earned in 90 minutes gives 60000 / 90, written 666.67.
    return minutes > 0 ? Decimal(Wide{revenue} * 60, minutes, 2) : std::string();
}

std::string SummaryText(const RunFigures& f, bool withOrdersFile) {
    const auto n = [](std::int64_t value) { return std::to_string(value); };
    std::string text = "Замовлень прийнято: " + n(f.accepted) + ", виконано: " + n(f.done) +
                       ", у черзі: " + n(f.waiting) + ".\n";
    text += "Замовлень забрано (авто прибуло на місце): " + n(f.pickedUp) + ".\n";
    text +=
        "Прийнято в останню хвилину після її рядка статистики: " + n(f.confirmedAfterEnd) + ".\n";
    if (withOrdersFile)
        text += "Замовлень з файлу після кінця прогону: " + n(f.beyondEnd) + ".\n";
    text += "Сума виручки: " + n(f.revenue) + " грн.\n";
    if (f.minutes > 0)
        text += "Виручка за годину: " + f.RevenuePerHourText() + " грн.\n";
    // pickedUp is the histogram's count, and its percentiles and maximum are none just when that
    // count is 0. This test therefore covers the three dereferences below; figures filled in by
    // hand must keep the same rule.
    if (f.pickedUp > 0) {
        text += "Очікування авто: у середньому " + f.MeanWaitText() + " хв, найдовше " +
                n(*f.maxWait) + " хв.\n";
        text += "Очікування авто: медіана " + n(*f.medianWait) + " хв, 95-й процентиль " +
                n(*f.p95Wait) + " хв.\n";
    } else {
        text += "Очікування авто: жодного замовлення ще не забрано.\n";
    }
    if (f.carMinutes > 0)
        text += "Авто поза гаражем: " + f.CarsOutPercentText() + " % авто-хвилин.\n";
    return text;
}

RunFigures SummarizeRun(const FleetRun& run, std::int64_t beyondEnd) {
    const RunRecord& record = run.Record();
    const MinuteStatistics& last = record.LastRow();
    const WaitHistogram& waits = record.Waits();
    RunFigures figures;
    figures.minutes = last.minute;
    figures.done = last.ordersDone;
    figures.waiting = last.ordersWaiting;
    // Both parts come from the last row, so orders confirmed after that row are not in the sum.
    // The next line finds them as the difference from the record's own count.
    figures.accepted = figures.done + figures.waiting;
    figures.confirmedAfterEnd = record.OrderCount() - figures.accepted;
    figures.beyondEnd = beyondEnd;
    figures.pickedUp = waits.Count();
    figures.waitSum = waits.Sum();
    figures.medianWait = waits.Percentile(50);
    figures.p95Wait = waits.Percentile(95);
    figures.maxWait = waits.Max();
    figures.carMinutesOut = record.CarMinutesOut();
    // The cars out and those in the garage make up the fleet, here multiplied by the minutes run:
    // 20 cars over 1440 minutes give 28800. The braces make the sum 64 bits wide before the
    // multiplication.
    figures.carMinutes = std::int64_t{last.carsOut + last.carsInGarage} * last.minute;
    figures.revenue = last.revenue;
    return figures;
}

// The columns stand in the order of the fields array in SummaryLine; a column added, moved or
// removed here needs the same change there.
std::string SummaryHeader() {
    return "cars,fee,points,minutes,orders,done,waiting,revenue,mean_wait_min,max_wait_min,"
           "city,city_file,orders_per_hour,seed,orders_file,picked_up,median_wait_min,"
           "p95_wait_min,cars_out_share,revenue_per_hour,confirmed_after_end,orders_beyond_end,"
           "wall_s\n";
}

std::string SummaryLine(const RunSettings& settings, const RunFigures& figures,
                        double wallSeconds) {
    char wall[64];
    std::snprintf(wall, sizeof wall, "%.3f", wallSeconds);
    // One entry for each column of SummaryHeader, in its order. A value that does not apply stays
    // as an empty field, so the later columns keep their places; the seed is written only together
    // with a rate of automatic orders.
    const std::string fields[] = {
        std::to_string(settings.cars),
        std::to_string(settings.fee),
        std::to_string(settings.points),
        std::to_string(figures.minutes),
        std::to_string(figures.accepted),
        std::to_string(figures.done),
        std::to_string(figures.waiting),
        std::to_string(figures.revenue),
        figures.MeanWaitText(),
        Optional(figures.maxWait),
        CsvField(settings.cityName),
        CsvField(settings.cityFile),
        settings.ordersPerHour ? std::to_string(*settings.ordersPerHour) : std::string(),
        settings.ordersPerHour && settings.seed ? std::to_string(*settings.seed) : std::string(),
        CsvField(settings.ordersFile),
        std::to_string(figures.pickedUp),
        Optional(figures.medianWait),
        Optional(figures.p95Wait),
        figures.CarsOutShareText(),
        figures.RevenuePerHourText(),
        std::to_string(figures.confirmedAfterEnd),
        std::to_string(figures.beyondEnd),
        wall,
    };
    std::string line;
    for (const std::string& field : fields) {
        // Comparing addresses tells the first field from the others even while the line is still
        // empty.
        if (!line.empty() || &field != &fields[0])
            line += ',';
        line += field;
    }
    line += '\n';
    return line;
}

// The simulation holds a reference to the run, so the run is declared first and destroyed last.
// The simulation is optional because it is created only after the build.
struct WholeRun::State {
    FleetRun run;
    std::optional<Simulation> simulation;
};

WholeRun::WholeRun(const CellColumns& cells, const RunSettings& runSettings)
    : settings(runSettings), state(std::make_unique<State>()) {
    // Set before the build, since the build already makes a statistics row.
    state->run.Record().SetKeeping(false, false);
    state->run.reset();
    state->run.build(settings.cars, settings.points, settings.fee, cells);
    state->simulation.emplace(state->run);
}

// Defined here because the unique_ptr can delete a State only where that type is complete.
WholeRun::~WholeRun() = default;

void WholeRun::SetOrders(std::vector<PlacedOrder> schedule) {
    // The generator is made first: if its constructor throws, the schedule has not been handed
    // over.
    if (settings.ordersPerHour)
        state->simulation->SetGenerator(
            OrderGenerator(settings.seed.value_or(0), *settings.ordersPerHour, settings.points));
    state->simulation->SetSchedule(std::move(schedule));
}

bool WholeRun::SetLogCoding(FleetRun::LogCode code) {
    return state->run.setLogCoding(std::move(code));
}

RunFigures WholeRun::Run(const RunStreams& streams) {
    FleetRun& run = state->run;
    Simulation& simulation = *state->simulation;
    // Attached before the first ConfirmDue, so that the orders of minute 0 reach the order stream
    // too.
    run.Record().SetStreams(streams.minute, streams.order);
    // A run whose log nobody reads puts no line's text together; all else is the same.
    run.setLogKept(static_cast<bool>(streams.log));
    if (streams.minute)
        streams.minute(run.Record().LastRow()); // row 0, made by the build
    TickReport report;
    simulation.ConfirmDue(report.log);
    // The end is tested between the log and the tick, so the log gets one block more than there
    // are ticks. With settings.minutes = 2 it gets minutes 0, 1 and 2, while progress gets 1 and
    // 2.
    for (std::int64_t minute = 0;; ++minute) {
        if (streams.log)
            streams.log(report.log);
        if (minute == settings.minutes)
            break;
        simulation.Advance(report); // its tick writes over the lines, keeping their block
        if (streams.progress)
            streams.progress(minute + 1);
    }
    // The record lives on after this call, so it must not keep functions that may refer to the
    // caller's locals.
    run.Record().SetStreams({}, {});
    return SummarizeRun(run, simulation.UnplacedCount());
}

RunFigures RunWhole(const CellColumns& cells, const RunSettings& settings,
                    std::vector<PlacedOrder> schedule, const RunStreams& streams) {
    WholeRun run(cells, settings);
    run.SetOrders(std::move(schedule));
    return run.Run(streams);
}
