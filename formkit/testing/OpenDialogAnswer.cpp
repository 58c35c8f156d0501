/*
 * Answers the open dialog through formkit's hook, which records each requested folder and returns
 * the one fixed file name.
 */
#include "formkit/testing/OpenDialogAnswer.h"

namespace formkit::testing {

OpenDialogAnswer::OpenDialogAnswer(std::optional<QString> fileName) {
    previous_ = SetOpenDialogHook([this, fileName](const QString& folder) {
        folders_.append(folder);
        return fileName;
    });
}

OpenDialogAnswer::~OpenDialogAnswer() {
    SetOpenDialogHook(std::move(previous_));
}

} // namespace formkit::testing
