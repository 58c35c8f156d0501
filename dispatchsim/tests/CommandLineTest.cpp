/*
 * Checks headless runs at two levels: in process, where argument lists go through ParseRunRequest
 * and requests through RunHeadless, and on the built program started with QProcess, where exit
 * status and printed text are compared. The in-process run tests share a fixture that puts a small
 * valid city file in a temporary folder. A test changes one thing in the request or the files,
 * runs it, then reads back the status, the captured text and what is left in the folder. Several
 * tests overwrite the city file halfway, so the steps after that depend on their order. Many
 * expectations quote the Ukrainian messages, so rewording one in the program means changing it
 * here too.
 */
#include "cli/CommandLine.h"

#include "files/StartCheck.h"
#include "model/RunSummary.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace dispatchsim {
namespace {

// A city of three points, as the configuration window saves it.
constexpr const char* kCity = R"({"format": "dispatchsim-city", "version": 1, "name": "Taxi",
 "cars": 5, "fee": 2, "points": 3,
 "distances": [[0, 5, 7, 3], [5, 0, 4, 6], [7, 4, 0, 2], [3, 6, 2, 0]]})";

// A file that cannot be opened reads as "<missing>", which differs from an empty file and shows
// plainly in a failed comparison. Two missing files compare equal, so a test that compares two
// outputs also needs a check on what one of them holds.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Opening with WriteOnly empties an existing file, which the tests use to replace the city. The
// bytes are flushed when the QFile is destroyed on return, so a run started afterwards reads them
// all. A failed ASSERT here leaves just this helper; the calling test goes on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What a run printed on standard output and standard error.
struct Printed {
    RunStatus status;
    std::string out;
    std::string err;
};

// Takes over the stream: it is closed here, which also deletes a file made by tmpfile, so the
// caller must not use it again. The rewind is needed because the run leaves the position after the
// last byte written.
std::string Drain(std::FILE* stream) {
    std::rewind(stream);
    std::string text;
    char buffer[4096];
    // A short read is still appended and the loop ends at a read of 0: 5000 bytes arrive as 4096,
    // then 904, then 0.
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, stream)) {
        text.append(buffer, read);
    }
    std::fclose(stream);
    return text;
}

// Runs the request in this process and captures both streams in temporary files, which, unlike a
// pipe nobody reads yet, take long output without blocking the run.
Printed RunRequested(const RunRequest& request) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const RunStatus status = RunHeadless(request, out, err, false);
    // The streams are drained after the run has returned, so the texts are complete even if the
    // run failed.
    return {status, Drain(out), Drain(err)};
}

// GoogleTest builds a new fixture object for each test, so every test has its own folder and city
// file, and one that spoils the city does not disturb the next. The folder is removed with the
// fixture.
class CommandLineRun : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can take the folder as
    // given.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        Write(city, kCity);
    }
    // Builds a path inside the folder and creates nothing; the name may go through subfolders,
    // existing or not.
    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    // Sets just the city and the length; every other field keeps RunRequest's default, so a test
    // spells out whatever else its run depends on.
    RunRequest request(std::int64_t minutes = 120) const {
        RunRequest r;
        r.city = city;
        r.minutes = minutes;
        return r;
    }

    // Must stay declared before `city`, whose initializer asks this folder for a path: members are
    // initialized in order of declaration.
    QTemporaryDir folder;
    QString city = folder.filePath(QStringLiteral("small.city.json"));
};

