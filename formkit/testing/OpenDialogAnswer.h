#pragma once

#include "formkit/Dialogs.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace formkit::testing {

// While it lives, the open dialog is answered without opening: with the given file name, or as
// cancelled for std::nullopt. The previous hook comes back on destruction.
class OpenDialogAnswer {
public:
    explicit OpenDialogAnswer(std::optional<QString> fileName);
    ~OpenDialogAnswer();
    OpenDialogAnswer(const OpenDialogAnswer&) = delete;
    OpenDialogAnswer& operator=(const OpenDialogAnswer&) = delete;

    // The folder the dialog would have opened in, each time it was asked.
    const QStringList& folders() const { return folders_; }

private:
    QStringList folders_;
    OpenDialogHook previous_;
};

} // namespace formkit::testing
