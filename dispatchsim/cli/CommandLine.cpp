#include "cli/CommandLine.h"

#include "cli/ProgressBar.h"
#include "cli/RunInputs.h"
#include "cli/SummaryFile.h"
#include "files/TextFiles.h"

#include "formkit/AtomicFile.h"
#include "formkit/Error.h"
#include "formkit/Program.h"
#include "formkit/Windows1251Writer.h"
#include "model/FleetRun.h"
#include "model/OrderGenerator.h"
#include "model/OrdersCsv.h"
#include "model/RunBuildError.h"
#include "model/Simulation.h"
#include "model/StatisticsCsv.h"

#include "ProjectInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>

#include <unistd.h>

namespace dispatchsim {

namespace {

constexpr std::int64_t kMaxMinutes = 1'000'000; // nearly two years; a row of statistics a minute
constexpr int kMaxOrdersPerHour = 100'000;

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void Print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// The options of both ways to start the program, for --help: name, what it does, its value.
struct OptionText {
    const char* name;
    const char* help;
    const char* value;
};
constexpr OptionText kOptions[] = {
    {"run", "Прогнати місто CITY без вікон і вийти.", "CITY"},
    {"minutes", "Скільки змодельованих хвилин прогнати (0..1000000).", "M"},
    {"orders", "Замовлення з файлу CSV: minute,from,to.", "ORDERS.csv"},
    {"orders-per-hour", "Автоматичні замовлення: скільки за годину (0..100000).", "R"},
    {"seed", "Зерно автоматичних замовлень (ціле від 0).", "S"},
    {"cars", "К-ть авто замість вказаної в місті.", "N"},
    {"fee", "Плата за 1 км замість вказаної в місті.", "F"},
    {"log", "Записати лог (Windows-1251, CR LF), як \"Зберегти лог\".", "FILE"},
    {"stats", "Записати статистику кожної хвилини (CSV).", "FILE"},
    {"orders-out", "Записати замовлення прогону (CSV).", "FILE"},
    {"summary", "Дописати рядок підсумку до таблиці CSV.", "FILE"},
};

void AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        Text("Модель роботи автопарку таксі. Без --run відкриває вікна (FILE: місто, "
             "*.city.json); з --run проганяє місто без вікон і пише підсумок."));
    for (const OptionText& option : kOptions) {
        parser.addOption(QCommandLineOption(QString::fromUtf8(option.name), Text(option.help),
                                            QString::fromUtf8(option.value)));
    }
    parser.addPositionalArgument(QStringLiteral("FILE"), Text("Місто, яке відкрити у вікні."),
                                 QStringLiteral("[FILE]"));
}

std::optional<std::int64_t> WholeNumber(const QString& text, std::int64_t low, std::int64_t high) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

QString Range(const char* option, std::int64_t low, std::int64_t high) {
    return Text("%1 має бути цілим числом від %2 до %3.")
        .arg(QString::fromUtf8(option))
        .arg(low)
        .arg(high);
}

// The run's log as "Зберегти лог" writes it, a line at a time as the run goes.
class LogFile {
public:
    explicit LogFile(const QString& path) : file(path), path(path) {}

    void Append(const std::string& utf8) {
        ++lines;
        if (!file.WriteUtf8Line(utf8)) {
            file.Fail(formkit::UnencodableLineMessage(lines, path));
        }
    }
    void Commit() { file.Commit(); }

private:
    formkit::Windows1251Writer file;
    QString path;
    qsizetype lines = 0;
};

struct Totals {
    std::int64_t pickedUp = 0;
    std::int64_t waitSum = 0;
    int maxWait = 0;
};

Totals WaitTotals(const std::vector<MinuteStatistics>& rows) {
    Totals totals;
    for (const MinuteStatistics& row : rows) {
        totals.pickedUp += row.pickedUp;
        totals.waitSum += row.waitSum;
        if (row.pickedUp > 0) {
            totals.maxWait = std::max(totals.maxWait, row.maxWait);
        }
    }
    return totals;
}

QString MeanWait(const Totals& totals) {
    return QString::fromStdString(MeanWaitText(totals.waitSum, totals.pickedUp));
}

} // namespace

bool IsCommandLineRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            return false;
        }
        if (argument == "--run" || argument.starts_with("--run=") || argument == "--help" ||
            argument == "-h" || argument == "--help-all" || argument == "--version" ||
            argument == "-v") {
            return true;
        }
    }
    return false;
}

