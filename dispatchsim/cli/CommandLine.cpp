#include "cli/CommandLine.h"

#include "cli/ProgressBar.h"
#include "cli/RunInputs.h"
#include "cli/SummaryFile.h"
#include "files/OrdersFile.h"
#include "files/TextFiles.h"
#include "files/Utf8.h"

#include "formkit/AtomicFile.h"
#include "formkit/Error.h"
#include "formkit/Program.h"
#include "formkit/SpinEdit.h"
#include "formkit/Windows1251Writer.h"
#include "model/FleetRun.h"
#include "model/OrderGenerator.h"
#include "model/OrdersCsv.h"
#include "model/OrdersCsvWriter.h"
#include "model/RunBuildError.h"
#include "model/RunSummary.h"
#include "model/StatisticsCsv.h"

#include "ProjectInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/stat.h>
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
    {"cars", "К-ть авто замість вказаної в місті (1..100000).", "N"},
    {"fee", "Плата за 1 км замість вказаної в місті (ціле число).", "F"},
    {"log", "Записати лог (Windows-1251, CR LF), як \"Зберегти лог\".", "FILE"},
    {"stats", "Записати статистику кожної хвилини (CSV).", "FILE"},
    {"orders-out", "Записати замовлення прогону (CSV).", "FILE"},
    {"summary", "Дописати рядок підсумку до таблиці CSV.", "FILE"},
};

// The options that name a file, in the order their conflicts are told; the first two are read.
constexpr const char* kFileOptions[] = {"run", "orders", "log", "stats", "orders-out", "summary"};
constexpr int kReadOptions = 2;

// Help and version in the program's own words, not Qt's English ones ("Displays help on
// commandline options."); --help-all, which Qt's parser knows as well, gives the same help.
QCommandLineOption HelpOption() {
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              Text("Показати цю довідку й вийти."));
}
QCommandLineOption HelpAllOption() {
    QCommandLineOption option(QStringLiteral("help-all"), Text("Показати цю довідку й вийти."));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}
QCommandLineOption VersionOption() {
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              Text("Показати версію програми й вийти."));
}

void AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        Text("Модель роботи автопарку таксі. Без --run відкриває вікна (FILE: місто, "
             "*.city.json); з --run проганяє місто без вікон і пише підсумок."));
    for (const OptionText& option : kOptions) {
        parser.addOption(QCommandLineOption(QString::fromUtf8(option.name), Text(option.help),
                                            QString::fromUtf8(option.value)));
    }
    parser.addOption(HelpOption());
    parser.addOption(HelpAllOption());
    parser.addOption(VersionOption());
    parser.addPositionalArgument(QStringLiteral("FILE"), Text("Місто, яке відкрити у вікні."),
                                 QStringLiteral("[FILE]"));
}

// A number option's value as every number is read from the command line, the configuration
// window's fields and city files: a whole number in plain decimal (an optional minus sign and
// ASCII digits; no plus sign, spaces, fraction or exponent), from `low` to `high`.
std::optional<std::int64_t> WholeNumber(const QString& text, std::int64_t low, std::int64_t high) {
    const std::optional<std::int64_t> value = formkit::TypedNumber(text);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

// The seed, by the same rule, from 0 to the largest 64-bit number.
std::optional<std::uint64_t> Seed(const QString& text) {
    const std::string digits = text.toStdString();
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return seed;
}

// What a file option names: the file itself when it is there (its device and inode, so that
// links and other spellings of the same path meet), else the path it will be made at, with the
// links to it and its folder resolved.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    QString path;

    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        return {true, status.st_dev, status.st_ino, {}};
    }
    QString name = QFileInfo(path).absoluteFilePath();
    for (int links = 0; links < 40 && QFileInfo(name).isSymLink(); ++links) {
        name = QFileInfo(name).symLinkTarget();
    }
    const QFileInfo info(name);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return {false, 0, 0,
            QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') +
                            info.fileName())};
}

