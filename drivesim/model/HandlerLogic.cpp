#include "model/HandlerLogic.h"

#include "model/Avtomobil.h"
#include "model/Dashboard.h"
#include "model/DriveRecord.h"

#include <string>

namespace drivesim {

namespace {

// The speeds one below each gear's top: the next W would reach a speed whose needle the dials
// draw, so the next paint is made a full one.
bool AsksForRepaint(std::int32_t speed) {
    return speed == 19 || speed == 39 || speed == 69 || speed == 119 || speed == 179;
}

void SteerRight() {
    Dashboard& form = CurrentDashboard();
    form.SetPosition(TrackBar::TrackBar3, form.Position(TrackBar::TrackBar3) + 1);
    const std::int32_t position = form.Position(TrackBar::TrackBar3);
    if (position == 2) {
        Car.SetSteering('R');
    }
    if (position == 1) {
        Car.SetSteering('N');
    }
}

void SteerLeft() {
    Dashboard& form = CurrentDashboard();
    form.SetPosition(TrackBar::TrackBar3, form.Position(TrackBar::TrackBar3) - 1);
    const std::int32_t position = form.Position(TrackBar::TrackBar3);
    if (position == 0) {
        Car.SetSteering('L');
    }
    if (position == 1) {
        Car.SetSteering('N');
    }
}

} // namespace

void FormActivate() {
    EngineOn = 0;
    RepaintRequest = 0;
    Car.Init();
    CurrentDashboard().ShowMessage("Щоб почати роботу заведіть машину Press Enter");
}

void Timer1Timer() {
    if (EngineOn != 1) {
        return;
    }
    Seconds += 1;
    if (Seconds == 60) {
        Minutes += 1;
        Seconds = 0;
    }
    if (Minutes == 60) {
        Hours += 1;
        Minutes = 0;
    }
    if (Hours == 24) {
        Hours = 0;
    }
    Drive.SecondDriven(Car.Speed);
    Dashboard& form = CurrentDashboard();
    form.SetText(TextControl::Label3, std::to_string(Seconds));
    form.SetText(TextControl::Label2, std::to_string(Minutes));
    form.SetText(TextControl::Label1, std::to_string(Hours));
    // A message opened by one step lets further ticks run before the next step: each step
    // reads the clock and the car as they are when its turn comes.
    Car.TickSecond(Seconds);
    Car.UseFuel();
    Car.GenerateRoadEvent(Seconds);
    Car.ApplyHandbrake();
}

void Timer2Timer() {
    if (EngineOn != 1) {
        return;
    }
    // One tick in eleven leaves the label at 10 and judges nothing.
    if (ReactionTicks >= 10) {
        ReactionTicks = 0;
        return;
    }
    ReactionTicks += 1;
    const std::int32_t count = ReactionTicks;
    Car.SetReactionCount(count);
    Car.JudgeEvents(count);
}

void FormKeyDown(std::uint16_t key) {
    // The driving keys act only with the engine running; the handbrake always.
    if (EngineOn == 1 || key == VirtualKey::Space) {
        Drive.KeyPressed(key);
    }
    if (EngineOn == 1) {
        switch (key) {
        case VirtualKey::D:
            SteerRight();
            break;
        case VirtualKey::A:
            SteerLeft();
            break;
        case VirtualKey::Down:
            Car.GearDown();
            break;
        case VirtualKey::Up:
            Car.GearUp();
            break;
        case VirtualKey::W:
            Car.SpeedUp();
            // Also after a refused W: the speed may already stand one below a top speed.
            if (AsksForRepaint(Car.GetSpeed())) {
                RepaintRequest = 1;
            }
            break;
        case VirtualKey::S:
            Car.SlowDown();
            break;
        default:
            break;
        }
    }
    switch (key) {
    case VirtualKey::Enter:
        if (EngineOn == 0) {
            CurrentDashboard().AppendMemo1("Машина успішно заведена");
            EngineOn = 1;
        } else {
            CurrentDashboard().AppendMemo1("Машина успішно заглушена");
            EngineOn = 0;
        }
        break;
    case VirtualKey::Space:
        Car.ToggleHandbrake();
        break;
    case VirtualKey::V:
        Car.Repair();
        break;
    case VirtualKey::Z:
        Car.Refuel(1);
        break;
    default:
        break;
    }
    Drive.SpeedSeen(Car.Speed);
}

void N4Click() {
    Car.Refuel(1);
}

void N5Click() {
    Car.Repair();
}

} // namespace drivesim
