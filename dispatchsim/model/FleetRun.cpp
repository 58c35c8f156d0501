#include "model/FleetRun.h"

#include "model/RunBuildError.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <queue>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kFree = 0;
constexpr int kToPickup = 1;
constexpr int kToDestination = 2;
// Distances between two different points lie below this; NearestAvto never chooses it.
constexpr int kUnreachable = 9999;

std::string TwoDigits(int value) {
    std::string text(value < 10 ? 1 : 0, '0');
    return text += std::to_string(value);
}

std::string CellName(int column, int row) {
    return "Клітинка (стовпець " + std::to_string(column) + ", рядок " + std::to_string(row) +
           "): ";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A cell's text as a whole number: spaces or tabs around an optional sign and decimal digits.
int CellValue(const std::string& text, int column, int row) {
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
        throw RunBuildError(CellName(column, row) + "число \"" + text + "\" виходить за межі від " +
                                std::to_string(std::numeric_limits<int>::min()) + " до " +
                                std::to_string(std::numeric_limits<int>::max()) + ".",
                            column, row);
    if (error != std::errc{} || stop != end)
        throw RunBuildError(CellName(column, row) + "\"" + text + "\" не є цілим числом.", column,
                            row);
    return value;
}

// Every leg must last at least a minute and every destination must be choosable by NearestAvto.
void CheckDistance(int value, bool samePoint, int column, int row) {
    if (samePoint && value < 0)
        throw RunBuildError(CellName(column, row) +
                                "відстань від пункту до нього самого не може бути від'ємною, а "
                                "вказано " +
                                std::to_string(value) + ".",
                            column, row);
    if (!samePoint && (value < 1 || value >= kUnreachable))
        throw RunBuildError(
            CellName(column, row) + "відстань між різними пунктами має бути від 1 до " +
                std::to_string(kUnreachable - 1) + " км, а вказано " + std::to_string(value) + ".",
            column, row);
}

// Finds the list indexes of growing order numbers, searching on from the previous find: a tick
// handles its legs in list order, and they lie close together in the list.
class ListCursor {
public:
    explicit ListCursor(const Dispatcher& disp) : disp(disp) {}

    int indexOf(int number) {
        const int count = disp.GetCountOrder();
        // Entries before `low` are below the number; gallop until an entry is not.
        int low = at;
        int high = at;
        std::int64_t step = 1;
        while (high < count && disp.GetOrderNumber(high) < number) {
            low = high + 1;
            high = static_cast<int>(std::min<std::int64_t>(count, high + step));
            step *= 2;
        }
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (disp.GetOrderNumber(middle) < number)
                low = middle + 1;
            else
                high = middle;
        }
        if (low == count || disp.GetOrderNumber(low) != number)
            throw std::logic_error("FleetRun: order " + std::to_string(number) + " is not listed");
        at = low + 1;
        return low;
    }

private:
    const Dispatcher& disp;
    int at = 0;
};

// A car whose leg ends in this tick, by the number of the order it serves.
struct LegEnd {
    int number;
    int car;
};

ConfirmOutcome Refusal(std::string message) {
    ConfirmOutcome outcome;
    outcome.refusal = std::move(message);
    return outcome;
}

} // namespace

FleetRun::FleetRun() : timeSource([] { return std::time(nullptr); }) {}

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
    Disp.reset();
    Avtos.clear();
    freeCars.clear();
    headNumbers.clear();
}

void FleetRun::build(int carCount, int pointCount, int fee, const CellText& cellText) {
    discard();
    if (pointCount < 1)
        throw RunBuildError("Кількість пунктів призначення має бути не менше 1, а вказано " +
                            std::to_string(pointCount) + ".");
    if (carCount < 1)
        throw RunBuildError("Кількість авто має бути не менше 1, а вказано " +
                            std::to_string(carCount) + ".");

    const std::size_t side = static_cast<std::size_t>(pointCount) + 1;
    std::vector<int> dist(side * side);
    for (int x = 0; x <= pointCount; ++x) {
        for (int y = 0; y <= pointCount; ++y) {
            const int column = x + 1;
            const int row = y + 1;
            const int value = CellValue(cellText(column, row), column, row);
            CheckDistance(value, x == y, column, row);
            dist[static_cast<std::size_t>(x) * side + static_cast<std::size_t>(y)] = value;
        }
    }

    Dispatcher disp(carCount, pointCount, std::move(dist), fee);
    std::vector<Avto> avtos(static_cast<std::size_t>(carCount));
    for (int i = 0; i < carCount; ++i) {
        avtos[static_cast<std::size_t>(i)].SetAvtoIndex(i);
        freeCars.insert(freeCars.end(), i);
    }
    headNumbers.assign(static_cast<std::size_t>(carCount), 0);
    Avtos = std::move(avtos);
    Disp.emplace(std::move(disp));
}