// The refusal of two file options that name one file, where one of them is written: an output
// written over another output, or over the city or the orders it is made from.
QString SameFileRefusal(const QCommandLineParser& parser) {
    struct Named {
        int option;
        QString path;
        FileIdentity identity;
    };
    std::vector<Named> named;
    for (int i = 0; i < static_cast<int>(std::size(kFileOptions)); ++i) {
        const QString path = parser.value(QString::fromUtf8(kFileOptions[i]));
        if (!path.isEmpty()) {
            named.push_back({i, path, IdentityOf(path)});
        }
    }
    for (std::size_t a = 0; a < named.size(); ++a) {
        for (std::size_t b = a + 1; b < named.size(); ++b) {
            if (named[b].option < kReadOptions || !(named[a].identity == named[b].identity)) {
                continue;
            }
            const QString first = formkit::ShownPath(named[a].path);
            const QString second = formkit::ShownPath(named[b].path);
            const QString names = first == second
                                      ? QStringLiteral("\"%1\"").arg(first)
                                      : QStringLiteral("(\"%1\" і \"%2\")").arg(first, second);
            return Text("--%1 і --%2 називають той самий файл %3: вкажіть різні файли.")
                .arg(QString::fromUtf8(kFileOptions[named[a].option]),
                     QString::fromUtf8(kFileOptions[named[b].option]), names);
        }
    }
    return QString();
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

    // The run puts its lines together in Windows-1251 when it can, each fixed piece encoded once;
    // they are then written as they are.
    void CodeLinesOf(WholeRun& run) {
        coded = run.SetLogCoding(&formkit::Windows1251Writer::Encoded);
    }

    void Append(std::string_view line) {
        ++lines;
        if (coded) {
            file.WriteEncodedLine(line);
        } else if (!file.WriteUtf8Line(line)) {
            file.Fail(formkit::UnencodableLineMessage(lines, path));
        }
    }
    void Commit() { file.Commit(); }

private:
    formkit::Windows1251Writer file;
    QString path;
    qsizetype lines = 0;
    bool coded = false;
};

// A run's file written as the run goes, through the same atomic save as every file of a run: a
// run that fails or is stopped leaves the old file as it was.
template <class Writer> class StreamedFile {
public:
    explicit StreamedFile(const QString& path)
        : file(path), writer([this](std::string_view piece) {
              file.Write(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
          }) {}
    Writer& operator*() { return writer; }
    void Commit() {
        writer.Finish();
        file.Commit();
    }

private:
    formkit::AtomicFile file;
    Writer writer;
};

QString Words(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

RunSettings RunSettingsOf(const RunRequest& request, const RunInputs& inputs) {
    RunSettings settings;
    settings.cityName = inputs.Name().toStdString();
    settings.cityFile = request.city.toStdString();
    settings.cars = inputs.Cars();
    settings.fee = inputs.Fee();
    settings.points = inputs.Points();
    settings.minutes = request.minutes;
    settings.ordersFile = request.orders.toStdString();
    if (request.ordersPerHour) {
        settings.ordersPerHour = *request.ordersPerHour;
        settings.seed = request.seed.value_or(OrderGenerator::FreshSeed());
    }
    return settings;
}

} // namespace

bool IsCommandLineRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            return false;
        }
        // Only the whole word or the form with "=" counts: "--run=a" matches and "--runs" does
        // not.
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
        request.seed = Seed(parser.value(QStringLiteral("seed")));
        if (!request.seed) {
            return Text("--seed має бути цілим числом від 0 до 18446744073709551615.");
        }
    }
    if (parser.isSet(QStringLiteral("cars"))) {
        const auto cars = WholeNumber(parser.value(QStringLiteral("cars")), 1, kMaxCommandLineCars);
        if (!cars) {
            return Range("--cars", 1, kMaxCommandLineCars);
        }
        request.cars = QString::number(*cars);
    }
    if (parser.isSet(QStringLiteral("fee"))) {
        const auto fee = WholeNumber(parser.value(QStringLiteral("fee")), INT_MIN, INT_MAX);
        if (!fee) {
            return Range("--fee", INT_MIN, INT_MAX);
        }
        request.fee = QString::number(*fee);
    }
    request.log = parser.value(QStringLiteral("log"));
    request.stats = parser.value(QStringLiteral("stats"));
    request.ordersOut = parser.value(QStringLiteral("orders-out"));
    request.summary = parser.value(QStringLiteral("summary"));
    if (const QString refusal = SameFileRefusal(parser); !refusal.isEmpty()) {
        return refusal;
    }
    return request;
}

