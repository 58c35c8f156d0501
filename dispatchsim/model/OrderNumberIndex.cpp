/*
 * Finds an order's position from its number, by a table while the numbers lie close together and
 * by binary search once they spread. numbers is filled in both modes, so add can switch from one
 * to the other at any point without rebuilding anything.
 */
#include "model/OrderNumberIndex.h"

#include <algorithm>
#include <stdexcept>

void OrderNumberIndex::clear() {
    numbers.clear();
    positionOf.clear();
    firstNumber = 0;
    dense = true;
    expected = 0;
}

void OrderNumberIndex::reserve(std::size_t count) {
    numbers.reserve(count);
    expected = count;
}

void OrderNumberIndex::add(int number) {
    if (!numbers.empty() && number <= numbers.back())
        throw std::invalid_argument("OrderNumberIndex: order numbers must grow");
    const std::size_t position = numbers.size();
    numbers.push_back(number);
    if (!dense)
        return;
    if (position == 0)
        firstNumber = number;
    // The numbers listed span some four times the list in a busy run (a car's queue holds older
    // orders than the rest); wider gaps would make the table outgrow the list.
    const auto offset = static_cast<std::size_t>(std::int64_t{number} - firstNumber);
    // The 1024 keeps short lists on the table: with nothing reserved, the second number may lie up
    // to 16 * 2 + 1024 = 1056 above the first. A position equal to kNone would read as a gap.
    if (offset > 16 * std::max(numbers.size(), expected) + 1024 || position >= kNone) {
        dense = false;
        positionOf = {};
        return;
    }
    // Skipped numbers become kNone: adding 5 and then 8 gives 0, kNone, kNone, 1.
    positionOf.resize(offset + 1, kNone);
    positionOf[offset] = static_cast<std::uint32_t>(position);
}

std::size_t OrderNumberIndex::find(int number) const {
    if (dense) {
        const std::int64_t offset = std::int64_t{number} - firstNumber;
        if (offset < 0 || offset >= static_cast<std::int64_t>(positionOf.size()))
            return npos;
        const std::uint32_t position = positionOf[static_cast<std::size_t>(offset)];
        return position == kNone ? npos : position;
    }
    const auto it = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (it == numbers.end() || *it != number)
        return npos;
    return static_cast<std::size_t>(it - numbers.begin());
}
