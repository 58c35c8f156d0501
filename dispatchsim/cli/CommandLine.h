#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>

namespace dispatchsim {

// What `dispatchsim --run` was asked to do.
struct RunRequest {
    QString city;
    std::int64_t minutes = 0;
    QString orders;                    // a file of orders, or empty
    std::optional<int> ordersPerHour;  // generated orders, or none
    std::optional<std::uint64_t> seed; // their seed; a fresh one when not given
    std::optional<QString> cars;       // in place of the city's, as typed
    std::optional<QString> fee;        // in place of the city's, as typed
    QString log;                       // outputs; empty when not wanted
    QString stats;
    QString ordersOut;
    QString summary;
};

// The exit statuses of a run from the command line.
enum class RunStatus : int {
    Done = 0,
    BadArguments = 2,
    BadInput = 3,   // the city or the orders file
    NotWritten = 4, // an output
};

// A command line that asks for a run, for help or for the version is handled without windows:
// no QGuiApplication is made, so it needs no display.
bool IsCommandLineRun(int argc, char** argv);

// The whole command-line program: parses the arguments, runs and returns the exit status.
int RunCommandLine(int argc, char** argv);

// The arguments (without the program's name) as a run request, or the message that refuses them.
std::variant<RunRequest, QString> ParseRunRequest(const QStringList& arguments);

// The refusal of an argument that is not UTF-8, naming its option: such a name cannot be kept as
// given, and no other file is opened or written in its place. Nothing when all are UTF-8.
std::optional<QString> NonUtf8Refusal(int argc, char** argv);

// From now on SIGINT, SIGTERM and SIGHUP end the run: the temporary files of the outputs being
// written are removed (the files they would replace stay as they were), one line is printed on
// standard error and the program exits with 128 + the signal's number.
void EndRunsOnStopSignals();

// Runs a request: the summary in words goes to `out`, messages to `err`, and a progress bar to
// `err` when `progress` is set.
RunStatus RunHeadless(const RunRequest& request, std::FILE* out, std::FILE* err, bool progress);

} // namespace dispatchsim
