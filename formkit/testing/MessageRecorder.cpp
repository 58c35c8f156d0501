/*
 * Takes the place of the box hook while it lives, keeps the boxes in the order they come and puts
 * the former hook back at the end. Nested recorders must therefore end in reverse order.
 */
#include "formkit/testing/MessageRecorder.h"

namespace formkit::testing {

MessageRecorder::MessageRecorder(OnBox onBox) : onBox_(std::move(onBox)) {
    // The hook holds this object's address, so the recorder must stay where it is.
    previous_ = SetBoxHook([this](BoxKind kind, const QString& title, const QString& text) {
        const RecordedBox box{kind, title, text};
        // Stored before the callback runs, so the callback already finds this box in the lists.
        boxes_.push_back(box);
        if (onBox_) {
            onBox_(box);
        }
    });
}

MessageRecorder::~MessageRecorder() {
    SetBoxHook(std::move(previous_));
}

namespace {

QStringList textsOf(const std::vector<RecordedBox>& boxes, BoxKind kind) {
    QStringList texts;
    for (const RecordedBox& box : boxes) {
        if (box.kind == kind) {
            texts.append(box.text);
        }
    }
    return texts;
}

} // namespace

QStringList MessageRecorder::messages() const {
    return textsOf(boxes_, BoxKind::Message);
}

QStringList MessageRecorder::errors() const {
    return textsOf(boxes_, BoxKind::Error);
}

} // namespace formkit::testing
