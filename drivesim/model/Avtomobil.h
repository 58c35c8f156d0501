#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace drivesim {

// The state of the one car. The operations act on the record they are called on; the program
// has exactly one, `Car`, and every handler works on it. No constructor: the global is zero at
// program start and Init gives the working values.
struct Avtomobil {
    std::int32_t Gear;           // 0 neutral, 1..5; copy of TrackBar1
    std::int32_t FuelGauge;      // 1 full .. 5 empty; mirrors TrackBar2
    std::int32_t FuelMark;       // clock second (20 or 40) of the next fuel step
    std::int32_t Speed;          // km/h, 0..180
    std::int32_t HandbrakeCount; // 0 released, 1 pulled: what the next Space does
    std::int32_t Second;         // clock seconds at the latest tick
    std::int32_t ReactionCount;  // last value shown in Label25
    std::int32_t HazardKind;     // latest obstacle draw, 0..4
    std::int32_t SignKind;       // latest sign draw, 0..4
    std::int32_t BrakeKind;      // brake-failure draw; that event group is not offered
    std::int32_t RoadKind;       // road-damage draw; that event group is not offered
    std::int32_t EventKind;      // latest group draw, 0..2
    std::int32_t EventMark;      // clock second (20 or 40) of the next road-event draw
    char Steering;               // 'L', 'N', 'R'; NUL until the first A or D
    char RequiredSteering;       // the letter the latest obstacle asks for
    std::uint8_t ConditionOk;
    std::uint8_t HandbrakeOn;
    std::uint8_t HandbrakeBraking; // from pulling the handbrake until it has stopped the car
    std::uint8_t HazardLeft;       // pending road events, judged by JudgeEvents
    std::uint8_t HazardRight;
    std::uint8_t HazardCentre;
    std::uint8_t SpeedLimit;
    std::uint8_t RedLightA;
    std::uint8_t RedLightB;
    std::uint8_t Pothole; // its event group is not offered, so it is never set

    void Init();
    void TickSecond(std::int32_t seconds);
    void UseFuel();
    void ApplyHandbrake();
    std::int32_t GetSpeed() const { return Speed; }

    void SetSteering(char letter);
    void GearDown();
    void GearUp();
    void SpeedUp();
    void SlowDown();
    void ToggleHandbrake();

    void Refuel(std::int32_t level);
    void Repair();

    void GenerateRoadEvent(std::int32_t second);
    void SetReactionCount(std::int32_t value);
    void JudgeEvents(std::int32_t count);

    bool operator==(const Avtomobil&) const = default;
};

static_assert(std::is_trivially_default_constructible_v<Avtomobil>,
              "the car record must be zero at program start without construction logic");
static_assert(std::is_standard_layout_v<Avtomobil>);

// Program-wide state: all zero at program start.
extern Avtomobil Car;
extern std::int32_t Hours;
extern std::int32_t Minutes;
extern std::int32_t Seconds;
extern std::uint8_t EngineOn;
extern std::uint8_t RepaintRequest; // consumed by the main window's paint handler
extern std::int32_t ReactionTicks;

// Back to the state at program start: the record and every global above zero. The dashboard
// and the time source are left as they are.
void ResetProgramState();

// What a road picture shows, in words, for those who cannot see Image1: by the picture's file
// name, and that the road is clear for an empty name (no picture yet) or a name it does not know.
std::string_view DescriptionOfPicture(std::string_view fileName);

} // namespace drivesim
