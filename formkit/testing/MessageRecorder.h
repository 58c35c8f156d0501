#pragma once

#include "formkit/Dialogs.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace formkit::testing {

struct RecordedBox {
    BoxKind kind;
    QString title;
    QString text;
};

// While it lives, every message box and error box is recorded instead of being shown, and
// returns at once, as if the user had pressed OK. `onBox` (optional) runs for each box before
// it "closes": a test can run timer handlers there to model ticks while the box is open. Boxes
// opened inside onBox are recorded too. The previous hook comes back on destruction.
class MessageRecorder {
public:
    using OnBox = std::function<void(const RecordedBox& box)>;

    explicit MessageRecorder(OnBox onBox = {});
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // In the order the boxes were opened.
    const std::vector<RecordedBox>& boxes() const { return boxes_; }
    QStringList messages() const; // texts of the message boxes
    QStringList errors() const;   // texts of the error boxes
    void clear() { boxes_.clear(); }

private:
    std::vector<RecordedBox> boxes_;
    OnBox onBox_;
    BoxHook previous_;
};

} // namespace formkit::testing
