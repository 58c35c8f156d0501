#pragma once

#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace dispatchsim {

// What a writer of a run's file hands its text to, piece by piece.
using TextSink = std::function<void(std::string_view)>;

// Asks for a file in the save dialog (of `filter`, proposing `suggestedName`) and writes there
// what `write` hands to its sink, whole or not at all, through the same atomic save as the log
// (formkit::Error on a failure). Nothing happens when the user cancels.
void SaveThroughDialog(QWidget* parent, const QString& filter, const QString& suggestedName,
                       const std::function<void(const TextSink&)>& write);

// The bytes of the file; formkit::Error naming the file and the reason when it cannot be read.
std::string ReadWholeFile(const QString& path);

} // namespace dispatchsim