// Table of whole command lines. The refusals are matched by a fragment, mostly the option's name,
// so this test leaves the wording free; the exact text for numbers is checked in the next one.
TEST(CommandLineArguments, ARequestIsReadOrRefusedWithAReason) {
    const struct {
        QStringList arguments;
        const char* refusal; // part of the message, or nullptr for a request
    } cases[] = {
        {{"--run", "c.city.json", "--minutes", "10"}, nullptr},
        {{"--run=c.city.json", "--minutes=0", "--orders-per-hour", "60", "--seed", "7"}, nullptr},
        {{"--run", "c.city.json", "--minutes", "10", "--orders", "o.csv", "--cars", "3"}, nullptr},
        {{"--minutes", "10"}, "--run"},
        {{"--run", "c.city.json"}, "--minutes"},
        {{"--run", "c.city.json", "--minutes", "-1"}, "--minutes"},
        {{"--run", "c.city.json", "--minutes", "1000001"}, "--minutes"},
        {{"--run", "c.city.json", "--minutes", "ten"}, "--minutes"},
        // The file's orders and generated ones, as the window allows them together.
        {{"--run", "c.city.json", "--minutes", "1", "--orders", "o.csv", "--orders-per-hour", "5"},
         nullptr},
        {{"--run", "c.city.json", "--minutes", "1", "--orders-per-hour", "100001"},
         "--orders-per-hour"},
        {{"--run", "c.city.json", "--minutes", "1", "--seed", "3"}, "--orders-per-hour"},
        {{"--run", "c.city.json", "--minutes", "1", "--orders-per-hour", "5", "--seed", "-3"},
         "--seed"},
        {{"--run", "c.city.json", "--minutes", "1", "--frobnicate"}, "frobnicate"},
        {{"--run", "c.city.json", "--minutes", "1", "extra.city.json"}, "extra.city.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto parsed = ParseRunRequest(c.arguments);
        if (c.refusal == nullptr) {
            // The text after << is evaluated only when the expectation fails, so std::get<QString>
            // does not throw for an accepted request.
            EXPECT_TRUE(std::holds_alternative<RunRequest>(parsed))
                << std::get<QString>(parsed).toStdString();
        } else {
            // ASSERT rather than EXPECT, because std::get<QString> on the next line would throw if
            // the request had been accepted.
            ASSERT_TRUE(std::holds_alternative<QString>(parsed));
            EXPECT_TRUE(std::get<QString>(parsed).contains(QString::fromUtf8(c.refusal)))
                << std::get<QString>(parsed).toStdString();
        }
    }
    const auto full = std::get<RunRequest>(ParseRunRequest({"--run",
                                                            "c.city.json",
                                                            "--minutes",
                                                            "10080",
                                                            "--orders-per-hour",
                                                            "3000",
                                                            "--seed",
                                                            "18446744073709551615",
                                                            "--cars",
                                                            "200",
                                                            "--fee",
                                                            "3",
                                                            "--log",
                                                            "l",
                                                            "--stats",
                                                            "s",
                                                            "--orders-out",
                                                            "o",
                                                            "--summary",
                                                            "m"}));
    EXPECT_EQ(full.minutes, 10080);
    EXPECT_EQ(full.ordersPerHour, 3000);
    // This is 2^64 - 1, the largest unsigned 64-bit number: reading the seed through a signed
    // integer or a double would not give it back.
    EXPECT_EQ(full.seed, 18446744073709551615ULL);
    // The fleet and the fee stay text in the request, while minutes, rate and seed are numbers.
    EXPECT_EQ(full.cars, QStringLiteral("200"));
    EXPECT_EQ(full.fee, QStringLiteral("3"));
    // One comparison for four paths: each has its own letter, so two swapped options change the
    // order, for example "slom" if the log and the statistics changed places.
    EXPECT_EQ(full.log + full.stats + full.ordersOut + full.summary, QStringLiteral("lsom"));
}

// One rule for every number option, the rule of the configuration window's fields and of city
// files: a whole number in plain decimal (an optional minus sign and digits) within the option's
// range. A plus sign, spaces, a fraction or an exponent are refused, as is the empty text.
TEST(CommandLineArguments, EveryNumberOptionTakesAWholeNumberInPlainDecimalOrIsRefusedNamingIt) {
    // The limits are kept as text because they are also pasted into the expected message, and
    // because 18446744073709551616, just above the seed's range, fits no 64-bit integer.
    const struct {
        const char* option;
        const char* low;
        const char* high;
        const char* below; // just outside the range
        const char* above;
    } options[] = {
        {"--minutes", "0", "1000000", "-1", "1000001"},
        {"--orders-per-hour", "0", "100000", "-1", "100001"},
        {"--seed", "0", "18446744073709551615", "-1", "18446744073709551616"},
        {"--cars", "1", "100000", "0", "100001"},
        {"--fee", "-2147483648", "2147483647", "-2147483649", "2147483648"},
    };
    const auto parse = [](const char* option, const QString& value) {
        // The rate is there because a seed without --orders-per-hour is refused for that reason
        // alone. When the option under test is --minutes or --orders-per-hour it appears twice,
        // and the expected refusals hold only if the later value is the one judged.
        QStringList arguments{"--run", "c.city.json", "--minutes", "10", "--orders-per-hour", "60"};
        arguments << QString::fromUtf8(option) << value;
        return ParseRunRequest(arguments);
    };
    for (const auto& o : options) {
        SCOPED_TRACE(o.option);
        // Both ends of the range are included in it. "07" shows that a leading zero is allowed; 7
        // lies within all five ranges.
        for (const char* good : {o.low, o.high, "07"}) {
            SCOPED_TRACE(good);
            const auto parsed = parse(o.option, QString::fromUtf8(good));
            EXPECT_TRUE(std::holds_alternative<RunRequest>(parsed))
                << std::get<QString>(parsed).toStdString();
        }
        // 5 is within every range here, so "+5", " 5", "5 " and the digit five of another script
        // can be refused only for their form. The last value is too long for 64 bits and must not
        // wrap round into the range.
        for (const char* bad : {o.below, o.above, "abc", "2.5", "1e30", "1e+30", "", "+5", " 5",
                                "5 ", "0x10", "5abc", "٥", "99999999999999999999999"}) {
            // The quotes make the empty text and the spaces visible in a failure report.
            SCOPED_TRACE(std::string("\"") + bad + "\"");
            const auto parsed = parse(o.option, QString::fromUtf8(bad));
            ASSERT_TRUE(std::holds_alternative<QString>(parsed));
            // The same sentence is expected whatever is wrong with the value: for --cars both
            // "abc" and "0" give the range from 1 to 100000.
            EXPECT_EQ(std::get<QString>(parsed),
                      QStringLiteral("%1 має бути цілим числом від %2 до %3.")
                          .arg(QString::fromUtf8(o.option), QString::fromUtf8(o.low),
                               QString::fromUtf8(o.high)));
        }
    }
    // A value that starts with a dash and stands as its own argument must be taken as the fee, not
    // as another option.
    const auto request = std::get<RunRequest>(parse("--fee", QStringLiteral("-7")));
    EXPECT_EQ(request.fee, QStringLiteral("-7"));
}

// The program itself: a refused number exits 2 and names the option, whatever the city holds.
TEST_F(CommandLineRun, ARefusedNumberExitsWith2NamingTheOption) {
    for (const QStringList& options : {QStringList{"--cars", "abc"}, QStringList{"--fee", "2.5"},
                                       QStringList{"--fee", ""}, QStringList{"--minutes", "+5"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        QProcess program;
        // The valid --minutes 5 comes first, so the last case gives the option twice and is
        // refused for its second value, "+5".
        program.start(QStringLiteral(DISPATCHSIM_PROGRAM),
                      QStringList{"--run", city, "--minutes", "5"} + options);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 2);
        const QString err = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(err.startsWith(QStringLiteral("dispatchsim: %1 має бути цілим числом")
                                       .arg(options.first().startsWith(QStringLiteral("--m"))
                                                ? QStringLiteral("--minutes")
                                                : options.first())))
            << err.toStdString();
    }
}

// A fee in a city file that is no whole number in range is refused at the start with the fee's
// words, as a fee typed in the window is: it never runs as 0.
TEST_F(CommandLineRun, ACityFeeThatIsNoWholeNumberIsRefusedWithTheFeesRange) {
    // Numbers and strings in JSON are both tried. 4294967296 is 2^32, whose low 32 bits are all
    // zero: cut down to an int it would become a fee of 0.
    for (const char* fee : {"2.5", "1e30", "\"1e+30\"", "\"\"", "\"+2\"", "4294967296"}) {
        SCOPED_TRACE(fee);
        // Each case starts again from kCity, so one replacement does not build on another. The
        // pattern must match kCity's spacing exactly, or the city would stay valid and the run
        // would succeed.
        Write(city, QByteArray(kCity).replace("\"fee\": 2", QByteArray("\"fee\": ") + fee));
        const Printed printed = RunRequested(request(5));
        EXPECT_EQ(printed.status, RunStatus::BadInput);
        EXPECT_EQ(printed.err, "dispatchsim: місто \"" + city.toStdString() +
                                   "\": Плата за 1 км має бути від -2147483648 до 2147483647\n");
        EXPECT_TRUE(printed.out.empty());
    }
}

// Two outputs that name one file, or an output that names the city or the orders, would write one
// over the other: refused, naming both options, whichever way the file is named.
TEST_F(CommandLineRun, OutputsThatNameOneFileAreRefusedNamingBothOptions) {
    Write(file("orders.csv"), "minute,from,to\n");
    // One file that gets three names: itself, a symbolic link and a hard link. Resolving links in
    // the path reveals the first two as one file, but a hard link has a path of its own and is
    // recognized by the file's identity.
    Write(file("old.log"), "old\n");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(file("old.log"), file("link.log")));
    // QFile::link makes symbolic links on Unix, so the hard link needs the system call.
    ASSERT_EQ(::link(file("old.log").toLocal8Bit().constData(),
                     file("hard.log").toLocal8Bit().constData()),
              0);
    ASSERT_TRUE(QFile::link(file("new.csv"), file("dangling.csv"))); // new.csv is not there yet
    // The line is split at every space further down, so the city's path must contain none.
    const QString base = QStringLiteral("--run %1 --minutes 5 ").arg(city);
    const struct {
        // Short words stand for paths that are known only once the folder exists; the loop below
        // puts the paths in after the split.
        QString arguments;
        const char* first; // the options named, or nullptr for a run
        const char* second;
    } cases[] = {
        {"--log X --stats X", "--log", "--stats"},
        {"--stats X --orders-out X --summary X", "--stats", "--orders-out"},
        {"--orders-out Y --summary Y", "--orders-out", "--summary"},
        {"--log CITY", "--run", "--log"},
        {"--orders ORDERS --stats ORDERS", "--orders", "--stats"},
        {"--orders ORDERS --orders-out F/sub/../orders.csv", "--orders", "--orders-out"},
        {"--log F/old.log --stats F/link.log", "--log", "--stats"},
        {"--log F/hard.log --summary F/old.log", "--log", "--summary"},
        {"--stats F/dangling.csv --orders-out F/new.csv", "--stats", "--orders-out"},
        {"--stats F/sub/../n.csv --orders-out F/./n.csv", "--stats", "--orders-out"},
        {"--log F/a --stats F/b --orders-out F/sub/a --summary F/c", nullptr, nullptr},
        {"--orders ORDERS --log F/orders.log", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.toStdString());
        QStringList arguments = (base + c.arguments).split(QLatin1Char(' '));
        // Each placeholder is a whole argument or its start, so that a folder's random name that
        // holds "F/" or "CITY" is never taken for one.
        for (QString& argument : arguments) {
            if (argument == QStringLiteral("CITY")) {
                argument = city;
            } else if (argument == QStringLiteral("ORDERS")) {
                argument = file("orders.csv");
            } else if (argument.startsWith(QStringLiteral("F/"))) {
                // Drops the two characters "F/" and keeps the rest unnormalized: "F/sub/../n.csv"
                // becomes the folder's path followed by "/sub/../n.csv", so the parser itself has
                // to see that it is n.csv.
                argument = folder.path() + QLatin1Char('/') + argument.mid(2);
            } else if (argument == QStringLiteral("X") || argument == QStringLiteral("Y")) {
                // X names a file that does not exist and Y one that does, so equal names are
                // refused in both situations.
                argument = file(argument == QStringLiteral("X") ? "x.csv" : "old.log");
            }
        }
        const auto parsed = ParseRunRequest(arguments);
        if (c.first == nullptr) {
            EXPECT_TRUE(std::holds_alternative<RunRequest>(parsed))
                << std::get<QString>(parsed).toStdString();
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<QString>(parsed));
        const QString refusal = std::get<QString>(parsed);
        // With three options on one file, as in the second row, the message names the first pair,
        // --stats and --orders-out.
        EXPECT_TRUE(
            refusal.startsWith(QStringLiteral("%1 і %2 називають той самий файл")
                                   .arg(QString::fromUtf8(c.first), QString::fromUtf8(c.second))))
            << refusal.toStdString();
    }
    // Only the parser has run so far: it must compare the paths without emptying a file or
    // creating the target of the dangling link.
    EXPECT_EQ(Contents(file("old.log")), "old\n");
    EXPECT_FALSE(QFile::exists(file("new.csv")));

    // The program itself exits 2 and writes nothing.
    QProcess program;
    program.start(
        QStringLiteral(DISPATCHSIM_PROGRAM),
        {"--run", city, "--minutes", "5", "--log", file("old.log"), "--stats", file("link.log")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_EQ(Contents(file("old.log")), "old\n");
}

// The first run generates orders and saves them; the second reads that file with neither rate nor
// seed. If the saved orders are complete and the simulation depends on nothing else, both runs
// give the same log and statistics byte for byte.
TEST_F(CommandLineRun, WritesEveryOutputAndTheSameOrdersReplayTheSameRun) {
    RunRequest generated = request(600);
    generated.ordersPerHour = 30;
    generated.seed = 11;
    generated.log = file("generated.log");
    generated.stats = file("generated.csv");
    generated.ordersOut = file("orders.csv");
    generated.summary = file("summary.csv");
    const Printed first = RunRequested(generated);
    ASSERT_EQ(first.status, RunStatus::Done) << first.err;
    EXPECT_TRUE(first.err.empty()) << first.err;
    EXPECT_NE(first.out.find("Замовлень прийнято"), std::string::npos) << first.out;

    RunRequest replay = request(600);
    replay.orders = file("orders.csv");
    replay.log = file("replay.log");
    replay.stats = file("replay.csv");
    // The same summary file as the first run's on purpose: a run adds its row below those already
    // there, which puts the two rows side by side for the comparison.
    replay.summary = file("summary.csv");
    ASSERT_EQ(RunRequested(replay).status, RunStatus::Done);

    const QByteArray log = Contents(generated.log);
    // Rules out that the comparison below succeeds on two missing or nearly empty logs.
    EXPECT_GT(log.count("\r\n"), 20);
    EXPECT_EQ(Contents(replay.log), log);
    EXPECT_EQ(Contents(replay.stats), Contents(generated.stats));
    EXPECT_EQ(Contents(generated.stats).count("\r\n"), 1 + 601); // the header, minutes 0..600
    const QList<QByteArray> summary = Contents(generated.summary).split('\n');
    // The header, two rows and the empty piece after the final line break make four; a repeated
    // header or an overwritten row would change the number.
    ASSERT_EQ(summary.size(), 4);
    EXPECT_EQ((summary[0] + '\n').toStdString(), SummaryHeader());
    // Every figure is the same for the replay; its settings name the orders file instead of the
    // rate and the seed, and the wall time is its own.
    const QList<QByteArray> generatedFields = summary[1].split(',');
    const QList<QByteArray> replayFields = summary[2].split(',');
    const QList<QByteArray> columns = summary[0].split(',');
    // Equal sizes make the shared index below valid and show that no value contains a comma, which
    // would shift the columns after it.
    ASSERT_EQ(generatedFields.size(), columns.size());
    ASSERT_EQ(replayFields.size(), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QByteArray& column = columns[i];
        if (column == "orders_per_hour" || column == "seed" || column == "orders_file" ||
            column == "orders_beyond_end" || column == "wall_s")
            continue;
        EXPECT_EQ(generatedFields[i], replayFields[i]) << column.constData();
    }
    EXPECT_EQ(generatedFields[columns.indexOf("orders_per_hour")], "30");
    EXPECT_EQ(generatedFields[columns.indexOf("seed")], "11");
    EXPECT_EQ(replayFields[columns.indexOf("orders_file")], file("orders.csv").toUtf8());
    EXPECT_EQ(replayFields[columns.indexOf("orders_beyond_end")], "0");
    // The row opens with the settings in use: 5 cars, fee 2 and 3 points from kCity, then the 600
    // minutes asked for.
    EXPECT_TRUE(summary[1].startsWith("5,2,3,600,"));
}

TEST_F(CommandLineRun, TheSummaryCountsWhatTheLastStatisticsRowCountsAndNamesTheRest) {
    // Three orders: one at the last minute, confirmed after its row, and two beyond the end.
    Write(file("three.csv"), "minute,from,to\n0,1,2\n1,2,3\n4,3,1\n");
    const struct {
        std::int64_t minutes;
        const char* counts;
        const char* afterEnd;
        const char* beyondEnd;
    } cases[] = {
        {0, "Замовлень прийнято: 0, виконано: 0, у черзі: 0.", "рядка статистики: 1.",
         "після кінця прогону: 2."},
        {1, "Замовлень прийнято: 1, виконано: 0, у черзі: 1.", "рядка статистики: 1.",
         "після кінця прогону: 1."},
        {30, "Замовлень прийнято: 3, виконано: 3, у черзі: 0.", "рядка статистики: 0.",
         "після кінця прогону: 0."},
    };
    // In every case the three figures add up to the file's three orders: 0 + 1 + 2 for 0 minutes,
    // 1 + 1 + 1 for 1 minute and 3 + 0 + 0 for 30.
    for (const auto& c : cases) {
        RunRequest run = request(c.minutes);
        run.orders = file("three.csv");
        run.stats = file("three-stats.csv");
        run.summary = file("three-summary.csv");
        // Runs add to an existing summary, so without this the second case would find three lines
        // instead of the two asserted below.
        QFile::remove(run.summary);
        const Printed printed = RunRequested(run);
        ASSERT_EQ(printed.status, RunStatus::Done) << printed.err;
        EXPECT_NE(printed.out.find(c.counts), std::string::npos) << printed.out;
        EXPECT_NE(printed.out.find(c.afterEnd), std::string::npos) << printed.out;
        EXPECT_NE(printed.out.find(c.beyondEnd), std::string::npos) << printed.out;

        // The table's counts are the last statistics row's.
        const QList<QByteArray> rows = Contents(run.stats).trimmed().split('\n');
        // The inner trim takes off the carriage return that splitting at '\n' leaves on the last
        // field.
        const QList<QByteArray> last = rows.back().trimmed().split(',');
        const QList<QByteArray> summary = Contents(run.summary).trimmed().split('\n');
        ASSERT_EQ(summary.size(), 2);
        const QList<QByteArray> columns = summary[0].split(',');
        const QList<QByteArray> line = summary[1].split(',');
        // Finds a cell by its column's name, so the summary's columns may be reordered without
        // touching this test. A name that is not in the header gives index -1, which must not be
        // used.
        const auto at = [&](const char* column) { return line[columns.indexOf(column)]; };
        EXPECT_EQ(at("minutes"), last[0]);
        EXPECT_EQ(at("done"), last[3]);
        EXPECT_EQ(at("waiting"), last[4]);
        EXPECT_EQ(at("revenue"), last[5]);
        // An accepted order is either done or still waiting at the last row: for 1 minute that is
        // 0 + 1 = 1.
        EXPECT_EQ(at("orders").toLongLong(), last[3].toLongLong() + last[4].toLongLong());
        // Takes the number out of the expected sentence: the last word is "2." in the first case,
        // and without its full stop it is "2".
        EXPECT_EQ(at("orders_beyond_end"), QByteArray(c.beyondEnd).split(' ').back().chopped(1));
    }
}

TEST_F(CommandLineRun, ARunTheWindowWouldRefuseIsRefusedWithItsWords) {
    // A fleet larger than the window's field takes is run: sweeps go beyond it.
    RunRequest large = request(10);
    large.cars = QStringLiteral("20000");
    EXPECT_EQ(RunRequested(large).status, RunStatus::Done);

    RunRequest tooMany = request();
    tooMany.cars = QStringLiteral("0");
    CityText expected;
    expected.fields = {QStringLiteral("Taxi"), QStringLiteral("0"), QStringLiteral("2"),
                       QStringLiteral("3")};
    // The expected words come from the window's own check, given the fixture city's values with 0
    // cars, so the test follows a change of wording by itself.
    const QString refusal = StartRefusal(expected.fields, [](int) { return false; });
    // An empty refusal would be found in any text and make the search below meaningless.
    ASSERT_FALSE(refusal.isEmpty());
    const Printed printed = RunRequested(tooMany);
    EXPECT_EQ(printed.status, RunStatus::BadInput);
    EXPECT_NE(printed.err.find(refusal.toStdString()), std::string::npos) << printed.err;
    tooMany.cars = QStringLiteral("100001");
    const Printed beyond = RunRequested(tooMany);
    EXPECT_EQ(beyond.status, RunStatus::BadInput);
    EXPECT_NE(beyond.err.find("від 1 до 100000"), std::string::npos) << beyond.err;

    // Sets one distance between two different places to 0, where kCity has 3. The city stays
    // broken from here on, so this has to be the last step of the test.
    Write(city, QByteArray(kCity).replace("[0, 5, 7, 3]", "[0, 5, 7, 0]"));
    const Printed badCell = RunRequested(request());
    EXPECT_EQ(badCell.status, RunStatus::BadInput);
    EXPECT_NE(badCell.err.find("small.city.json"), std::string::npos) << badCell.err;
    EXPECT_NE(badCell.err.find("Відстань"), std::string::npos) << badCell.err;
}

TEST_F(CommandLineRun, ABadInputFileIsNamedWithItsLine) {
    Write(file("bad.csv"), "minute,from,to\n0,1,2\n5,2,2\n");
    RunRequest badOrders = request();
    badOrders.orders = file("bad.csv");
    const Printed orders = RunRequested(badOrders);
    EXPECT_EQ(orders.status, RunStatus::BadInput);
    EXPECT_NE(orders.err.find("bad.csv"), std::string::npos) << orders.err;
    EXPECT_NE(orders.err.find("3"), std::string::npos) << orders.err;

    Write(city, "{ not json");
    const Printed notJson = RunRequested(request());
    EXPECT_EQ(notJson.status, RunStatus::BadInput);
    EXPECT_NE(notJson.err.find("small.city.json"), std::string::npos) << notJson.err;

    // Points at a file that does not exist, so the broken city left by the step above plays no
    // part.
    RunRequest missing = request();
    missing.city = file("none.city.json");
    EXPECT_EQ(RunRequested(missing).status, RunStatus::BadInput);

    // Generated orders need two points to go between.
    Write(city, R"({"format": "dispatchsim-city", "version": 1, "name": "Taxi", "cars": 2,
        "fee": 2, "points": 1, "distances": [[0, 6], [6, 0]]})");
    RunRequest onePoint = request();
    onePoint.ordersPerHour = 30;
    const Printed generated = RunRequested(onePoint);
    EXPECT_EQ(generated.status, RunStatus::BadInput);
    EXPECT_NE(generated.err.find("два пункти"), std::string::npos) << generated.err;
    // The same city runs once no orders are to be generated, so the refusal above comes from the
    // rate and not from the city.
    onePoint.ordersPerHour.reset();
    EXPECT_EQ(RunRequested(onePoint).status, RunStatus::Done);
}

TEST_F(CommandLineRun, AnOutputThatCannotBeWrittenLeavesTheOldFileAsItWas) {
    Write(file("old.csv"), "old statistics\n");
    RunRequest run = request();
    run.stats = file("old.csv");
    // The log's folder does not exist while the statistics path is fine: one output that cannot be
    // opened must fail the run before the other replaces its old file.
    run.log = file("no-such-folder/run.log");
    const Printed printed = RunRequested(run);
    EXPECT_EQ(printed.status, RunStatus::NotWritten);
    EXPECT_NE(printed.err.find("такої папки немає"), std::string::npos) << printed.err;
    EXPECT_EQ(Contents(file("old.csv")), "old statistics\n");

    RunRequest summary = request();
    // A folder stands where the summary file should go, so the path exists but cannot be written
    // as a file.
    summary.summary = folder.path();
    EXPECT_EQ(RunRequested(summary).status, RunStatus::NotWritten);
}

// The program itself: a run needs no display, help and version are printed, and the exit
// status tells what went wrong.
TEST_F(CommandLineRun, AFileThatFillsUpWhileTheRunGoesLeavesNoHalfFileAndTheOldOneAsItWas) {
    // The statistics and the orders are written as the run goes: a file that can take no more
    // in the middle of the run ends it, and every old file stays as it was.
    Write(file("stats.csv"), "old statistics\n");
    Write(file("orders-out.csv"), "old orders\n");
    // Long enough to pass the 16 kB limit: minutes 0 to 3000 give 3001 statistics rows, and a row
    // of at least six fields has five commas and two line-end bytes, so 3001 x 7 = 21007 bytes
    // before any digit is counted.
    RunRequest run = request(3000);
    run.ordersPerHour = 60;
    run.seed = 3;
    run.stats = file("stats.csv");
    run.ordersOut = file("orders-out.csv");
    run.summary = file("summary.csv");
    // Declared outside the block so that the result can be examined after the limit has been
    // lifted.
    Printed printed;
    {
        // No file of this process may grow beyond 16 kB meanwhile (SIGXFSZ ignored: EFBIG).
        rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        struct sigaction ignore {};
        struct sigaction previousAction {};
        // By default this signal ends the process, which here would be the whole test program.
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previousAction);
        rlimit small = previous;
        // Only the soft limit is lowered; with the hard limit untouched, a process without
        // privileges may raise it back.
        small.rlim_cur = 16 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // Between lowering the limit and restoring it there must be no ASSERT, since its early
        // return would leave the limit in force for the tests that follow. The captured output is
        // under the limit too.
        printed = RunRequested(run);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::sigaction(SIGXFSZ, &previousAction, nullptr);
    }
    EXPECT_EQ(printed.status, RunStatus::NotWritten) << printed.out;
    EXPECT_NE(printed.err.find("stats.csv"), std::string::npos) << printed.err;
    EXPECT_EQ(Contents(file("stats.csv")), "old statistics\n");
    EXPECT_EQ(Contents(file("orders-out.csv")), "old orders\n");
    EXPECT_FALSE(QFile::exists(file("summary.csv")));
    // Hidden files are listed as well, so a leftover temporary file whose name starts with a dot
    // is noticed.
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"orders-out.csv", "small.city.json", "stats.csv"}));
}