RunStatus RunHeadless(const RunRequest& request, std::FILE* out, std::FILE* err, bool progress) {
    const auto started = std::chrono::steady_clock::now();
    const auto refuse = [&](RunStatus status, const QString& message) {
        Print(err, QStringLiteral("dispatchsim: %1\n").arg(message));
        return status;
    };

    std::unique_ptr<RunInputs> inputs;
    std::optional<WholeRun> run;
    std::vector<PlacedOrder> schedule;
    RunSettings settings;
    try {
        inputs = std::make_unique<RunInputs>(request.city, request.cars, request.fee);
        if (const QString refusal = inputs->StartRefusal(); !refusal.isEmpty()) {
            return refuse(RunStatus::BadInput,
                          Text("місто \"%1\": %2").arg(formkit::ShownPath(request.city), refusal));
        }
        settings = RunSettingsOf(request, *inputs);
        run.emplace(inputs->Cells(), settings);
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

    try {
        run->SetOrders(std::move(schedule));
    } catch (const std::invalid_argument& error) {
        // Too few points for an order between two different ones.
        return refuse(RunStatus::BadInput,
                      Text("місто \"%1\": %2")
                          .arg(formkit::ShownPath(request.city), QString::fromUtf8(error.what())));
    }

    RunFigures figures;
    try {
        // Every file is written as the run goes and replaces its old self only at the end, so
        // that the run keeps nothing of its minutes and orders.
        std::optional<LogFile> log;
        if (!request.log.isEmpty()) {
            log.emplace(request.log);
            log->CodeLinesOf(*run);
        }
        std::optional<StreamedFile<StatisticsCsvWriter>> stats;
        if (!request.stats.isEmpty()) {
            stats.emplace(request.stats);
        }
        std::optional<StreamedFile<OrdersCsvWriter>> ordersOut;
        if (!request.ordersOut.isEmpty()) {
            ordersOut.emplace(request.ordersOut);
        }
        ProgressBar bar(err, progress, request.minutes);
        RunStreams streams;
        if (log) {
            streams.log = [&](const LineBlock& lines) {
                for (const std::string_view line : lines) {
                    log->Append(line);
                }
            };
        }
        if (stats) {
            streams.minute = [&](const MinuteStatistics& row) { (**stats).Row(row); };
        }
        if (ordersOut) {
            streams.order = [&](const PlacedOrder& order) { (**ordersOut).Order(order); };
        }
        streams.progress = [&](std::int64_t minute) { bar.Show(minute); };
        figures = run->Run(streams);
        bar.Finish();
        if (stats) {
            stats->Commit();
        }
        if (ordersOut) {
            ordersOut->Commit();
        }
        if (log) {
            log->Commit();
        }
    } catch (const formkit::Error& error) {
        return refuse(RunStatus::NotWritten, error.message());
    }

    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!request.summary.isEmpty()) {
        try {
            AppendSummaryLine(request.summary, SummaryHeader(),
                              SummaryLine(settings, figures, wall));
        } catch (const formkit::Error& error) {
            return refuse(RunStatus::NotWritten, error.message());
        }
    }
    QString words = Text("Місто \"%1\": %2 авто, плата %3 грн. за 1 км, %4 пунктів; %5 хв.\n")
                        .arg(formkit::ShownPath(request.city))
                        .arg(settings.cars)
                        .arg(settings.fee)
                        .arg(settings.points)
                        .arg(request.minutes);
    if (settings.ordersPerHour) {
        words += Text("Автоматичні замовлення: %1 за годину, зерно %2.\n")
                     .arg(*settings.ordersPerHour)
                     .arg(*settings.seed);
    }
    words += Words(SummaryText(figures, !request.orders.isEmpty()));
    words += Text("Час прогону: %1 с.\n").arg(wall, 0, 'f', 3);
    Print(out, words);
    return RunStatus::Done;
}

