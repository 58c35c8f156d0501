// A simulated day's log (the lines of a 1000-point city with 10,000 cars and 6,000 orders an hour,
// 431,000 lines in UTF-8, as the model writes them) encoded to Windows-1251 a line at a time, as
// the log writer does: through the table, through iconv(3), and through Qt's encoder after a
// UTF-16 copy, which the writer did before. No file is written.
#include "formkit/Windows1251Table.h"

#include <QString>
#include <QStringEncoder>

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& DayOfLines() {
    static const std::vector<std::string> lines = [] {
        std::mt19937 random(1);
        std::uniform_int_distribution<int> car(1, 10'000);
        std::uniform_int_distribution<int> point(1, 1000);
        std::uniform_int_distribution<int> kind(0, 2);
        std::vector<std::string> made;
        made.reserve(431'000);
        for (int minute = 0; made.size() < 431'000; ++minute) {
            const std::string stamp = (minute / 60 < 10 ? "0" : "") + std::to_string(minute / 60) +
                                      "г.:" + (minute % 60 < 10 ? "0" : "") +
                                      std::to_string(minute % 60) + "хв.";
            // A minute: some 200 legs ending, then 100 orders.
            for (int i = 0; i < 200; ++i) {
                static const char* const said[] = {" прибуло на місце призначення.",
                                                   " виконало замовлення і поїхало на нове.",
                                                   " виконало замовлення і повернулось на базу."};
                made.push_back(stamp + " : Авто №" + std::to_string(car(random)) +
                               said[kind(random)]);
            }
            for (int i = 0; i < 100; ++i)
                made.push_back(
                    stamp + " : Прийнято замовлення з пункту " + std::to_string(point(random)) +
                    " в пункт " + std::to_string(point(random)) +
                    ".  Замовлення візьме авто під номером: " + std::to_string(car(random)) +
                    " як тіки виконає своє попереднє замовлення");
        }
        return made;
    }();
    return lines;
}

void Count(benchmark::State& state, std::int64_t bytes) {
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["lines"] = static_cast<double>(DayOfLines().size());
}

void BM_Encode1251Table(benchmark::State& state) {
    const formkit::Windows1251Table* table = formkit::Windows1251Table::Get();
    std::vector<char> out(4096);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& line : DayOfLines()) {
            char* end = table->Encode(line, out.data());
            bytes += end - out.data();
        }
        benchmark::DoNotOptimize(bytes);
    }
    Count(state, bytes);
}
BENCHMARK(BM_Encode1251Table)->Unit(benchmark::kMillisecond);

void BM_Encode1251Iconv(benchmark::State& state) {
    iconv_t converter = iconv_open("CP1251", "UTF-8");
    std::vector<char> out(4096);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& line : DayOfLines()) {
            char* in = const_cast<char*>(line.data());
            std::size_t inLeft = line.size();
            char* to = out.data();
            std::size_t outLeft = out.size();
            if (iconv(converter, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1))
                state.SkipWithError("iconv refused a line");
            bytes += to - out.data();
        }
        benchmark::DoNotOptimize(bytes);
    }
    iconv_close(converter);
    Count(state, bytes);
}
BENCHMARK(BM_Encode1251Iconv)->Unit(benchmark::kMillisecond);

// The way the writer went before: each line copied into UTF-16, then Qt's (ICU's) encoder.
void BM_Encode1251QtFromUtf8(benchmark::State& state) {
    QStringEncoder encoder("windows-1251");
    QByteArray out;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& line : DayOfLines()) {
            const QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
            out.resize(encoder.requiredSpace(text.size()));
            char* end = encoder.appendToBuffer(out.data(), text);
            bytes += end - out.data();
        }
        benchmark::DoNotOptimize(bytes);
    }
    Count(state, bytes);
}
BENCHMARK(BM_Encode1251QtFromUtf8)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
