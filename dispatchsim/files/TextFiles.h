#pragma once

#include <QString>

#include <functional>
#include <string_view>

namespace dispatchsim {

// What a writer of a run's file hands its text to, piece by piece.
using TextSink = std::function<void(std::string_view)>;

// Writes at `path` what `write` hands to its sink, whole or not at all, through the same atomic
// save as the log (formkit::Error naming the file and the reason on a failure).
void WriteTextFile(const QString& path, const std::function<void(const TextSink&)>& write);

} // namespace dispatchsim
