// City files of a 1000-point city (1,002,001 cells, a random fill): reading and writing through
// the JSON library the program uses (nlohmann-json, read event by event) beside Qt's
// QJsonDocument, and opening and saving in the configuration window. Run by hand:
//   build/<folder>/dispatchsim/bench/dispatchsim_city_bench
// Prints the file's size and the peak memory of one opening above what the window already holds.

#include "windows/Main_Cond.h"
#include "windows/PrkWrk.h"

#include "files/CityFile.h"
#include "formkit/AtomicFile.h"
#include "formkit/Dialogs.h"
#include "formkit/Program.h"
#include "formkit/SpinEdit.h"
#include "formkit/StringGrid.h"
#include "formkit/Timer.h"

#include "formkit/bench/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using dispatchsim::CityText;
using dispatchsim::Form1;

QString g_path;
QString g_savePath;
double g_openPeakMegabytes = 0; // one opening's peak above what the window held before

// The resident memory now and its peak since the last reset, in MB (/proc/self/status).
double StatusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(std::string(field).size())) / 1024.0;
        }
    }
    return 0;
}

void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The same city read through QJsonDocument, each cell to its text as the program keeps it.
CityText ReadWithQJsonDocument(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    CityText city;
    const auto textOf = [](const QJsonValue& value) {
        if (value.isString()) {
            return value.toString().toStdString();
        }
        const double number = value.toDouble();
        return std::to_string(static_cast<long long>(std::llround(number)));
    };
    const QJsonArray rows = object.value(QLatin1String("distances")).toArray();
    for (const QJsonValue& row : rows) {
        for (const QJsonValue& cell : row.toArray()) {
            city.AppendCell(textOf(cell));
        }
        city.EndColumn();
    }
    city.fields = {object.value(QLatin1String("name")).toString(),
                   QString::fromStdString(textOf(object.value(QLatin1String("cars")))),
                   QString::fromStdString(textOf(object.value(QLatin1String("fee")))),
                   QString::fromStdString(textOf(object.value(QLatin1String("points"))))};
    return city;
}

void WriteWithQJsonDocument(const QString& path, const CityText& city) {
    QJsonArray rows;
    for (int c = 1; c <= city.Side(); ++c) {
        QJsonArray row;
        for (int r = 1; r <= city.Side(); ++r) {
            row.append(std::stoi(std::string(city.Cell(c, r))));
        }
        rows.append(row);
    }
    QJsonObject object{{"format", "dispatchsim-city"},
                       {"version", 1},
                       {"name", city.fields.name},
                       {"cars", city.fields.cars.toInt()},
                       {"fee", city.fields.fee.toInt()},
                       {"points", city.fields.points.toInt()},
                       {"distances", rows}};
    formkit::AtomicFile file(path);
    file.Write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    file.Commit();
}

void BM_ReadCityFile(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(dispatchsim::ReadCityFile(g_path));
    }
}

// The fastest JSON parser Debian carries on the same file, alone: simdjson's On-Demand front end
// loads the file and visits every value, a string's text unescaped, a number's token, and keeps
// nothing. What the program's reading is measured against, with a parser made for each reading
// (as a program reading one file makes it: its buffers, about three times the file, are new
// memory) and with one parser kept from reading to reading.
std::size_t ParseWithSimdjson(simdjson::ondemand::parser& parser, const std::string& path) {
    simdjson::padded_string json;
    std::size_t seen = 0;
    if (simdjson::padded_string::load(path).get(json)) {
        return 0;
    }
    simdjson::ondemand::document document;
    if (parser.iterate(json).get(document)) {
        return 0;
    }
    for (auto field : document.get_object()) {
        std::string_view key = field.unescaped_key();
        simdjson::ondemand::value value = field.value();
        if (key != "distances") {
            seen += value.raw_json_token().size();
            continue;
        }
        for (auto row : value.get_array()) {
            for (auto cell : row.get_array()) {
                simdjson::ondemand::value v = cell.value();
                if (v.type() == simdjson::ondemand::json_type::string)
                    seen += std::string_view(v.get_string()).size();
                else
                    seen += v.raw_json_token().size();
            }
        }
    }
    return seen;
}

void BM_ParseWithSimdjson(benchmark::State& state, bool keepParser) {
    const std::string path = g_path.toStdString();
    simdjson::ondemand::parser kept;
    for (auto _ : state) {
        std::size_t seen = 0;
        if (!keepParser) {
            simdjson::ondemand::parser parser;
            seen = ParseWithSimdjson(parser, path);
        } else {
            seen = ParseWithSimdjson(kept, path);
        }
        if (seen == 0) {
            state.SkipWithError("simdjson could not read the file");
            return;
        }
        benchmark::DoNotOptimize(seen);
    }
}

void BM_ReadWithQJsonDocument(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadWithQJsonDocument(g_path));
    }
}

void BM_WriteCityFile(benchmark::State& state) {
    const CityText city = dispatchsim::ReadCityFile(g_path);
    for (auto _ : state) {
        dispatchsim::WriteCityFile(g_savePath, city);
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(g_savePath).size()) / 1e6;
}

