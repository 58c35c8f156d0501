#include "model/FleetRun.h"

#include "model/RunBuildError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kFree = 0;
constexpr int kToPickup = 1;
constexpr int kToDestination = 2;
// Distances lie below this; NearestAvto never chooses it.
constexpr int kUnreachable = 9999;

std::string TwoDigits(int value) {
    std::string text(value < 10 ? 1 : 0, '0');
    return text += std::to_string(value);
}

// A location as the grid's headers show it: "База" for the base, the point's number otherwise.
std::string FromLocation(int location) {
    return location == 0 ? "з бази" : "з пункту " + std::to_string(location);
}
std::string ToLocation(int location) {
    return location == 0 ? "до бази" : "до пункту " + std::to_string(location);
}

// The cell of the trip from location x to location y: column x + 1, row y + 1.
[[noreturn]] void RefuseCell(int x, int y, const std::string& what) {
    throw RunBuildError("Відстань " + FromLocation(x) + " " + ToLocation(y) + what, x + 1, y + 1);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A cell's text as a whole number: spaces or tabs around an optional sign and decimal digits.
[[gnu::noinline]] int SpelledValue(std::string_view text, int x, int y) {
    std::string_view digits = text;
    while (!digits.empty() && IsBlank(digits.front()))
        digits.remove_prefix(1);
    while (!digits.empty() && IsBlank(digits.back()))
        digits.remove_suffix(1);
    // from_chars takes a leading minus but no plus.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
        digits.remove_prefix(1);

    int value = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (error == std::errc::result_out_of_range && stop == end)
        RefuseCell(x, y,
                   ": число \"" + std::string(text) + "\" виходить за межі від " +
                       std::to_string(std::numeric_limits<int>::min()) + " до " +
                       std::to_string(std::numeric_limits<int>::max()) + ".");
    if (error != std::errc{} || stop != end)
        RefuseCell(x, y, ": \"" + std::string(text) + "\" не є цілим числом.");
    return value;
}

// Most cells hold one or two plain digits, the random fill's 5 to 14 km in a mix that no branch
// predicts, so those are read without a branch on their length; anything else takes the
// spelled-out way.
int CellValue(std::string_view text, int x, int y) {
    const std::size_t size = text.size();
    if (size - 1 > 1) // not 1 or 2 characters
        return SpelledValue(text, x, y);
    const auto first = static_cast<unsigned>(text.front() - '0');
    const auto last = static_cast<unsigned>(text.back() - '0');
    if (std::max(first, last) > 9)
        return SpelledValue(text, x, y);
    const unsigned two = size == 2 ? 1 : 0;
    return static_cast<int>(first * (1 + 9 * two) + last * two);
}

// Every leg must last at least a minute, and every location must be choosable by NearestAvto.
void CheckDistance(int value, int x, int y) {
    const int lowest = x == y ? 0 : 1;
    if (value < lowest || value >= kUnreachable) [[unlikely]]
        RefuseCell(x, y,
                   " має бути від " + std::to_string(lowest) + " до " +
                       std::to_string(kUnreachable - 1) + " км, а вказано " +
                       std::to_string(value) + ".");
}

// The common column: every cell one or two plain digits and a valid distance, the random fill's
// 5 to 14 km in a mix that no branch predicts. Reads it without a branch per cell and tells
// whether it was one; if not, the caller reads the column again cell by cell.
bool ReadPlainColumn(std::span<const std::string_view> column, int x, int* into) {
    bool plain = true;
    for (std::size_t y = 0; y < column.size(); ++y) {
        const std::string_view text = column[y];
        const std::size_t size = text.size();
        const char* const first = size != 0 ? text.data() : "0";
        const char* const last = size != 0 ? text.data() + size - 1 : first;
        const auto high = static_cast<unsigned>(*first - '0');
        const auto low = static_cast<unsigned>(*last - '0');
        const unsigned two = size == 2 ? 1 : 0;
        const unsigned value = high * (1 + 9 * two) + low * two;
        const bool samePoint = y == static_cast<std::size_t>(x);
        plain &= (size - 1 <= 1) & (high <= 9) & (low <= 9) & (value != 0 || samePoint);
        into[y] = static_cast<int>(value);
    }
    return plain;
}

// The one-cell-at-a-time grid, read a column at a time.
class CellTextColumns final : public CellColumns {
public:
    explicit CellTextColumns(const FleetRun::CellText& cellText) : cellText(cellText) {}

    void ReadColumn(int column, int firstRow, std::span<std::string_view> views) const override {
        texts.resize(views.size());
        for (std::size_t k = 0; k < views.size(); ++k) {
            texts[k] = cellText(column, firstRow + static_cast<int>(k));
            views[k] = texts[k];
        }
    }

private:
    const FleetRun::CellText& cellText;
    mutable std::vector<std::string> texts;
};

ConfirmOutcome Refusal(std::string message) {
    ConfirmOutcome outcome;
    outcome.refusal = std::move(message);
    return outcome;
}

int ClampedMinutes(std::int64_t minutes) {
    return static_cast<int>(std::clamp<std::int64_t>(minutes, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

} // namespace

void FleetRun::FreeCars::reset(int count) {
    const auto cars = static_cast<std::size_t>(count);
    words.assign((cars + 63) / 64, ~std::uint64_t{0});
    if (cars % 64 != 0)
        words.back() = (std::uint64_t{1} << (cars % 64)) - 1;
    firstWord = 0;
    free = count;
}

void FleetRun::FreeCars::add(int car) {
    const auto word = static_cast<std::size_t>(car) / 64;
    words[word] |= std::uint64_t{1} << (static_cast<unsigned>(car) % 64);
    firstWord = std::min(firstWord, word);
    ++free;
}

void FleetRun::FreeCars::remove(int car) {
    words[static_cast<std::size_t>(car) / 64] &=
        ~(std::uint64_t{1} << (static_cast<unsigned>(car) % 64));
    --free;
}

int FleetRun::FreeCars::lowest() const {
    if (free == 0)
        return -1;
    while (words[firstWord] == 0)
        ++firstWord;
    return static_cast<int>(firstWord * 64) + std::countr_zero(words[firstWord]);
}

void FleetRun::LegCalendar::clear() {
    for (std::vector<LegKey>& slot : wheel)
        slot.clear();
    later = {};
}

void FleetRun::LegCalendar::add(std::int64_t minute, LegKey key, std::int64_t now) {
    if (minute - now < static_cast<std::int64_t>(kWheelMinutes))
        wheel[static_cast<std::size_t>(minute) % kWheelMinutes].push_back(key);
    else
        later.emplace(minute, key);
}

void FleetRun::LegCalendar::takeDue(std::int64_t now, std::vector<LegKey>& due) {
    // A slot holds only the minute it is taken at: a leg is put into it less than a turn of the
    // wheel before it ends.
    std::vector<LegKey>& slot = wheel[static_cast<std::size_t>(now) % kWheelMinutes];
    due.swap(slot);
    slot.clear();
    while (!later.empty() && later.top().first == now) {
        due.push_back(later.top().second);
        later.pop();
    }
    SortByNumber(due, scratch);
}

void FleetRun::LegCalendar::SortByNumber(std::vector<LegKey>& keys, std::vector<LegKey>& scratch) {
    if (keys.size() < 64) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    // The numbers of the orders being served lie close together: a radix sort on their offset
    // from the lowest, 11 bits a pass, beats comparisons whose branches no one can predict.
    const auto [lowest, highest] = std::minmax_element(keys.begin(), keys.end());
    const LegKey base = *lowest >> 32;
    const LegKey range = (*highest >> 32) - base;
    constexpr unsigned kBits = 11;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    scratch.resize(keys.size());
    std::vector<LegKey>* from = &keys;
    std::vector<LegKey>* to = &scratch;
    for (unsigned shift = 0; shift == 0 || (range >> shift) != 0; shift += kBits) {
        std::array<std::size_t, kBuckets + 1> starts{};
        const auto bucket = [base, shift](LegKey key) {
            return static_cast<std::size_t>((((key >> 32) - base) >> shift) & (kBuckets - 1));
        };
        for (const LegKey key : *from)
            ++starts[bucket(key) + 1];
        for (std::size_t b = 1; b <= kBuckets; ++b)
            starts[b] += starts[b - 1];
        for (const LegKey key : *from)
            (*to)[starts[bucket(key)]++] = key;
        std::swap(from, to);
    }
    if (from != &keys)
        keys.swap(*from);
}

FleetRun::FleetRun() : timeSource(SystemClock()) {}

void FleetRun::setTimeSource(TimeSource source) {
    timeSource = std::move(source);
}

void FleetRun::reset() {
    WorkMinute = 0;
    WorkHour = 0;
    SumMoney = 0;
    LastZ = 0;
    DoneZ = 0;
}

void FleetRun::discard() {
    if (Disp) {
        spareTable = std::move(*Disp).ReleaseDist();
        Disp.reset();
    }
    Avtos.clear();
    carLegs.clear();
    calendar.clear();
    freeCars.reset(0);
    minutesRun = 0;
    carsShownAt = 0;
    record.Clear();
}

void FleetRun::build(int carCount, int pointCount, int fee, const CellText& cellText) {
    build(carCount, pointCount, fee, CellTextColumns(cellText));
}

void FleetRun::build(int carCount, int pointCount, int fee, const CellColumns& cells) {
    discard();
    if (pointCount < 1)
        throw RunBuildError("Кількість пунктів призначення має бути не менше 1, а вказано " +
                            std::to_string(pointCount) + ".");
    if (carCount < 1)
        throw RunBuildError("Кількість авто має бути не менше 1, а вказано " +
                            std::to_string(carCount) + ".");

    // Column x + 1 of the grid holds the trips from location x, which is how the dispatcher
    // keeps them: each column is parsed where the grid keeps it, straight into its place.
    const std::size_t side = static_cast<std::size_t>(pointCount) + 1;
    // Appended a column at a time, so that a table that has to grow is written once, not
    // zeroed first.
    spareTable.clear();
    spareTable.reserve(side * side);
    std::vector<std::string_view> column(side);
    std::vector<int> values(side);
    for (int x = 0; x <= pointCount; ++x) {
        cells.ReadColumn(x + 1, 1, column);
        if (!ReadPlainColumn(column, x, values.data())) {
            for (int y = 0; y <= pointCount; ++y) {
                const int value = CellValue(column[static_cast<std::size_t>(y)], x, y);
                CheckDistance(value, x, y);
                values[static_cast<std::size_t>(y)] = value;
            }
        }
        spareTable.insert(spareTable.end(), values.begin(), values.end());
    }

    Dispatcher disp(carCount, pointCount, std::move(spareTable), fee);
    spareTable.clear();
    Avtos.resize(static_cast<std::size_t>(carCount));
    for (int i = 0; i < carCount; ++i)
        Avtos[static_cast<std::size_t>(i)].SetAvtoIndex(i);
    carLegs.assign(static_cast<std::size_t>(carCount), CarLeg{});
    freeCars.reset(carCount);
    Disp.emplace(std::move(disp));
    record.Start(standing());
}

std::optional<Proposal> FleetRun::propose() {
    if (!Disp)
        return std::nullopt;
    const int n = Disp->GetCountPoint();
    return DrawSeededFromClock(timeSource, [n](RandSequence& random) {
        Proposal proposal;
        proposal.A = random.Next() % n + 1;
        proposal.B = random.Next() % n + 1;
        return proposal;
    });
}

ConfirmOutcome FleetRun::confirm(int A, int B, std::string_view hourCaption,
                                 std::string_view minuteCaption) {
    if (A == B)
        return Refusal("Пункти повинні бути різні");
    if (!Disp)
        return Refusal("Робота автопарку не розпочата.");
    const int n = Disp->GetCountPoint();
    if (A < 0 || A > n || B < 0 || B > n)
        return Refusal("Номер пункту має бути від 0 до " + std::to_string(n));
    if (LastZ == std::numeric_limits<int>::max())
        return Refusal("Вичерпано номери замовлень цього запуску.");

    std::string line = std::string(hourCaption) + ":" + std::string(minuteCaption) +
                       " : Прийнято замовлення з пункту " + std::to_string(A) + " в пункт " +
                       std::to_string(B) + ". ";
    int k = freeCars.lowest();
    if (k != -1) {
        line += "Замовлення взяло авто під номером: " + std::to_string(k + 1) + ". ";
    } else {
        k = Disp->NearestAvto(A);
        if (k == -1)
            return Refusal("Усі авто зайняті, і жодне з них не може взяти замовлення з пункту " +
                           std::to_string(A) + ".");
        line += " Замовлення візьме авто під номером: " + std::to_string(k + 1) +
                " як тіки виконає своє попереднє замовлення";
    }

    ++LastZ;
    Disp->AddOrder(A, B, k, LastZ);
    record.Placed(LastZ, A, B, minutesRun);
    Avto& car = Avtos[static_cast<std::size_t>(k)];
    car.PushZ(LastZ, Disp->GetDist(A, B));
    if (car.GetState() == kFree) {
        car.SetState(kToPickup);
        freeCars.remove(k);
        startLeg(k, LastZ, Disp->GetDist(A, B),
                 LegMinutes(Disp->GetDist(0, A), car.GetVelocity(), 1), false);
    }

    ConfirmOutcome outcome;
    outcome.accepted = true;
    outcome.logLine = std::move(line);
    outcome.car = k;
    return outcome;
}

void FleetRun::prefetchCar(LegKey key) const {
    const auto k = static_cast<std::size_t>(key & 0xFFFF'FFFF);
    // A car record spans two cache lines; the tick reads both.
    const char* const car = reinterpret_cast<const char*>(&Avtos[k]);
    __builtin_prefetch(car);
    __builtin_prefetch(car + sizeof(Avto) - 1);
    __builtin_prefetch(&carLegs[k]);
    Disp->PrefetchNumberIndex(static_cast<int>(key >> 32));
}

void FleetRun::prefetchOrders(LegKey key) const {
    const auto k = static_cast<std::size_t>(key & 0xFFFF'FFFF);
    Avtos[k].PrefetchQueue();
    Disp->PrefetchOrderNumber(static_cast<int>(key >> 32), static_cast<int>(k));
}

void FleetRun::startLeg(int k, int number, int km, int minutes, bool countedNow) {
    const std::int64_t end = minutesRun + minutes - (countedNow ? 1 : 0);
    carLegs[static_cast<std::size_t>(k)] = CarLeg{end, number, km};
    Avtos[static_cast<std::size_t>(k)].SetTimeLeft(ClampedMinutes(end - minutesRun));
    if (end == minutesRun && countedNow)
        endingNow.push(KeyOf(number, k));
    else if (end > minutesRun)
        calendar.add(end, KeyOf(number, k), minutesRun);
    // A leg that ran out before this minute can never end: its TimeLeft only falls.
}

void FleetRun::handleLegEnd(LegKey key, const std::string& stamp, TickReport& report,
                            std::size_t& lines) {
    const auto k = static_cast<int>(key & 0xFFFF'FFFF);
    Avto& car = Avtos[static_cast<std::size_t>(k)];
    const CarLeg leg = carLegs[static_cast<std::size_t>(k)];
    std::string_view said;
    if (car.GetState() == kToPickup) {
        car.SetState(kToDestination);
        startLeg(k, leg.number, leg.km, LegMinutes(leg.km, car.GetVelocity()), false);
        said = " прибуло на місце призначення.";
        record.PickedUp(leg.number, minutesRun);
    } else if (car.GetState() == kToDestination) {
        Disp->FinishOrderNumber(leg.number);
        SumMoney = BookRevenue(SumMoney, leg.km, Disp->GetMoney());
        car.PopZ();
        if (car.GetCountZ() != 0) {
            car.SetState(kToPickup);
            said = " виконало замовлення і поїхало на нове.";
            // The new head stands later in the list, so this pass counts its first minute.
            const int km = car.HeadKm();
            startLeg(k, car.Head(), km, LegMinutes(km, car.GetVelocity()), true);
        } else {
            car.SetState(kFree);
            car.SetTimeLeft(0);
            freeCars.add(k);
            said = " виконало замовлення і повернулось на базу.";
        }
        ++DoneZ;
    }

    // The report's earlier lines are written over, so that their storage serves again.
    if (lines == report.log.size())
        report.log.emplace_back();
    constexpr std::size_t kLineAhead = 8;
    if (lines + kLineAhead < report.log.size()) {
        const char* const later = report.log[lines + kLineAhead].data();
        __builtin_prefetch(later, 1);
        __builtin_prefetch(later + 64, 1);
        __builtin_prefetch(later + 128, 1);
    }
    // The car's number is spelled in place, and the line written in one copy.
    std::array<char, 16> digits{};
    const auto spelled = std::to_chars(digits.data(), digits.data() + digits.size(), k + 1);
    const auto digitCount = static_cast<std::size_t>(spelled.ptr - digits.data());
    std::string& line = report.log[lines++];
    line.resize(stamp.size() + digitCount + said.size());
    char* out = line.data();
    out = std::copy(stamp.begin(), stamp.end(), out);
    out = std::copy(digits.data(), spelled.ptr, out);
    std::copy(said.begin(), said.end(), out);
}

TickReport FleetRun::tick() {
    TickReport report;
    tick(report);
    return report;
}

void FleetRun::tick(TickReport& report) {
    ++WorkMinute;
    if (WorkMinute == 60) {
        // The clock stops rather than overflow: some four thousand years of real time.
        if (WorkHour == std::numeric_limits<int>::max()) {
            WorkMinute = 59;
        } else {
            ++WorkHour;
            WorkMinute = 0;
        }
    }
    report.LbM = TwoDigits(WorkMinute) + "хв.";
    report.LbH = TwoDigits(WorkHour) + "г.";
    std::size_t lines = 0;
    const std::string stamp = report.LbH + ":" + report.LbM + " : Авто №";

    if (Disp) {
        Dispatcher& disp = *Disp;
        ++minutesRun;
        // Every busy car counts this minute down; only those whose leg ends now need anything
        // done, and they are handled in list order. A completion may start a leg that this
        // same pass ends at once, at its order's later place: it waits in endingNow until then.
        calendar.takeDue(minutesRun, due);
        // The cars are met in list order, scattered in memory: ask for them ahead of time.
        // The car records first, then, once they have come, the queue and the order entry.
        constexpr std::size_t kCarAhead = 16;
        constexpr std::size_t kQueueAhead = 8;
        for (std::size_t i = 0; i < due.size() && i < kCarAhead; ++i)
            prefetchCar(due[i]);
        for (std::size_t i = 0; i < due.size() && i < kQueueAhead; ++i)
            prefetchOrders(due[i]);
        std::size_t next = 0;
        while (next < due.size() || !endingNow.empty()) {
            LegKey key = 0;
            if (endingNow.empty() || (next < due.size() && due[next] < endingNow.top())) {
                if (next + kCarAhead < due.size())
                    prefetchCar(due[next + kCarAhead]);
                if (next + kQueueAhead < due.size())
                    prefetchOrders(due[next + kQueueAhead]);
                key = due[next++];
            } else {
                key = endingNow.top();
                endingNow.pop();
            }
            handleLegEnd(key, stamp, report, lines);
        }
        disp.RemoveDone();
        record.EndMinute(standing());
    }
    report.log.resize(lines);
    report.statistics = statistics();
}

const std::vector<Avto>& FleetRun::GetAvtos() const {
    if (carsShownAt != minutesRun) {
        for (std::size_t k = 0; k < Avtos.size(); ++k) {
            Avto& car = Avtos[k];
            if (car.GetState() != kFree)
                car.SetTimeLeft(ClampedMinutes(carLegs[k].end - minutesRun));
        }
        carsShownAt = minutesRun;
    }
    return Avtos;
}

StatisticsCaptions FleetRun::statistics() const {
    const int garage = freeCars.count();
    const auto cars = static_cast<int>(Avtos.size());
    return StatisticsCaptions{
        std::to_string(garage), std::to_string(cars - garage), std::to_string(DoneZ),
        std::to_string(Disp ? Disp->GetCountOrder() : 0), std::to_string(SumMoney) + "грн."};
}

MinuteStatistics FleetRun::standing() const {
    MinuteStatistics row;
    row.minute = minutesRun;
    row.carsInGarage = freeCars.count();
    row.carsOut = static_cast<int>(Avtos.size()) - row.carsInGarage;
    row.ordersDone = DoneZ;
    row.ordersWaiting = Disp ? Disp->GetCountOrder() : 0;
    row.revenue = SumMoney;
    return row;
}

StatisticsCaptions FleetRun::initialStatistics() {
    return StatisticsCaptions{"0", "0", "0", "0", "0 грн."};
}

std::int64_t FleetRun::BookRevenue(std::int64_t sum, int km, int fee) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const std::int64_t product = std::int64_t{km} * fee;
    if (product > 0 && sum > kMax - product)
        return kMax;
    if (product < 0 && sum < kMin - product)
        return kMin;
    return sum + product;
}

const Dispatcher& FleetRun::GetDisp() const {
    if (!Disp)
        throw std::logic_error("FleetRun: no run is built");
    return *Disp;
}
