#include "model/FleetRun.h"

#include "model/LineText.h"
#include "model/RunBuildError.h"

#include <algorithm>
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

// The fixed pieces of the log's lines; a log kept in another coding has each of them coded once.
constexpr char kAccepted[] = " : Прийнято замовлення з пункту ";
constexpr char kInto[] = " в пункт ";
constexpr char kTakenBy[] = ". Замовлення взяло авто під номером: ";
constexpr char kTakenEnd[] = ". ";
constexpr char kWillTake[] = ".  Замовлення візьме авто під номером: ";
constexpr char kOncePrevious[] = " як тіки виконає своє попереднє замовлення";
constexpr char kArrived[] = " прибуло на місце призначення.";
constexpr char kDoneGoesOn[] = " виконало замовлення і поїхало на нове.";
constexpr char kDoneGoesBack[] = " виконало замовлення і повернулось на базу.";
constexpr const char* kPhrases[] = {kAccepted,     kInto,    kTakenBy,    kTakenEnd,    kWillTake,
                                    kOncePrevious, kArrived, kDoneGoesOn, kDoneGoesBack};

// The head of a leg end's line: the clock labels' captions and the car's sign.
std::string LegEndStamp(const std::string& hour, const std::string& minute) {
    return hour + ":" + minute + " : Авто №";
}

// The coded text of a caption or stamp, whose characters setLogCoding found the coding to have.
std::string CodedText(const FleetRun::LogCode& code, const std::string& text) {
    std::optional<std::string> coded = code(text);
    if (!coded)
        throw std::invalid_argument("FleetRun: the log's coding lacks a character of \"" + text +
                                    "\"");
    return std::move(*coded);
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

// A cell's text as a message shows it: control characters, a NUL among them, would cut the
// message or vanish from it, so each stands as its picture (␀, ␉, ␡ ...) or, past the ones that
// have a picture, as its code.
std::string Visible(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            const unsigned picture = byte == 0x7F ? 0x2421 : 0x2400 + byte;
            shown += static_cast<char>(0xE0 | picture >> 12);
            shown += static_cast<char>(0x80 | (picture >> 6 & 0x3F));
            shown += static_cast<char>(0x80 | (picture & 0x3F));
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
            // U+0080 .. U+009F, the second set of control characters.
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto code = static_cast<unsigned char>(text[++i]);
            shown += "<U+00";
            shown += kHex[code >> 4];
            shown += kHex[code & 0xF];
            shown += '>';
        } else {
            shown += text[i];
        }
    }
    return shown;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The one rule for a cell: a whole number in decimal, spaces or tabs around an optional sign and
