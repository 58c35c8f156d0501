/*
 * Holds the state of the single car and the rules that change it: driving, fuel, handbrake,
 * service, and road events with their judging. The methods change Car and show the result through
 * the current dashboard, while DriveRecord is told what happened. An event raised by
 * GenerateRoadEvent() sets a flag that stays up until JudgeEvents() compares it with the steering
 * and speed. Gear and fuel are read back from the sliders after each write, so the sliders' ranges
 * bound them. A message box lets ticks run while it is open, so state can change in the middle of
 * a method that shows one.
 */
#include "model/Avtomobil.h"

#include "model/Dashboard.h"
#include "model/DriveRecord.h"
#include "model/RandomBelow.h"

#include <array>
#include <string>

namespace drivesim {

// One car and one set of counters serve the whole program. The window shares them: it reads Car
// while painting and clears RepaintRequest.
Avtomobil Car;
std::int32_t Hours;
std::int32_t Minutes;
std::int32_t Seconds;
std::uint8_t EngineOn;
std::uint8_t RepaintRequest;
std::int32_t ReactionTicks;

namespace {

// Looks the dashboard up at each call instead of keeping a reference, so a window that replaces
// another is found at once.
Dashboard& Form1() {
    return CurrentDashboard();
}

std::string Decimal(std::int32_t value) {
    return std::to_string(value);
}

// W raises the speed by steps up to `top`; S lowers it by steps while it lies in
// (slowLow, slowHigh] and otherwise sets `slowSet`.
struct GearRule {
    std::int32_t top;
    std::int32_t slowLow;
    std::int32_t slowHigh;
    std::int32_t slowSet;
};

// One row for each gear, first to fifth. In gear 1, S takes 6 to 5 by a step, and the next press
// sets 0, because 5 is outside (5, 40]. In gear 2 it steps down to 10 and then holds there.
constexpr std::array<GearRule, 5> gearRules{{
    {20, 5, 40, 0},
    {40, 10, 70, 10},
    {70, 30, 120, 30},
    {120, 60, 180, 60},
    {180, 80, 180, 80},
}};

// Null for neutral and for anything outside 1 to 5; otherwise gear 1 is row 0.
const GearRule* RuleOfGear(std::int32_t gear) {
    if (gear < 1 || gear > 5) {
        return nullptr;
    }
    return &gearRules[static_cast<std::size_t>(gear - 1)];
}

// Describes what an event shows and which flag it raises. The flag is a pointer to member, so
// GenerateRoadEvent() handles every kind with the same lines.
struct RoadEvent {
    RoadEventKind kind;
    const char* picture;
    const char* text;
    std::uint8_t Avtomobil::*flag;
    char requiredSteering; // NUL: a sign, which leaves the required letter as it is
};

constexpr RoadEvent obstacleLeft{RoadEventKind::ObstacleLeft, "1.bmp",
                                 "На дорозі зявилася небезпека з ліва", &Avtomobil::HazardLeft,
                                 'L'};
constexpr RoadEvent obstacleRight{RoadEventKind::ObstacleRight, "2.bmp",
                                  "На дорозі зявилася небезпека з права", &Avtomobil::HazardRight,
                                  'R'};
constexpr RoadEvent obstacleCentre{RoadEventKind::ObstacleCentre, "3.bmp",
                                   "На дорозі зявилася небезпека по центру",
                                   &Avtomobil::HazardCentre, 'N'};
constexpr RoadEvent speedLimit{RoadEventKind::SpeedLimit, "5.bmp", "Обмеження швидкості 50 км",
                               &Avtomobil::SpeedLimit, 0};
constexpr RoadEvent redLightA{RoadEventKind::RedLightA, "6.bmp", "Світлофор проїзд заборонено",
                              &Avtomobil::RedLightA, 0};
constexpr RoadEvent redLightB{RoadEventKind::RedLightB, "7.bmp", "Світлофор проїзд заборонено",
                              &Avtomobil::RedLightB, 0};

// The draw is wider than the list: a value other than 1, 2 or 3 gives null, and no obstacle
// appears that time.
const RoadEvent* ObstacleOfDraw(std::int32_t hazardKind) {
    switch (hazardKind) {
    case 1:
        return &obstacleLeft;
    case 2:
        return &obstacleRight;
    case 3:
        return &obstacleCentre;
    default:
        return nullptr;
    }
}

// Here 2, 3 and 4 are the ones that count, so the draw is not the position in a list and must not
// be used as one.
const RoadEvent* SignOfDraw(std::int32_t signKind) {
    switch (signKind) {
    case 2:
        return &speedLimit;
    case 3:
        return &redLightA;
    case 4:
        return &redLightB;
    default:
        return nullptr;
    }
}

enum class AccidentWhen { SteeredWrongWhileMoving, Over60, Moving };

struct Judgement {
    RoadEventKind kind;
    std::uint8_t Avtomobil::*flag;
    AccidentWhen accidentWhen;
    const char* accidentPicture;
};

// Judged from top to bottom. If two pending events both end in an accident in one pass, both are
// recorded and the lower row's picture is the one left on screen.
constexpr std::array<Judgement, 6> judgingOrder{{
    {RoadEventKind::ObstacleLeft, &Avtomobil::HazardLeft, AccidentWhen::SteeredWrongWhileMoving,
     "4.bmp"},
    {RoadEventKind::ObstacleRight, &Avtomobil::HazardRight, AccidentWhen::SteeredWrongWhileMoving,
     "4.bmp"},
    {RoadEventKind::ObstacleCentre, &Avtomobil::HazardCentre, AccidentWhen::SteeredWrongWhileMoving,
     "4.bmp"},
    {RoadEventKind::SpeedLimit, &Avtomobil::SpeedLimit, AccidentWhen::Over60, "8.bmp"},
    {RoadEventKind::RedLightA, &Avtomobil::RedLightA, AccidentWhen::Moving, "8.bmp"},
    {RoadEventKind::RedLightB, &Avtomobil::RedLightB, AccidentWhen::Moving, "8.bmp"},
}};

// Standing still clears an obstacle or a red light whatever the steering. The speed limit is
// broken only above 60: 60 passes, 61 does not.
bool IsAccident(const Avtomobil& car, AccidentWhen when) {
    switch (when) {
    case AccidentWhen::SteeredWrongWhileMoving:
        return car.Steering != car.RequiredSteering && car.Speed != 0;
    case AccidentWhen::Over60:
        return car.Speed > 60;
    case AccidentWhen::Moving:
        return car.Speed != 0;
    }
    return false;
}

} // namespace

// The views point at string literals and so stay valid for the whole run. An empty or unknown name
// falls through to the text for a clear road.
std::string_view DescriptionOfPicture(std::string_view fileName) {
    struct Description {
        std::string_view fileName;
        std::string_view text;
    };
    static constexpr std::array<Description, 8> descriptions{{
        {"1.bmp", "Небезпека на дорозі зліва"},
        {"2.bmp", "Небезпека на дорозі справа"},
        {"3.bmp", "Небезпека на дорозі по центру"},
        {"4.bmp", "Аварія: лобове зіткнення"},
        {"5.bmp", "Знак: обмеження швидкості 50 км/год"},
        {"6.bmp", "Світлофор: червоне світло, проїзд заборонено"},
        {"7.bmp", "Світлофор над дорогою: червоне світло, проїзд заборонено"},
        {"8.bmp", "Аварія: зіткнення на перехресті"},
    }};
    for (const Description& description : descriptions) {
        if (description.fileName == fileName) {
            return description.text;
        }
    }
    return "Дорога вільна";
}

// Resets the data only and touches no control; Init() is what brings the read-outs into line.
void ResetProgramState() {
    Car = Avtomobil{};
    Drive.Reset();
    Hours = 0;
    Minutes = 0;
    Seconds = 0;
    EngineOn = 0;
    RepaintRequest = 0;
    ReactionTicks = 0;
}

// Starts a drive and needs a registered dashboard. The fuel level is taken from the slider, not
// set, and Gear and Steering are left alone. PendingCleared() goes with the flags lowered above
// it, so the record does not keep events the car has forgotten.
void Avtomobil::Init() {
    HandbrakeOn = 0;
    ConditionOk = 1;
    HazardLeft = 0;
    HazardRight = 0;
    HazardCentre = 0;
    SpeedLimit = 0;
    RedLightA = 0;
    RedLightB = 0;
    Pothole = 0;
    Drive.PendingCleared();
    FuelGauge = Form1().Position(TrackBar::TrackBar2);
    HandbrakeCount = 0;
    FuelMark = 20;
    EventMark = 20;
    Speed = 0;
    Form1().SetText(TextControl::Edit2, "Ручник Неактивний");
    Form1().SetText(TextControl::Edit3, "Стан: Відмінно");
}

// Stores the second that UseFuel() compares with its mark. The gauge runs from 1, full, to 5,
// empty, and on empty each call takes 1 off the speed until the car stands.
void Avtomobil::TickSecond(std::int32_t seconds) {
    Second = seconds;
    // Coasting on an empty tank; the read-out keeps its last text.
    if (FuelGauge == 5 && Speed > 0) {
        Speed -= 1;
    }
}

// Burns one step when the clock meets the mark and the car is moving. The mark goes 20, 40, 20, so
// steady driving burns two steps a minute, and from full to empty takes four. A car standing at
// that second burns nothing and the mark waits for the next minute.
void Avtomobil::UseFuel() {
    if (Second != FuelMark || Speed <= 0) {
        return;
    }
    if (FuelGauge > 0 && FuelGauge < 5) {
        FuelGauge += 1;
        Form1().SetPosition(TrackBar::TrackBar2, FuelGauge);
        FuelGauge = Form1().Position(TrackBar::TrackBar2);
        FuelMark = FuelMark > 20 ? 20 : FuelMark + 20;
    }
    // An empty tank repeats this block once a minute while the car still moves, because the
    // mark no longer alternates.
    if (FuelGauge == 5) {
        Form1().ShowMessage("Топливо відсутне. Будь ласка заправте!");
        Form1().SetText(TextControl::Edit3, "Стан: Топлива 0");
        Form1().AppendMemo1("Бак пустий заправте");
        ConditionOk = 0;
        // Ticks ran while the message was open: show the speed as it is now.
        Form1().SetText(TextControl::Edit1, Decimal(Speed));
    }
}

// Takes 15 off at each call, so 40 goes to 25, 10 and 0. Once the car stands, HandbrakeBraking
// drops and further calls do nothing until the handbrake is put on again.
void Avtomobil::ApplyHandbrake() {
    if (HandbrakeOn != 1 || HandbrakeBraking != 1) {
        return;
    }
    if (Speed > 15) {
        Speed -= 15;
        return;
    }
    Speed = 0;
    Form1().SetText(TextControl::Edit1, "0");
    Form1().Refresh();
    Form1().DrawZeroNeedles();
    HandbrakeBraking = 0;
}

void Avtomobil::SetSteering(char letter) {
    Steering = letter;
    Form1().SetText(TextControl::Label24, std::string(1, letter));
}

// Asks the slider for one step less and reads back what it accepted, so a press at the lowest
// position leaves Gear unchanged, though the log line is still written.
void Avtomobil::GearDown() {
    Form1().SetPosition(TrackBar::TrackBar1, Form1().Position(TrackBar::TrackBar1) - 1);
    Gear = Form1().Position(TrackBar::TrackBar1);
    if (Gear == 0) {
        // Neutral shows 0 while the car keeps rolling at its speed.
        Form1().SetText(TextControl::Edit1, "0");
    }
    Form1().SetText(TextControl::Label4, Decimal(Gear));
    Form1().AppendMemo1("Увімкнена попередня передача");
}

void Avtomobil::GearUp() {
    Form1().SetPosition(TrackBar::TrackBar1, Form1().Position(TrackBar::TrackBar1) + 1);
    Gear = Form1().Position(TrackBar::TrackBar1);
    Form1().SetText(TextControl::Label4, Decimal(Gear));
    Form1().AppendMemo1("Увімкнена наступна передача");
}

// Refused after the tank has run dry and while the handbrake is on; in neutral it does nothing.
// After a change down, a speed above the new gear's top falls to it at once: rolling at 70 in gear
// 2 becomes 40.
void Avtomobil::SpeedUp() {
    if (ConditionOk != 1 || HandbrakeOn != 0) {
        Form1().ShowMessage("Стан авто поганий або активний ручник");
        return;
    }
    const GearRule* rule = RuleOfGear(Gear);
    if (rule == nullptr) {
        return;
    }
    if (Speed < rule->top) {
        Speed += 1;
        Form1().SetText(TextControl::Edit1, Decimal(Speed));
    } else {
        Speed = rule->top;
    }
}

// In neutral S stops the car in one press; in a gear it follows that gear's row in gearRules.
void Avtomobil::SlowDown() {
    if (Gear == 0) {
        Speed = 0;
        Form1().SetText(TextControl::Edit1, Decimal(Speed));
    } else if (const GearRule* rule = RuleOfGear(Gear)) {
        if (Speed > rule->slowLow && Speed <= rule->slowHigh) {
            Speed -= 1;
            Form1().SetText(TextControl::Edit1, Decimal(Speed));
        } else {
            Speed = rule->slowSet;
        }
    }
    // At 5 km/h the dials would show no needle; the car counts as at rest.
    if (Speed == 5) {
        // Refresh first: it paints the discs whole and would wipe needles drawn before it.
        Form1().Refresh();
        Form1().DrawZeroNeedles();
    }
}

// HandbrakeCount remembers which half of the toggle comes next. Releasing may leave
// HandbrakeBraking at 1, which has no effect because ApplyHandbrake() needs both flags.
void Avtomobil::ToggleHandbrake() {
    if (HandbrakeCount == 0) {
        HandbrakeOn = 1;
        HandbrakeBraking = 1;
        HandbrakeCount = 1;
        Form1().SetText(TextControl::Edit2, "Ручник Активний");
    } else {
        HandbrakeOn = 0;
        HandbrakeCount = 0;
        Form1().SetText(TextControl::Edit2, "Ручник Неактивний");
    }
}

// The condition is neutral gear. Besides the fuel it restores ConditionOk, which an empty tank had
// cleared and without which SpeedUp() refuses.
void Avtomobil::Refuel(std::int32_t level) {
    if (Gear != 0) {
        Form1().ShowMessage("Зупиніться!!! Заправка на ходу неможлива");
        return;
    }
    FuelGauge = level;
    Form1().SetPosition(TrackBar::TrackBar2, FuelGauge);
    FuelGauge = Form1().Position(TrackBar::TrackBar2);
    Form1().SetText(TextControl::Edit3, "Стан: Відмінно");
    Form1().AppendMemo1("Заправка здійснена успішно");
    ConditionOk = 1;
    Drive.Refuelled();
}

void Avtomobil::Repair() {
    if (Gear != 0) {
        Form1().ShowMessage("Зупиніться!!! Ремонт на ходу неможливий");
        return;
    }
    // A repair fills the tank too, since 1 is the full end of the gauge.
    FuelGauge = 1;
    Form1().SetPosition(TrackBar::TrackBar2, FuelGauge);
    FuelGauge = Form1().Position(TrackBar::TrackBar2);
    ConditionOk = 1;
    Form1().SetText(TextControl::Edit3, "Стан: Відмінно");
    Form1().AppendMemo1("Машина успішно відремонтована");
    Drive.Repaired();
}

// Works at the same alternating seconds as the fuel, 20 and 40, and only while the car moves. The
// first draw picks the group, obstacle or sign, and a second picks the event; either may come to
// nothing, and the mark then still moves on.
void Avtomobil::GenerateRoadEvent(std::int32_t second) {
    if (Speed <= 0 || EventMark != second) {
        return;
    }
    // The group draw stays over three values: the brake-failure and road-damage groups are
    // not offered, since their sub-draws would share the group draw's seed.
    EventKind = RandomBelow(3);
    const RoadEvent* event = nullptr;
    if (EventKind == 1) {
        HazardKind = RandomBelow(5);
        event = ObstacleOfDraw(HazardKind);
    } else if (EventKind == 2) {
        SignKind = RandomBelow(5);
        event = SignOfDraw(SignKind);
    }
    if (event != nullptr) {
        // A picture that fails to load ends the tick here: no log line, no flag, no new mark.
        Form1().LoadPicture(event->picture);
        Form1().AppendMemo1(event->text);
        // Read before the flag is raised, since afterwards a repeat of an event still waiting for
        // judgement would look like a new one.
        const bool wasPending = this->*(event->flag) == 1;
        this->*(event->flag) = 1;
        // The time is given in seconds since the start of the clock: 0 h, 2 min and second 20 make
        // 140.
        Drive.EventAppeared(event->kind, Hours * 3600 + Minutes * 60 + second, wasPending);
        // A sign that follows an obstacle keeps the obstacle's letter, so an obstacle on the left
        // still asks for L.
        if (event->requiredSteering != 0) {
            RequiredSteering = event->requiredSteering;
        }
    }
    EventMark = EventMark > 20 ? 20 : EventMark + 20;
}

void Avtomobil::SetReactionCount(std::int32_t value) {
    ReactionCount = value;
    Form1().SetText(TextControl::Label25, Decimal(value));
}

// Acts only when the count is exactly 9, so the driver has the counts before it to react. A pass
// lowers the event's flag; an accident leaves it at 1, and the event is judged again the next time
// the count reaches 9 unless Init() has cleared it.
void Avtomobil::JudgeEvents(std::int32_t count) {
    if (count != 9) {
        return;
    }
    // Each flag is read when its turn comes: a pass message may have let ticks and nested
    // judging change the state meanwhile.
    for (const Judgement& judged : judgingOrder) {
        if (this->*(judged.flag) != 1) {
            continue;
        }
        if (IsAccident(*this, judged.accidentWhen)) {
            Form1().LoadPicture(judged.accidentPicture);
            Form1().AppendMemo1("A-V-A-R-I-A");
            Drive.Judged(judged.kind, true);
        } else {
            Form1().ShowMessage("G-O-O-D");
            this->*(judged.flag) = 0;
            Drive.Judged(judged.kind, false);
        }
    }
}

} // namespace drivesim
