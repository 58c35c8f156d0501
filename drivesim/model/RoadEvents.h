#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace drivesim {

// The six road events, each with a picture of its own, in the order the judging takes them.
enum class RoadEventKind : std::uint8_t {
    ObstacleLeft,
    ObstacleRight,
    ObstacleCentre,
    SpeedLimit,
    RedLightA,
    RedLightB,
};
inline constexpr std::size_t kRoadEventKinds = 6;

inline constexpr std::array<RoadEventKind, kRoadEventKinds> kAllRoadEvents{
    RoadEventKind::ObstacleLeft, RoadEventKind::ObstacleRight, RoadEventKind::ObstacleCentre,
    RoadEventKind::SpeedLimit,   RoadEventKind::RedLightA,     RoadEventKind::RedLightB,
};

constexpr std::size_t IndexOf(RoadEventKind kind) {
    return static_cast<std::size_t>(kind);
}

// "1.bmp", "2.bmp", "3.bmp", "5.bmp", "6.bmp", "7.bmp".
std::string_view PictureOf(RoadEventKind kind);

// Every picture the car shows: the six events' and the two accidents' ("4.bmp", "8.bmp").
inline constexpr std::array<std::string_view, 8> kRoadPictures{"1.bmp", "2.bmp", "3.bmp", "4.bmp",
                                                               "5.bmp", "6.bmp", "7.bmp", "8.bmp"};

// The keys the judging of `kind` reads the effect of: the steering keys (A, D) for an obstacle,
// and for every event the keys that take speed off (S and SPACE, the handbrake). The first of them
// after the picture appears is the driver's reaction.
bool IsReactionTo(RoadEventKind kind, std::uint16_t key);

// The key's name as the help writes it ("A", "SPACE").
std::string_view KeyName(std::uint16_t key);

// For the help: what the judging expects of the driver, in its words, event by event, and what
// holds for all of them. UTF-8.
struct ExpectedReaction {
    RoadEventKind kind;
    std::string_view reaction;
};
const std::array<ExpectedReaction, kRoadEventKinds>& ExpectedReactions();
// Lines of the help's part on road events, the heading first, each reaction a line of its own.
std::array<std::string_view, 4> RoadEventRulesInGeneral();

} // namespace drivesim
