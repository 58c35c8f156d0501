#include "model/OrderNumberIndex.h"

#include <algorithm>
#include <functional>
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

void OrderNumberIndex::refill(std::vector<int>&& added) {
    numbers = std::move(added);
    expected = 0;
    positionOf.clear();
    dense = true;
    firstNumber = numbers.empty() ? 0 : numbers.front();
    if (numbers.empty())
        return;
    // The same judgement as add() makes at the last number, which spreads the widest.
    const auto widest = static_cast<std::size_t>(std::int64_t{numbers.back()} - firstNumber);
    if (widest > 16 * numbers.size() + 1024 || numbers.size() - 1 >= kNone) {
        dense = false;
        if (std::adjacent_find(numbers.begin(), numbers.end(), std::greater_equal<>()) !=
            numbers.end())
            refuseNotGrowing();
        return;
    }
    positionOf.assign(widest + 1, kNone);
    std::uint32_t* const table = positionOf.data();
    std::uint64_t previous = 0;
    for (std::size_t position = 0; position < numbers.size(); ++position) {
        const auto offset =
            static_cast<std::uint64_t>(std::int64_t{numbers[position]} - firstNumber);
        // Growing numbers stay within the table, each past the one before.
        if ((offset <= previous && position != 0) || offset > widest)
            refuseNotGrowing();
        table[offset] = static_cast<std::uint32_t>(position);
        previous = offset;
    }
}

void OrderNumberIndex::refuseNotGrowing() {
    clear();
    throw std::invalid_argument("OrderNumberIndex: order numbers must grow");
}

std::vector<int> OrderNumberIndex::takeNumbers() {
    std::vector<int> taken = std::move(numbers);
    clear();
    taken.clear();
    return taken;
}

std::size_t OrderNumberIndex::findByHalves(int number) const {
    const auto it = std::lower_bound(numbers.begin(), numbers.end(), number);
    if (it == numbers.end() || *it != number)
        return npos;
    return static_cast<std::size_t>(it - numbers.begin());
}