TEST_F(CommandLineRun, TheProgramRunsWithoutADisplayAndExitsWithItsStatus) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these gone the child can neither reach a display nor be told which Qt platform plugin
    // to use, even when the tests run on a desktop.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromUtf8(name));
    }
    const struct {
        QStringList arguments;
        // 0 for a finished run, help or version, 2 for a refused command line, 3 for an input that
        // cannot be used and 4 for an output that cannot be written.
        int status;
        const char* printed; // on standard output or error
    } cases[] = {
        {{"--run", city, "--minutes", "60", "--summary", file("s.csv")}, 0, "Сума виручки"},
        {{"--help"}, 0, "--orders-per-hour"},
        {{"--help-all"}, 0, "--orders-per-hour"},
        {{"-h"}, 0, "--orders-per-hour"},
        {{"--version"}, 0, "dispatchsim"},
        {{"--run", city}, 2, "--minutes"},
        {{"--run", file("none.city.json"), "--minutes", "1"}, 3, "none.city.json"},
        {{"--run", city, "--minutes", "1", "--log", file("none/x.log")}, 4, "x.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(DISPATCHSIM_PROGRAM), c.arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        // QProcess gives a meaningful exit code only after a normal exit, so a crash is told apart
        // here.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status);
        const QString printed =
            QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        EXPECT_TRUE(printed.contains(QString::fromUtf8(c.printed))) << printed.toStdString();
    }
}