std::optional<Proposal> FleetRun::propose() {
    if (!Disp)
        return std::nullopt;
    std::srand(static_cast<unsigned>(timeSource()));
    const int n = Disp->GetCountPoint();
    Proposal proposal;
    proposal.A = std::rand() % n + 1;
    proposal.B = std::rand() % n + 1;
    std::srand(static_cast<unsigned>(timeSource()));
    return proposal;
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
    int k = -1;
    if (!freeCars.empty()) {
        k = *freeCars.begin();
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
    Avto& car = Avtos[static_cast<std::size_t>(k)];
    if (car.GetState() == kFree) {
        car.SetState(kToPickup);
        car.SetTimeLeft(LegMinutes(Disp->GetDist(0, A), car.GetVelocity(), 1));
        freeCars.erase(k);
    }
    car.PushZ(LastZ);
    headNumbers[static_cast<std::size_t>(k)] = car.Head();

    ConfirmOutcome outcome;
    outcome.accepted = true;
    outcome.logLine = std::move(line);
    outcome.car = k;
    return outcome;
}

TickReport FleetRun::tick() {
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
    TickReport report;
    report.LbM = TwoDigits(WorkMinute) + "хв.";
    report.LbH = TwoDigits(WorkHour) + "г.";
    const std::string stamp = report.LbH + ":" + report.LbM + " : Авто №";

    if (Disp) {
        Dispatcher& disp = *Disp;
        // Each busy car counts down the leg of the order at its head, whatever its place in the
        // list, so the cars are walked in index order, which reads them in one sweep. Only the
        // legs that end need the list; they are handled in list order, the order of numbers.
        std::vector<LegEnd> ends;
        for (std::size_t k = 0; k < Avtos.size(); ++k) {
            Avto& car = Avtos[k];
            if (car.GetCountZ() == 0)
                continue;
            car.SetTimeLeft(car.GetTimeLeft() - 1);
            if (car.GetTimeLeft() == 0)
                ends.push_back(LegEnd{headNumbers[k], static_cast<int>(k)});
        }
        std::sort(ends.begin(), ends.end(),
                  [](const LegEnd& a, const LegEnd& b) { return a.number < b.number; });
        // A completion starts the pickup leg of the car's next order, which stands later in the
        // list and so has its first minute counted in the same pass; when that already ends the
        // leg, it is handled at that order's place.
        const auto later = [](const LegEnd& a, const LegEnd& b) { return a.number > b.number; };
        std::priority_queue<LegEnd, std::vector<LegEnd>, decltype(later)> chained(later);
        ListCursor cursor(disp);
        std::size_t next = 0;
        while (next < ends.size() || !chained.empty()) {
            LegEnd end{};
            if (chained.empty() ||
                (next < ends.size() && ends[next].number < chained.top().number)) {
                end = ends[next++];
            } else {
                end = chained.top();
                chained.pop();
            }
            const int k = end.car;
            Avto& car = Avtos[static_cast<std::size_t>(k)];
            const std::string who = stamp + std::to_string(k + 1);
            if (car.GetState() == kToPickup) {
                const int i = cursor.indexOf(end.number);
                car.SetState(kToDestination);
                car.SetTimeLeft(LegMinutes(disp.OrderDistAt(i), car.GetVelocity()));
                report.log.push_back(who + " прибуло на місце призначення.");
            } else if (car.GetState() == kToDestination) {
                const int i = cursor.indexOf(end.number);
                disp.FinishOrder(i);
                SumMoney = BookRevenue(SumMoney, disp.OrderDistAt(i), disp.GetMoney());
                car.PopZ();
                int& head = headNumbers[static_cast<std::size_t>(k)];
                if (car.GetCountZ() != 0) {
                    head = car.Head();
                    car.SetState(kToPickup);
                    car.SetTimeLeft(LegMinutes(disp.OrderDist(head), car.GetVelocity()));
                    report.log.push_back(who + " виконало замовлення і поїхало на нове.");
                    car.SetTimeLeft(car.GetTimeLeft() - 1);
                    if (car.GetTimeLeft() == 0)
                        chained.push(LegEnd{head, k});
                } else {
                    head = 0;
                    car.SetState(kFree);
                    freeCars.insert(k);
                    report.log.push_back(who + " виконало замовлення і повернулось на базу.");
                }
                ++DoneZ;
            }
        }
        disp.RemoveDone();
    }
    report.statistics = statistics();
    return report;
}

StatisticsCaptions FleetRun::statistics() const {
    const auto garage = static_cast<int>(freeCars.size());
    const auto cars = static_cast<int>(Avtos.size());
    return StatisticsCaptions{
        std::to_string(garage), std::to_string(cars - garage), std::to_string(DoneZ),
        std::to_string(Disp ? Disp->GetCountOrder() : 0), std::to_string(SumMoney) + "грн."};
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