std::variant<RunRequest, QString> ParseRunRequest(const QStringList& arguments) {
    QCommandLineParser parser;
    AddOptions(parser);
    if (!parser.parse(QStringList{QStringLiteral("dispatchsim")} + arguments)) {
        return parser.errorText();
    }
    RunRequest request;
    request.city = parser.value(QStringLiteral("run"));
    if (request.city.isEmpty()) {
        return Text("Вкажіть місто: --run CITY.city.json.");
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Text("Зайвий аргумент: %1.").arg(parser.positionalArguments().first());
    }
    if (!parser.isSet(QStringLiteral("minutes"))) {
        return Text("Вкажіть, скільки хвилин прогнати: --minutes M.");
    }
    const auto minutes = WholeNumber(parser.value(QStringLiteral("minutes")), 0, kMaxMinutes);
    if (!minutes) {
        return Range("--minutes", 0, kMaxMinutes);
    }
    request.minutes = *minutes;
    if (parser.isSet(QStringLiteral("orders")) && parser.isSet(QStringLiteral("orders-per-hour"))) {
        return Text("--orders і --orders-per-hour не можна вказати разом.");
    }
    request.orders = parser.value(QStringLiteral("orders"));
    if (parser.isSet(QStringLiteral("orders")) && request.orders.isEmpty()) {
        return Text("Вкажіть файл замовлень: --orders ORDERS.csv.");
    }
    if (parser.isSet(QStringLiteral("orders-per-hour"))) {
        const auto perHour =
            WholeNumber(parser.value(QStringLiteral("orders-per-hour")), 0, kMaxOrdersPerHour);
        if (!perHour) {
            return Range("--orders-per-hour", 0, kMaxOrdersPerHour);
        }
        request.ordersPerHour = static_cast<int>(*perHour);
    }
    if (parser.isSet(QStringLiteral("seed"))) {
        if (!request.ordersPerHour) {
            return Text("--seed задає зерно автоматичних замовлень: вкажіть і --orders-per-hour.");
        }
        bool ok = false;
        const qulonglong seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok) {
            return Text("--seed має бути цілим числом від 0 до 18446744073709551615.");
        }
        request.seed = seed;
    }
    if (parser.isSet(QStringLiteral("cars"))) {
        request.cars = parser.value(QStringLiteral("cars"));
    }
    if (parser.isSet(QStringLiteral("fee"))) {
        request.fee = parser.value(QStringLiteral("fee"));
    }
    request.log = parser.value(QStringLiteral("log"));
    request.stats = parser.value(QStringLiteral("stats"));
    request.ordersOut = parser.value(QStringLiteral("orders-out"));
    request.summary = parser.value(QStringLiteral("summary"));
    return request;
}

