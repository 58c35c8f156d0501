#include "model/OrderGenerator.h"

#include <random>
#include <stdexcept>

namespace {

// A Poisson draw of mean at most 1 ends within this many steps but for a chance far below one in
// 2^53, which is as fine as the uniform draw itself.
constexpr int kMostPerPart = 40;

// e^-x for 0 <= x <= 1 from the series of e^x, whose terms are all positive: the same bits with
// every library, which exp() does not promise.
double ExpMinus(double x) {
    double term = 1;
    double sum = 1;
    for (int k = 1; k <= 30; ++k) {
        term *= x / k;
        sum += term;
    }
    return 1 / sum;
}

} // namespace

OrderGenerator::OrderGenerator(std::uint64_t seed, int perHour, int pointCount)
    : state(seed), perHour(perHour), pointCount(pointCount) {
    if (perHour < 0)
        throw std::invalid_argument("Кількість замовлень за годину не може бути від'ємною.");
    if (perHour == 0)
        return;
    if (pointCount < 2)
        throw std::invalid_argument(
            "Для автоматичних замовлень потрібно щонайменше два пункти призначення.");
    parts = static_cast<int>((std::int64_t{perHour} + 59) / 60);
    partMean = perHour / (60.0 * parts);
    partStart = ExpMinus(partMean);
}

std::uint64_t OrderGenerator::next() {
    // SplitMix64.
    std::uint64_t z = (state += 0x9E37'79B9'7F4A'7C15);
    z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9;
    z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EB;
    return z ^ (z >> 31);
}

int OrderGenerator::below(std::uint32_t bound) {
    // Lemire's multiply and shift, with the rejection that makes it exactly uniform.
    std::uint64_t product = (next() >> 32) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = (next() >> 32) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(product >> 32);
}

int OrderGenerator::poissonPart() {
    // The count whose cumulative probability first passes a uniform draw in [0, 1).
    const double u = static_cast<double>(next() >> 11) * 0x1.0p-53;
    double probability = partStart;
    double cumulative = probability;
    int count = 0;
    while (u >= cumulative && count < kMostPerPart) {
        ++count;
        probability *= partMean / count;
        cumulative += probability;
    }
    return count;
}

void OrderGenerator::Draw(std::vector<Proposal>& minuteOrders) {
    std::int64_t count = 0;
    for (int part = 0; part < parts; ++part)
        count += poissonPart();
    const auto points = static_cast<std::uint32_t>(pointCount);
    for (std::int64_t i = 0; i < count; ++i) {
        Proposal order;
        order.A = below(points) + 1;
        order.B = below(points - 1) + 1;
        if (order.B >= order.A)
            ++order.B;
        minuteOrders.push_back(order);
    }
}

std::uint64_t OrderGenerator::FreshSeed() {
    std::random_device entropy;
    return (std::uint64_t{entropy()} << 32 | entropy()) & 0x7FFF'FFFF;
}