void BM_WriteWithQJsonDocument(benchmark::State& state) {
    const CityText city = dispatchsim::ReadCityFile(g_path);
    for (auto _ : state) {
        WriteWithQJsonDocument(g_savePath, city);
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(g_savePath).size()) / 1e6;
}

// Opening in the window: read, every cell written to the grid (the other cells of the largest
// city emptied), laid out.
void BM_OpenCity(benchmark::State& state) {
    for (auto _ : state) {
        if (!Form1->OpenCity(g_path)) {
            state.SkipWithError("not opened");
        }
        QCoreApplication::processEvents();
    }
    state.counters["peak_above_window_MB"] = g_openPeakMegabytes;
}

void BM_SaveCity(benchmark::State& state) {
    Form1->OpenCity(g_path);
    for (auto _ : state) {
        Form1->MnSaveClick();
    }
    state.counters["file_MB"] = static_cast<double>(QFileInfo(g_path).size()) / 1e6;
}

// A reading in a process of its own, the first of that process, as `dispatchsim --run` and an
// opening in a new window read a city: every buffer is new memory, paid for in page faults. The
// child reads once (ReadOnce) and says how long the reading took, in nanoseconds.
constexpr char kReadOnce[] = "--read-once";

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

int ReadOnce(const char* what, const char* path) {
    const long faultsBefore = MinorFaults();
    const auto started = std::chrono::steady_clock::now();
    std::size_t seen = 0;
    if (std::string_view(what) == "program") {
        seen = std::size_t(dispatchsim::ReadCityFile(QString::fromUtf8(path)).Side());
    } else {
        simdjson::ondemand::parser parser;
        seen = ParseWithSimdjson(parser, path);
    }
    const auto took = std::chrono::steady_clock::now() - started;
    std::printf(
        "%lld %zu %ld\n",
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count()),
        seen, MinorFaults() - faultsBefore);
    return seen == 0 ? 1 : 0;
}

void BM_ReadInFreshProcess(benchmark::State& state, const char* what) {
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kReadOnce), QString::fromLatin1(what), g_path});
        if (!child.waitForFinished() || child.exitCode() != 0) {
            state.SkipWithError("the reading process failed");
            return;
        }
        const QList<QByteArray> said = child.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(said.front().toDouble() / 1e9);
        state.counters["page_faults"] = said.back().toDouble();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == kReadOnce) {
        return ReadOnce(argv[2], argv[3]);
    }
    formkit::bench::UseOffscreenUnlessChosen();
    QStandardPaths::setTestModeEnabled(true); // the recent cities of a benchmark are no user's
    QApplication application(argc, argv);
    formkit::InitProgram("dispatchsim");
    formkit::SetBoxHook([](formkit::BoxKind, const QString&, const QString& text) {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
    });
    formkit::SetQuestionHook([](const QString&, const QString&) { return formkit::Answer::No; });
    auto form1 = std::make_unique<dispatchsim::TForm1>();
    auto form2 = std::make_unique<dispatchsim::TForm2>();
    Form1 = form1.get();
    dispatchsim::Form2 = form2.get();
    Form1->SeCount->SetValue(1000);
    Form1->Show();
    QCoreApplication::processEvents();
    Form1->BtRandomClick();

    QTemporaryDir folder;
    g_path = QDir(folder.path()).filePath(QStringLiteral("city.city.json"));
    g_savePath = QDir(folder.path()).filePath(QStringLiteral("saved.city.json"));
    formkit::SetSaveDialogHook([](const QString&) { return std::optional<QString>(g_path); });
    Form1->MnSaveAsClick();
    std::printf("file of a 1000-point city: %.2f MB\n",
                static_cast<double>(QFileInfo(g_path).size()) / 1e6);

    // One opening over a window that already shows a 1000-point city.
    const double before = StatusMegabytes("VmRSS:");
    ResetPeakMemory();
    Form1->OpenCity(g_path);
    g_openPeakMegabytes = StatusMegabytes("VmHWM:") - before;
    std::printf("peak memory of opening above the window's own: %.1f MB\n", g_openPeakMegabytes);

    benchmark::RegisterBenchmark("BM_ReadCityFile/1000", BM_ReadCityFile)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ParseWithSimdjson/1000/new_parser", BM_ParseWithSimdjson,
                                 false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ParseWithSimdjson/1000/kept_parser", BM_ParseWithSimdjson,
                                 true)
        ->Unit(benchmark::kMillisecond);
    // Alternating, each its own process: the program's reading, then simdjson's parse.
    for (const char* what : {"program", "simdjson"}) {
        benchmark::RegisterBenchmark((std::string("BM_ReadInFreshProcess/1000/") + what).c_str(),
                                     BM_ReadInFreshProcess, what)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_ReadWithQJsonDocument/1000", BM_ReadWithQJsonDocument)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WriteCityFile/1000", BM_WriteCityFile)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_WriteWithQJsonDocument/1000", BM_WriteWithQJsonDocument)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenCity/1000", BM_OpenCity)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SaveCity/1000", BM_SaveCity)->Unit(benchmark::kMillisecond);
    formkit::bench::RunBenchmarks(argc, argv);
    form2->Timer->SetEnabled(false);
    form2.reset();
    form1.reset();
    return 0;
}
