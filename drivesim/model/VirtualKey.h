#pragma once

#include <cstdint>

// The virtual-key codes of the keys the car is driven with, as the main window's key handler
// receives them; the window maps its physical keys to them. A Latin letter's code is its capital.
namespace drivesim::VirtualKey {

inline constexpr std::uint16_t Enter = 13;
inline constexpr std::uint16_t Space = 32;
// Left and Right drive nothing; the window passes them on all the same.
inline constexpr std::uint16_t Left = 37;
inline constexpr std::uint16_t Up = 38;
inline constexpr std::uint16_t Right = 39;
inline constexpr std::uint16_t Down = 40;
inline constexpr std::uint16_t A = 65;
inline constexpr std::uint16_t D = 68;
inline constexpr std::uint16_t S = 83;
inline constexpr std::uint16_t V = 86;
inline constexpr std::uint16_t W = 87;
inline constexpr std::uint16_t Z = 90;

} // namespace drivesim::VirtualKey
