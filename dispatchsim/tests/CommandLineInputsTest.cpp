// What `dispatchsim --run` is given is used as given or refused in words, tried on the built
// program: names that are not UTF-8, orders files that are no regular files, and a run ended by a
// signal. The program is started with exactly the bytes of its arguments (QProcess would pass
// them through a QString).
#include "formkit/testing/AddressSpace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kCity = R"({"format": "dispatchsim-city", "version": 1, "name": "Taxi",
 "cars": 5, "fee": 2, "points": 3,
 "distances": [[0, 5, 7, 3], [5, 0, 4, 6], [7, 4, 0, 2], [3, 6, 2, 0]]})";

void WriteBytes(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

std::string ReadBytes(const std::string& path) {
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
}

// The names in a folder, as the system gives them (bytes).
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    QDir dir(QFile::decodeName(QByteArray::fromStdString(folder)));
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        names.push_back(QFile::encodeName(name).toStdString());
    }
    return names;
}

// The built program started as a child, its output kept in files of a folder of its own. Its
// address space is bounded, so that a fault that reads without end fails alone.
class Program {
public:
    explicit Program(std::vector<std::string> arguments) {
        const std::string out = outputs.filePath(QStringLiteral("out")).toStdString();
        const std::string err = outputs.filePath(QStringLiteral("err")).toStdString();
        arguments.insert(arguments.begin(), DISPATCHSIM_PROGRAM);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid = ::fork();
        if (pid == 0) {
            const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(outFd, STDOUT_FILENO);
            ::dup2(errFd, STDERR_FILENO);
            formkit::testing::LimitAddressSpace(rlim_t{2} << 30);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        outPath = out;
        errPath = err;
    }
    ~Program() {
        if (!status) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits for the end, at most a minute (a program that hangs is ended and fails the test):
    // its exit status, or 1000 + the signal that ended it.
    int Wait() {
        for (int i = 0; i < 6000 && !status; ++i) {
            Poll();
            if (!status) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        if (!status) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            status = -1;
            ADD_FAILURE() << "the program did not end within a minute";
        }
        return *status;
    }
    bool Ended() {
        Poll();
        return status.has_value();
    }
    void Signal(int number) const { ::kill(pid, number); }
    std::string Out() const { return ReadBytes(outPath); }
    std::string Err() const { return ReadBytes(errPath); }

private:
    void Poll() {
        int raw = 0;
        if (!status && ::waitpid(pid, &raw, WNOHANG) == pid) {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
        }
    }

    QTemporaryDir outputs;
    std::string outPath;
    std::string errPath;
    pid_t pid = -1;
    std::optional<int> status;
};

std::size_t Count(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

class ProgramInputs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        WriteBytes(city, kCity);
    }
    std::string file(const std::string& name) const { return root + "/" + name; }

    QTemporaryDir folder;
    std::string root = folder.path().toStdString();
    std::string city = file("small.city.json");
};

TEST_F(ProgramInputs, ANameThatIsNotUtf8IsRefusedAndNoOtherFileIsWritten) {
    WriteBytes(file("\xff.city.json"), kCity);
    const std::vector<std::string> before = NamesIn(root);
    const struct {
        std::vector<std::string> arguments;
        std::string refusal; // what follows "dispatchsim: "
    } cases[] = {
        {{"--run", file("\xff.city.json"), "--minutes", "5"},
         "значення --run \"" + root + "/\\xFF.city.json\""},
        {{"--run", city, "--minutes", "5", "--stats", file("st\xff.csv")},
         "значення --stats \"" + root + "/st\\xFF.csv\""},
        {{"--run", city, "--minutes", "5", "--log=" + file("l\xfe.log")},
         "значення --log \"" + root + "/l\\xFE.log\""},
        {{"--run", city, "--minutes", "5", "--summary", file("s\xc3.csv"), "--orders-out",
          file("o.csv")},
         "значення --summary \"" + root + "/s\\xC3.csv\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        Program program(c.arguments);
        EXPECT_EQ(program.Wait(), 2);
        EXPECT_EQ(program.Err(), "dispatchsim: " + c.refusal +
                                     " не в кодуванні UTF-8: програма відкриває й пише лише "
                                     "файли, назви яких у UTF-8.\n");
        EXPECT_EQ(NamesIn(root), before) << "no file written";
    }
    // Qt's folder removal knows no such name.
    ::unlink(file("\xff.city.json").c_str());
}

TEST_F(ProgramInputs, AnOrdersFileThatIsNoRegularFileIsRefusedBeforeItIsOpened) {
    const std::string fifo = file("orders.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", file("zero.csv").c_str()), 0);
    ASSERT_EQ(::symlink("loop-b.csv", file("loop-a.csv").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a.csv", file("loop-b.csv").c_str()), 0);
    const struct {
        std::string orders;
        const char* reason;
    } cases[] = {
        {fifo, "іменований канал не є звичайним файлом"},
        {file("zero.csv"), "символьний пристрій не є звичайним файлом"},
        {root, "це папка, а не файл"},
        {file("loop-a.csv"), "символьні посилання в шляху утворюють коло"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orders);
        Program program({"--run", city, "--minutes", "5", "--orders", c.orders});
        EXPECT_EQ(program.Wait(), 3);
        const std::string err = program.Err();
        EXPECT_EQ(err, "dispatchsim: Файл замовлень \"" + c.orders + "\": " + c.reason + ".\n");
    }
    // A line at fault is named once, with the file.
    WriteBytes(file("bad.csv"), std::string("minute,from,to\n0,1,2\n1,\0x,3\n", 27));
    Program bad({"--run", city, "--minutes", "5", "--orders", file("bad.csv")});
    EXPECT_EQ(bad.Wait(), 3);
    EXPECT_EQ(bad.Err(), "dispatchsim: Файл замовлень \"" + file("bad.csv") +
                             "\", рядок 3: \"\xE2\x90\x80x\" не є цілим числом.\n");
    EXPECT_EQ(Count(bad.Err(), "Файл замовлень"), 1u);
}

// A run ended by SIGINT, SIGTERM or SIGHUP: the outputs it was writing are not left half
// written beside their names, the files it would have replaced are as they were, one line says
// so and the status is 128 + the signal.
TEST_F(ProgramInputs, ASignalEndsTheRunLeavingNoTemporaryFileAndEveryOldFileAsItWas) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        for (const char* name : {"run.log", "stats.csv", "orders.csv", "summary.csv"}) {
            WriteBytes(file(name), std::string("old ") + name + "\n");
        }
        // Far longer than any test runs: the signal comes first.
        Program program({"--run", city, "--minutes", "1000000", "--orders-per-hour", "100000",
                         "--seed", "1", "--cars", "100", "--log", file("run.log"), "--stats",
                         file("stats.csv"), "--orders-out", file("orders.csv"), "--summary",
                         file("summary.csv")});
        // The run is under way once its log's temporary file is there.
        const auto temporaryFiles = [&] {
            std::vector<std::string> found;
            for (const std::string& name : NamesIn(root)) {
                if (name.starts_with(".save-")) {
                    found.push_back(name);
                }
            }
            return found;
        };
        for (int i = 0; i < 6000 && temporaryFiles().empty() && !program.Ended(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(temporaryFiles().empty()) << program.Err();
        program.Signal(number);
        EXPECT_EQ(program.Wait(), 128 + number);
        const std::string err = program.Err();
        EXPECT_EQ(Count(err, "\n"), 1u) << err;
        EXPECT_NE(err.find("прогін перервано сигналом"), std::string::npos) << err;
        EXPECT_NE(err.find(sigabbrev_np(number)), std::string::npos) << err;
        EXPECT_TRUE(temporaryFiles().empty());
        for (const char* name : {"run.log", "stats.csv", "orders.csv", "summary.csv"}) {
            EXPECT_EQ(ReadBytes(file(name)), std::string("old ") + name + "\n") << name;
        }
    }
}

} // namespace
