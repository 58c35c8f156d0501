#pragma once

#include "files/TextFiles.h"

#include <QString>

#include <functional>

class QWidget;

namespace dispatchsim {

// Asks for a file in the save dialog (of `filter`, proposing `suggestedName`) and writes there
// what `write` hands to its sink, whole or not at all, through the same atomic save as the log
// (formkit::Error on a failure). Nothing happens when the user cancels.
void SaveThroughDialog(QWidget* parent, const QString& filter, const QString& suggestedName,
                       const std::function<void(const TextSink&)>& write);

} // namespace dispatchsim