// digits, from 0 km for a location to itself, from 1 km between two (every leg lasts a minute at
// least), to 9998 km (NearestAvto may choose every location).
int CellDistance(std::string_view text, int x, int y) {
    // Most cells hold one or two plain digits, the random fill's 5 to 14 km in a mix that no
    // branch predicts: those are read without a branch on their length (a build of a
    // 1000-point city, 1,002,001 cells: 6.5 ms this way, 11.2 ms digit by digit).
    const int lowest = x == y ? 0 : 1;
    if (text.size() - 1 <= 1) {
        const auto high = static_cast<unsigned>(text.front() - '0');
        const auto low = static_cast<unsigned>(text.back() - '0');
        const unsigned two = text.size() == 2 ? 1 : 0;
        const auto value = static_cast<int>(high * (1 + 9 * two) + low * two);
        if ((high <= 9) & (low <= 9) & (value >= lowest))
            return value;
    }
    std::string_view number = text;
    while (!number.empty() && IsBlank(number.front()))
        number.remove_prefix(1);
    while (!number.empty() && IsBlank(number.back()))
        number.remove_suffix(1);
    const bool negative = !number.empty() && number.front() == '-';
    const std::size_t first = !number.empty() && (negative || number.front() == '+') ? 1 : 0;
    if (first == number.size())
        RefuseCell(x, y, ": \"" + Visible(text) + "\" не є цілим числом.");

    // Past the longest distance the value only has to stay out of range.
    constexpr int kLongest = kUnreachable - 1;
    int magnitude = 0;
    for (std::size_t i = first; i < number.size(); ++i) {
        const auto digit = static_cast<unsigned>(number[i] - '0');
        if (digit > 9)
            RefuseCell(x, y, ": \"" + Visible(text) + "\" не є цілим числом.");
        magnitude = std::min(magnitude * 10 + static_cast<int>(digit), kUnreachable);
    }
    const int value = negative ? -magnitude : magnitude;
    if (value < lowest || value > kLongest)
        RefuseCell(x, y,
                   " має бути від " + std::to_string(lowest) + " до " + std::to_string(kLongest) +
                       " км, а вказано " + std::string(number) + ".");
    return value;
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

FleetRun::FleetRun() : timeSource(SystemClock()) {}

void FleetRun::setTimeSource(TimeSource source) {
    timeSource = std::move(source);
}

void FleetRun::setLogKept(bool kept) {
    logKept = kept;
}

bool FleetRun::setLogCoding(LogCode code) {
    codedLog.reset();
    if (!code)
        return true;
    constexpr std::string_view kDigits = "0123456789";
    if (code(kDigits) != std::optional<std::string>(kDigits))
        return false;
    CodedLog made;
    for (const char* phrase : kPhrases) {
        std::optional<std::string> text = code(phrase);
        if (!text)
            return false;
        made.phrases.push_back(std::move(*text));
    }
    // The clock's captions as a leg end's line begins with them.
    if (!code(LegEndStamp("00г.", "00хв.")))
        return false;
    made.code = std::move(code);
    codedLog = std::move(made);
    return true;
}

void FleetRun::appendCodedLine(LineBlock& log, const LineHead& stamp, int car, const char* phrase) {
    carNumbers.appendLine(log, stamp, car, coded(phrase));
}

std::string_view FleetRun::coded(std::string_view phrase) const {
    const auto* found = std::find(std::begin(kPhrases), std::end(kPhrases), phrase.data());
    return codedLog->phrases[static_cast<std::size_t>(found - std::begin(kPhrases))];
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
    calendar.clear();
    completedNow.clear();
    freeCars.reset(0);
    minutesRun = 0;
    carsShown = true;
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

    // Dist[x][y] comes from column x + 1, row y + 1: the dispatcher keeps the trips from one
    // location together, as a column of the grid holds them.
    const std::size_t side = static_cast<std::size_t>(pointCount) + 1;
    spareTable.clear();
    spareTable.reserve(side * side);
    std::vector<std::string_view> column(side);
    for (int x = 0; x <= pointCount; ++x) {
        cells.ReadColumn(x + 1, 1, column);
        for (int y = 0; y <= pointCount; ++y)
            spareTable.push_back(CellDistance(column[static_cast<std::size_t>(y)], x, y));
    }

    Dispatcher disp(carCount, pointCount, std::move(spareTable), fee);
    spareTable.clear();
    Avtos.resize(static_cast<std::size_t>(carCount));
    for (int i = 0; i < carCount; ++i)
        Avtos[static_cast<std::size_t>(i)].SetAvtoIndex(i);
    freeCars.reset(carCount);
    carNumbers.reset(carCount);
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

    // The lowest-numbered free car, whatever the distance; when every car is busy, the one
    // whose newest order ends nearest to A.
    int k = freeCars.lowest();
    const bool wasFree = k != -1;
    if (!wasFree) {
        k = Disp->NearestAvto(A);
        if (k == -1)
            return Refusal("Усі авто зайняті, і жодне з них не може взяти замовлення з пункту " +
                           std::to_string(A) + ".");
    }
    ConfirmOutcome outcome;
    if (logKept) {
        const DecimalText from(A);
        const DecimalText to(B);
        const DecimalText carNumber(k + 1);
        if (!codedLog) {
            if (wasFree)
                ComposeLine(outcome.logLine, hourCaption, ":", minuteCaption, kAccepted, from,
                            kInto, to, kTakenBy, carNumber, kTakenEnd);
            else
                ComposeLine(outcome.logLine, hourCaption, ":", minuteCaption, kAccepted, from,
                            kInto, to, kWillTake, carNumber, kOncePrevious);
        } else {
            // The captions change once a minute: their coded text is kept until they do.
            CodedLog& log = *codedLog;
            if (!log.confirmationStamp || hourCaption != log.hourCaption ||
                minuteCaption != log.minuteCaption) {
                log.hourCaption = hourCaption;
                log.minuteCaption = minuteCaption;
                log.confirmationStamp =
                    CodedText(log.code, log.hourCaption + ":" + log.minuteCaption);
            }
            if (wasFree)
                ComposeLine(outcome.logLine, *log.confirmationStamp, coded(kAccepted), from,
                            coded(kInto), to, coded(kTakenBy), carNumber, coded(kTakenEnd));
            else
                ComposeLine(outcome.logLine, *log.confirmationStamp, coded(kAccepted), from,
                            coded(kInto), to, coded(kWillTake), carNumber, coded(kOncePrevious));
        }
    }

    ++LastZ;
    Disp->AddOrder(A, B, k, LastZ);
    record.Placed(LastZ, A, B, minutesRun);
    Avto& car = Avtos[static_cast<std::size_t>(k)];
    car.PushZ(LastZ, Disp->GetDist(A, B));
    if (car.GetState() == kFree) {
        car.SetState(kToPickup);
        freeCars.remove(k);
        // From the garage to the pickup point, plus one minute.
        startLeg(HeadLeg(k, car, kToPickup), LegMinutes(Disp->GetDist(0, A), car.GetVelocity(), 1));
    }

    outcome.accepted = true;
    outcome.car = k;
    return outcome;
}

LegCalendar::Leg FleetRun::HeadLeg(int k, const Avto& car, int state) {
    return LegCalendar::Leg{car.Head(), k, car.HeadKm(),
                            static_cast<std::int16_t>(car.GetVelocity()),
                            static_cast<std::int16_t>(state)};
}

void FleetRun::startLeg(const LegCalendar::Leg& leg, std::int64_t minutes) {
    calendar.add(minutesRun + minutes, leg);
    carsShown = false;
}

template <bool Coded>
void FleetRun::endLeg(const LegCalendar::Leg& leg, const LineHead& stamp, LineBlock& log) {
    const int k = leg.car;
    // Each line's ending is a literal of its own, so that its copy is of a length known here.
    const auto say = [&](const auto& said) {
        if (!logKept)
            return;
        if constexpr (Coded)
            appendCodedLine(log, stamp, k + 1, said);
        else
            carNumbers.appendLine(log, stamp, k + 1, said);
    };
    if (leg.state == kToPickup) {
        LegCalendar::Leg toDestination = leg;
        toDestination.state = kToDestination;
        startLeg(toDestination, LegMinutes(leg.km, leg.velocity));
        say(kArrived);
        record.PickedUp(leg.number, minutesRun);
    } else if (leg.state == kToDestination) {
        completedNow.push_back({leg.number, k});
        SumMoney = BookRevenue(SumMoney, leg.km, Disp->GetMoney());
        Avto& car = Avtos[static_cast<std::size_t>(k)];
        car.PopZ();
        if (car.GetCountZ() != 0) {
            // The new head stands later in the list, so this same pass reaches it and counts its
            // first minute down at once.
            startLeg(HeadLeg(k, car, kToPickup),
                     std::int64_t{LegMinutes(car.HeadKm(), car.GetVelocity())} - 1);
            say(kDoneGoesOn);
        } else {
            car.SetState(kFree);
            car.SetTimeLeft(0);
            freeCars.add(k);
            say(kDoneGoesBack);
        }
        ++DoneZ;
    }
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
    const LineHead stamp(codedLog ? CodedText(codedLog->code, LegEndStamp(report.LbH, report.LbM))
                                  : LegEndStamp(report.LbH, report.LbM));

    report.log.clear();
    if (Disp) {
        // Every busy car counts this minute down. The cars whose TimeLeft reaches 0 come from the
        // calendar in the order of their orders in the list, those whose legs start in this pass
        // and end at once among them.
        ++minutesRun;
        carsShown = false;
        calendar.startMinute(minutesRun);
        if (codedLog) {
            for (LegCalendar::Leg leg; calendar.takeNext(leg);)
                endLeg<true>(leg, stamp, report.log);
        } else {
            for (LegCalendar::Leg leg; calendar.takeNext(leg);)
                endLeg<false>(leg, stamp, report.log);
        }
        // The orders completed in this minute leave the list at its end; nothing in the pass
        // reads the list.
        Disp->CompleteOrders(completedNow);
        completedNow.clear();
        record.EndMinute(standing());
    }
    report.statistics = statistics();
}

const std::vector<Avto>& FleetRun::GetAvtos() const {
    if (!carsShown) {
        calendar.forEachLeg([this](std::int64_t minute, const LegCalendar::Leg& leg) {
            Avto& car = Avtos[static_cast<std::size_t>(leg.car)];
            car.SetState(leg.state);
            car.SetTimeLeft(ClampedMinutes(minute - minutesRun));
        });
        carsShown = true;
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
