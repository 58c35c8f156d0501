#pragma once

#include "formkit/Dialogs.h"

#include <QString>
#include <QStringList>

namespace formkit::testing {

// While it lives, every question box is answered at once with `answer`, and its text recorded.
class QuestionAnswer {
public:
    explicit QuestionAnswer(Answer answer);
    ~QuestionAnswer();
    QuestionAnswer(const QuestionAnswer&) = delete;
    QuestionAnswer& operator=(const QuestionAnswer&) = delete;

    void SetAnswer(Answer answer) { answer_ = answer; }
    const QStringList& questions() const { return questions_; }

private:
    Answer answer_;
    QStringList questions_;
    QuestionHook previous_;
};

} // namespace formkit::testing
