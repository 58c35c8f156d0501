/*
 * Connects the save dialog to the text-file writer: a cancelled dialog writes nothing, and the
 * saved note comes only after the write has returned.
 */
#include "windows/RunFiles.h"

#include "formkit/Dialogs.h"

#include <optional>

namespace dispatchsim {

void SaveThroughDialog(QWidget* parent, const QString& filter, const QString& suggestedName,
                       const std::function<void(const TextSink&)>& write) {
    const std::optional<QString> fileName = formkit::RunSaveDialog(parent, filter, suggestedName);
    if (!fileName) {
        return;
    }
    WriteTextFile(*fileName, write);
    formkit::NoteSaved(*fileName);
}

} // namespace dispatchsim
