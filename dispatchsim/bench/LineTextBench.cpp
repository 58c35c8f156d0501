// A minute's log lines (2,240: a minute of 20,000 cars) written over the lines of the minute
// before, piece by piece (ComposeLine) against the head and number as blocks and the tail of a
// length known at the call (NumberTexts::composeLine).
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

std::vector<int> CarsOfMinute() {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> car(1, kCars);
    std::vector<int> cars(kLines);
    for (int& k : cars)
        k = car(random);
    return cars;
}

void BM_ComposeLinePieceByPiece(benchmark::State& state) {
    const std::vector<int> cars = CarsOfMinute();
    NumberTexts texts;
    texts.reset(kCars);
    const std::string stamp = "05г.:23хв. : Авто №";
    std::vector<std::string> log(kLines);
    for (auto _ : state) {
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

void BM_ComposeLineInBlocks(benchmark::State& state) {
    const std::vector<int> cars = CarsOfMinute();
    NumberTexts texts;
    texts.reset(kCars);
    const LineHead stamp("05г.:23хв. : Авто №");
    std::vector<std::string> log(kLines);
    for (auto _ : state) {
        for (std::size_t i = 0; i < log.size(); ++i) {
            const int k = cars[i];
            if (k % 2 != 0)
                texts.composeLine(log[i], stamp, k, kArrived);
            else
                texts.composeLine(log[i], stamp, k, kNext);
        }
        benchmark::DoNotOptimize(log.data());
    }
}
BENCHMARK(BM_ComposeLineInBlocks);

} // namespace