// Help and version speak as the rest of the program: none of Qt's own English lines.
TEST(CommandLineProgram, HelpAndVersionSayEverythingInUkrainian) {
    for (const char* option : {"--help", "--help-all", "-h", "--version", "-v"}) {
        SCOPED_TRACE(option);
        QProcess program;
        program.start(QStringLiteral(DISPATCHSIM_PROGRAM), {QString::fromUtf8(option)});
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0);
        const QString printed =
            QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        // The search ignores case and covers the whole help text, so an option name or description
        // that contains one of these words would fail the test as well.
        for (const char* english : {"Displays", "help on", "commandline", "version information",
                                    "Usage", "Options", "Arguments", "Unknown"}) {
            EXPECT_FALSE(printed.contains(QString::fromUtf8(english), Qt::CaseInsensitive))
                << english << " in\n"
                << printed.toStdString();
        }
        // starts_with("-h") does not match the long forms, whose second character is another dash,
        // so they are listed by name.
        if (std::string_view(option).starts_with("-h") || std::string_view(option) == "--help" ||
            std::string_view(option) == "--help-all") {
            EXPECT_TRUE(printed.contains(QStringLiteral("-h, --help")));
            EXPECT_TRUE(printed.contains(QStringLiteral("Показати цю довідку й вийти.")));
            EXPECT_TRUE(printed.contains(QStringLiteral("Показати версію програми й вийти.")));
        } else {
            // The version must open the output, with nothing printed on either stream before the
            // program's name.
            EXPECT_TRUE(printed.startsWith(QStringLiteral("dispatchsim ")));
        }
    }
}

} // namespace
} // namespace dispatchsim
