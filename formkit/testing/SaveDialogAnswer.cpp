/*
 * Routes save requests through a hook that captures `this`; nested instances must end in reverse
 * order, or a destroyed one's hook is reinstalled.
 */
#include "formkit/testing/SaveDialogAnswer.h"

namespace formkit::testing {

SaveDialogAnswer::SaveDialogAnswer(std::optional<QString> fileName)
    : SaveDialogAnswer(std::function<std::optional<QString>()>([fileName] { return fileName; })) {}

SaveDialogAnswer::SaveDialogAnswer(std::function<std::optional<QString>()> answer) {
    previous_ = SetSaveDialogHook([this, answer = std::move(answer)](const QString& folder) {
        // Recorded before `answer` runs, so its first call already sees timesAsked() == 1.
        ++timesAsked_;
        folders_.append(folder);
        requests_.push_back(LastSaveDialogRequest());
        return answer();
    });
}

SaveDialogAnswer::~SaveDialogAnswer() {
    SetSaveDialogHook(std::move(previous_));
}

} // namespace formkit::testing
