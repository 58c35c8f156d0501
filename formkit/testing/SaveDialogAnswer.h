#pragma once

#include "formkit/Dialogs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace formkit::testing {

// While it lives, the save dialog is answered without opening: with the given file name, or as
// cancelled for std::nullopt. The second form runs `answer` each time the dialog would open (a
// test can run ticks there, "while the dialog is open"). The previous hook comes back on
// destruction.
class SaveDialogAnswer {
public:
    explicit SaveDialogAnswer(std::optional<QString> fileName);
    explicit SaveDialogAnswer(std::function<std::optional<QString>()> answer);
    ~SaveDialogAnswer();
    SaveDialogAnswer(const SaveDialogAnswer&) = delete;
    SaveDialogAnswer& operator=(const SaveDialogAnswer&) = delete;

    int timesAsked() const { return timesAsked_; }
    // The folder the dialog would have opened in, each time it was asked (empty: the
    // platform's default).
    const QStringList& folders() const { return folders_; }
    // What each dialog was opened with.
    const std::vector<SaveDialogRequest>& requests() const { return requests_; }

private:
    int timesAsked_ = 0;
    QStringList folders_;
    std::vector<SaveDialogRequest> requests_;
    SaveDialogHook previous_;
};

} // namespace formkit::testing
