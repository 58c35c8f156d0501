#include "formkit/testing/SaveDialogAnswer.h"

namespace formkit::testing {

namespace {

SaveDialogHook Install(SaveDialogAnswer::Dialog dialog, SaveDialogHook hook) {
    return dialog == SaveDialogAnswer::Dialog::Save ? SetSaveDialogHook(std::move(hook))
                                                    : SetOpenDialogHook(std::move(hook));
}

} // namespace

SaveDialogAnswer::SaveDialogAnswer(std::optional<QString> fileName, Dialog dialog)
    : SaveDialogAnswer(std::function<std::optional<QString>()>([fileName] { return fileName; }),
                       dialog) {}

SaveDialogAnswer::SaveDialogAnswer(std::function<std::optional<QString>()> answer, Dialog dialog)
    : dialog_(dialog) {
    previous_ = Install(dialog, [this, answer = std::move(answer)](const QString& folder) {
        ++timesAsked_;
        folders_.append(folder);
        return answer();
    });
}

SaveDialogAnswer::~SaveDialogAnswer() {
    Install(dialog_, std::move(previous_));
}

} // namespace formkit::testing