RunStatus RunHeadless(const RunRequest& request, std::FILE* out, std::FILE* err, bool progress) {
    const auto started = std::chrono::steady_clock::now();
    const auto refuse = [&](RunStatus status, const QString& message) {
        Print(err, QStringLiteral("dispatchsim: %1\n").arg(message));
        return status;
    };

    std::unique_ptr<RunInputs> inputs;
    FleetRun run;
    std::vector<PlacedOrder> schedule;
    try {
        inputs = std::make_unique<RunInputs>(request.city, request.cars, request.fee);
        if (const QString refusal = inputs->StartRefusal(); !refusal.isEmpty()) {
            return refuse(RunStatus::BadInput,
                          Text("місто \"%1\": %2").arg(formkit::ShownPath(request.city), refusal));
        }
        run.reset();
        run.build(inputs->Cars(), inputs->Points(), inputs->Fee(), inputs->Cells());
        if (!request.orders.isEmpty()) {
            schedule = ReadOrdersFile(request.orders, inputs->Points());
        }
    } catch (const RunBuildError& error) {
        return refuse(RunStatus::BadInput,
                      Text("місто \"%1\": %2")
                          .arg(formkit::ShownPath(request.city), QString::fromUtf8(error.what())));
    } catch (const formkit::Error& error) {
        return refuse(RunStatus::BadInput, error.message());
    }

    const std::uint64_t seed = request.seed.value_or(OrderGenerator::FreshSeed());
    Simulation simulation(run);
    if (request.ordersPerHour) {
        try {
            simulation.SetGenerator(OrderGenerator(seed, *request.ordersPerHour, inputs->Points()));
        } catch (const std::invalid_argument& error) {
            // Too few points for an order between two different ones.
            return refuse(RunStatus::BadInput, Text("місто \"%1\": %2")
                                                   .arg(formkit::ShownPath(request.city),
                                                        QString::fromUtf8(error.what())));
        }
    }
    simulation.SetSchedule(std::move(schedule));

    try {
        std::optional<LogFile> log;
        if (!request.log.isEmpty()) {
            log.emplace(request.log);
        }
        run.setLogKept(log.has_value());
        ProgressBar bar(err, progress, request.minutes);
        TickReport report;
        simulation.ConfirmDue(report.log);
        for (std::int64_t minute = 0;; ++minute) {
            if (log) {
                for (const std::string& line : report.log) {
                    log->Append(line);
                }
            }
            if (minute == request.minutes) {
                break;
            }
            simulation.Advance(report); // its tick writes over the lines, keeping their storage
            bar.Show(minute + 1);
        }
        bar.Finish();
        if (!request.stats.isEmpty()) {
            WriteTextFile(request.stats,
                          [&](const TextSink& sink) { WriteStatisticsCsv(run.MinuteLog(), sink); });
        }
        if (!request.ordersOut.isEmpty()) {
            WriteTextFile(request.ordersOut,
                          [&](const TextSink& sink) { WriteOrdersCsv(run.PlacedOrders(), sink); });
        }
        if (log) {
            log->Commit();
        }
    } catch (const formkit::Error& error) {
        return refuse(RunStatus::NotWritten, error.message());
    }

    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const Totals totals = WaitTotals(run.MinuteLog());
    const int waiting = run.GetLastZ() - run.GetDoneZ();
    const QString maxWait = totals.pickedUp > 0 ? QString::number(totals.maxWait) : QString();
    if (!request.summary.isEmpty()) {
        const QString line = QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11\n")
                                 .arg(inputs->Cars())
                                 .arg(inputs->Fee())
                                 .arg(inputs->Points())
                                 .arg(request.minutes)
                                 .arg(run.GetLastZ())
                                 .arg(run.GetDoneZ())
                                 .arg(waiting)
                                 .arg(run.GetSumMoney())
                                 .arg(MeanWait(totals), maxWait)
                                 .arg(wall, 0, 'f', 3);
        try {
            AppendSummaryLine(request.summary,
                              "cars,fee,points,minutes,orders,done,waiting,revenue,mean_wait_min,"
                              "max_wait_min,wall_s\n",
                              line.toStdString());
        } catch (const formkit::Error& error) {
            return refuse(RunStatus::NotWritten, error.message());
        }
    }
    QString words = Text("Місто \"%1\": %2 авто, плата %3 грн. за 1 км, %4 пунктів; %5 хв.\n")
                        .arg(formkit::ShownPath(request.city))
                        .arg(inputs->Cars())
                        .arg(inputs->Fee())
                        .arg(inputs->Points())
                        .arg(request.minutes);
    if (request.ordersPerHour) {
        words += Text("Автоматичні замовлення: %1 за годину, зерно %2.\n")
                     .arg(*request.ordersPerHour)
                     .arg(seed);
    }
    words += Text("Замовлень прийнято: %1, виконано: %2, у черзі: %3.\n")
                 .arg(run.GetLastZ())
                 .arg(run.GetDoneZ())
                 .arg(waiting);
    words += Text("Сума виручки: %1 грн.\n").arg(run.GetSumMoney());
    if (totals.pickedUp > 0) {
        words += Text("Очікування авто: у середньому %1 хв, найдовше %2 хв.\n")
                     .arg(MeanWait(totals), maxWait);
    } else {
        words += Text("Очікування авто: жодного замовлення ще не забрано.\n");
    }
    words += Text("Час прогону: %1 с.\n").arg(wall, 0, 'f', 3);
    Print(out, words);
    return RunStatus::Done;
}

int RunCommandLine(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dispatchsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VS_VERSION));
    formkit::LoadQtTranslations();
    QCommandLineParser parser;
    AddOptions(parser);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    if (parser.parse(QCoreApplication::arguments())) {
        if (parser.isSet(help)) {
            parser.showHelp(0);
        }
        if (parser.isSet(version)) {
            parser.showVersion();
        }
    }
    const auto request = ParseRunRequest(QCoreApplication::arguments().mid(1));
    if (const QString* refusal = std::get_if<QString>(&request)) {
        Print(stderr, QStringLiteral("dispatchsim: %1\n").arg(*refusal));
        Print(stderr, Text("Див. dispatchsim --help.\n"));
        return static_cast<int>(RunStatus::BadArguments);
    }
    try {
        return static_cast<int>(RunHeadless(std::get<RunRequest>(request), stdout, stderr,
                                            ::isatty(STDERR_FILENO) == 1));
    } catch (const std::exception& error) {
        // A fault of the program's own, never an abort: said in one line.
        Print(stderr, QStringLiteral("dispatchsim: %1\n").arg(QString::fromUtf8(error.what())));
        return 1;
    }
}

} // namespace dispatchsim