std::optional<QString> NonUtf8Refusal(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (FirstNonUtf8(argument) == std::string_view::npos) {
            continue;
        }
        // The option it belongs to: --name=VALUE, or --name VALUE.
        QString option;
        std::string_view value = argument;
        if (const std::size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            option = ShownBytes(argument.substr(0, equals));
            value = argument.substr(equals + 1);
        } else if (i > 1 && std::string_view(argv[i - 1]).starts_with('-') &&
                   std::string_view(argv[i - 1]).find('=') == std::string_view::npos) {
            option = ShownBytes(argv[i - 1]);
        }
        const QString shown = ShownBytes(value);
        if (option.isEmpty()) {
            return Text("аргумент \"%1\" не в кодуванні UTF-8: програма відкриває й пише лише "
                        "файли, назви яких у UTF-8.")
                .arg(shown);
        }
        return Text("значення %1 \"%2\" не в кодуванні UTF-8: програма відкриває й пише лише "
                    "файли, назви яких у UTF-8.")
            .arg(option, shown);
    }
    return std::nullopt;
}

namespace {

// What a signal that ends a run says, made before the handler may need it: the handler itself
// may only write and remove.
struct StopSignal {
    int number;
    const char* name;
    std::string line;
};
std::array<StopSignal, 3> stopSignals{
    {{SIGINT, "SIGINT", {}}, {SIGTERM, "SIGTERM", {}}, {SIGHUP, "SIGHUP", {}}}};

void StopRun(int number) {
    formkit::RemoveTemporaryFiles();
    for (const StopSignal& stop : stopSignals) {
        if (stop.number == number) {
            (void)!::write(STDERR_FILENO, stop.line.data(), stop.line.size());
        }
    }
    ::_exit(128 + number);
}

} // namespace

void EndRunsOnStopSignals() {
    struct sigaction action {};
    action.sa_handler = StopRun;
    sigemptyset(&action.sa_mask);
    for (const StopSignal& stop : stopSignals) {
        sigaddset(&action.sa_mask, stop.number); // one handler at a time
    }
    // A progress bar on a terminal leaves the cursor at the end of its line.
    const bool onTerminal = ::isatty(STDERR_FILENO) == 1;
    for (StopSignal& stop : stopSignals) {
        const QString line = Text("dispatchsim: прогін перервано сигналом %1; недописані файли "
                                  "видалено, наявні файли не змінено.\n")
                                 .arg(QString::fromUtf8(stop.name));
        stop.line = ((onTerminal ? QStringLiteral("\n") : QString()) + line).toStdString();
        ::sigaction(stop.number, &action, nullptr);
    }
}

int RunCommandLine(int argc, char** argv) {
    // Qt reads the arguments as UTF-8 and puts U+FFFD for any other byte: a name that is not
    // UTF-8 would open or write another file.
    if (const std::optional<QString> refusal = NonUtf8Refusal(argc, argv)) {
        Print(stderr, QStringLiteral("dispatchsim: %1\n").arg(*refusal));
        return static_cast<int>(RunStatus::BadArguments);
    }
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dispatchsim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VS_VERSION));
    formkit::LoadQtTranslations();
    QCommandLineParser parser;
    AddOptions(parser);
    if (parser.parse(QCoreApplication::arguments())) {
        if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
            parser.showHelp(0);
        }
        if (parser.isSet(QStringLiteral("version"))) {
            parser.showVersion();
        }
    }
    const auto request = ParseRunRequest(QCoreApplication::arguments().mid(1));
    if (const QString* refusal = std::get_if<QString>(&request)) {
        Print(stderr, QStringLiteral("dispatchsim: %1\n").arg(*refusal));
        Print(stderr, Text("Див. dispatchsim --help.\n"));
        return static_cast<int>(RunStatus::BadArguments);
    }
    EndRunsOnStopSignals();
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
