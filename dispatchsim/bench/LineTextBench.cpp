// A minute's log lines (2,240: a minute of 20,000 cars, of two minutes in turn, so that a line's
// length changes from one minute to the next as in a run) written over the lines of the minute
// before, each a string of its own put together piece by piece (ComposeLine), against the lines
// appended to one block kept from minute to minute, the head and number copied as blocks and the
// tail of a length known at the call (NumberTexts::appendLine).
#include "model/LineText.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 2'240;
constexpr int kCars = 20'000;
constexpr char kArrived[] = " прибуло на місце призначення.";
constexpr char kNext[] = " виконало замовлення і поїхало на нове.";

std::vector<int> CarsOfMinute(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> car(1, kCars);
    std::vector<int> cars(kLines);
    for (int& k : cars)
        k = car(random);
    return cars;
}

void BM_ComposeLinePieceByPiece(benchmark::State& state) {
    const std::vector<int> minutes[] = {CarsOfMinute(5), CarsOfMinute(6)};
    NumberTexts texts;
    texts.reset(kCars);
    std::size_t minute = 0;
    const std::string stamp = "05г.:23хв. : Авто №";
    std::vector<std::string> log(kLines);
    for (auto _ : state) {
        const std::vector<int>& cars = minutes[minute++ % 2];
        for (std::size_t i = 0; i < log.size(); ++i) {
            const int k = cars[i];
            ComposeLine(log[i], stamp, texts(k),
                        std::string_view(k % 2 != 0 ? std::string_view(kArrived)
                                                    : std::string_view(kNext)));
        }
        benchmark::DoNotOptimize(log.data());
    }
}
BENCHMARK(BM_ComposeLinePieceByPiece);

void BM_AppendLineInBlocks(benchmark::State& state) {
    const std::vector<int> minutes[] = {CarsOfMinute(5), CarsOfMinute(6)};
    NumberTexts texts;
    texts.reset(kCars);
    std::size_t minute = 0;
    const LineHead stamp("05г.:23хв. : Авто №");
    LineBlock log;
    for (auto _ : state) {
        log.clear();
        for (const int k : minutes[minute++ % 2]) {
            if (k % 2 != 0)
                texts.appendLine(log, stamp, k, kArrived);
            else
                texts.appendLine(log, stamp, k, kNext);
        }
        benchmark::DoNotOptimize(log.back().data());
    }
}
BENCHMARK(BM_AppendLineInBlocks);

} // namespace
