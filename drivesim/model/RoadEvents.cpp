/*
 * Holds the fixed facts about road events that do not depend on the car's state: the picture of
 * each, the keys that count as a reaction to it, and the Ukrainian help text. The functions are
 * plain lookups that keep no changing state, so they can be called in any order. The texts are
 * literals that repeat figures from the driving logic, so a change of a limit or a timer there has
 * to be carried over here by hand.
 */
#include "model/RoadEvents.h"

#include "model/VirtualKey.h"

namespace drivesim {

// The number in a file name is not the event's index plus one: SpeedLimit has index 3 but shows
// "5.bmp", because "4.bmp" is an accident picture.
std::string_view PictureOf(RoadEventKind kind) {
    switch (kind) {
    case RoadEventKind::ObstacleLeft:
        return "1.bmp";
    case RoadEventKind::ObstacleRight:
        return "2.bmp";
    case RoadEventKind::ObstacleCentre:
        return "3.bmp";
    case RoadEventKind::SpeedLimit:
        return "5.bmp";
    case RoadEventKind::RedLightA:
        return "6.bmp";
    case RoadEventKind::RedLightB:
        return "7.bmp";
    }
    // Reached only by a value outside the enumerators; the result is then an empty view.
    return {};
}

bool IsReactionTo(RoadEventKind kind, std::uint16_t key) {
    const bool obstacle = kind == RoadEventKind::ObstacleLeft ||
                          kind == RoadEventKind::ObstacleRight ||
                          kind == RoadEventKind::ObstacleCentre;
    // Steering answers obstacles alone: D counts for ObstacleCentre but not for RedLightA.
    if (key == VirtualKey::A || key == VirtualKey::D) {
        return obstacle;
    }
    return key == VirtualKey::S || key == VirtualKey::Space;
}

std::string_view KeyName(std::uint16_t key) {
    switch (key) {
    case VirtualKey::A:
        return "A";
    case VirtualKey::D:
        return "D";
    case VirtualKey::S:
        return "S";
    case VirtualKey::Space:
        return "SPACE";
    // Keys that are no reaction, such as W or Up, get an empty name.
    default:
        return {};
    }
}

// Each statement follows the judging (JudgeEvents) and the speed rules of the keys: an obstacle is
// an accident when the steering differs from the letter the latest obstacle asked for and the car
// moves; the sign above 60 km/h; a red light whenever the car moves.
const std::array<ExpectedReaction, kRoadEventKinds>& ExpectedReactions() {
    // Static because the caller receives a reference. Entries stand in enum order, so
    // IndexOf(kind) finds its own; a forgotten entry would still compile, as an empty text under
    // ObstacleLeft.
    static constexpr std::array<ExpectedReaction, kRoadEventKinds> reactions{{
        {RoadEventKind::ObstacleLeft,
         "Небезпека з ліва (1.bmp): кермо ліворуч, L — A (з прямого положення одне "
         "натискання, з правого два); або зупиніться."},
        {RoadEventKind::ObstacleRight,
         "Небезпека з права (2.bmp): кермо праворуч, R — D (з прямого положення одне "
         "натискання, з лівого два); або зупиніться."},
        {RoadEventKind::ObstacleCentre,
         "Небезпека по центру (3.bmp): кермо прямо, N — D з лівого положення, A з правого; "
         "доки A чи D ще не натискали, кермо не має жодного положення: натисніть A, потім D. "
         "Або зупиніться."},
        {RoadEventKind::SpeedLimit,
         "Обмеження швидкості 50 км (5.bmp): не більше 60 км/год. S знижує швидкість на 1 "
         "км/год; у 5-й передачі S не опускає її нижче 80 км/год: спершу DOWN до 4-ї або "
         "нижчої передачі."},
        {RoadEventKind::RedLightA,
         "Світлофор (6.bmp): зупиніться, швидкість 0. На нейтральній передачі (0) S зупиняє "
         "одразу; у 1-й S знижує по 1 км/год, а при 5 км/год і менше або понад 40 км/год "
         "ставить 0; у "
         "2-й–5-й S не зупиняє. Ручник (SPACE) знімає 15 км/год щосекунди, поки працює "
         "двигун."},
        {RoadEventKind::RedLightB,
         "Світлофор над дорогою (7.bmp): так само, швидкість 0 — S на нейтральній передачі "
         "чи в 1-й, або ручник (SPACE)."},
    }};
    return reactions;
}

std::array<std::string_view, 4> RoadEventRulesInGeneral() {
    // The 11 seconds come from Timer2Timer: ten ticks count 1 to 10, the eleventh resets to 0, so
    // 9 recurs every eleventh tick.
    return {
        "Реакції на події",
        "Подію оцінюють, коли лічильник праворуч угорі показує 9: раз на 11 секунд, поки "
        "працює двигун, тож оцінка може прийти і одразу після появи події.",
        "Подію не пройдено — аварія, і її оцінюють знову кожні 11 секунд, доки не буде "
        "пройдено. На місці (швидкість 0) проходить будь-яка подія.",
        "Нейтральна передача показує швидкість 0, але машина котиться далі з тією ж "
        "швидкістю. Дві небезпеки одразу оцінюються за кермом, якого вимагає остання.",
    };
}

} // namespace drivesim
