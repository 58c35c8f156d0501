#pragma once

#include "formkit/Dialogs.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace formkit::testing {

// While it lives, every question box is answered at once with `answer`, and its text recorded.
class QuestionAnswer {
public:
    explicit QuestionAnswer(Answer answer);
    ~QuestionAnswer();

    void SetAnswer(Answer answer) { answer_ = answer; }
    const QStringList& questions() const { return questions_; }

private:
    Q_DISABLE_COPY_MOVE(QuestionAnswer) // the hook holds `this`

    Answer answer_;
    QStringList questions_;
    QuestionHook previous_;
};

} // namespace formkit::testing
