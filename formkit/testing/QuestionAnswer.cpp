/*
 * Answers question boxes through a hook that reads answer_ on each call, so SetAnswer also changes
 * later answers.
 */
#include "formkit/testing/QuestionAnswer.h"

namespace formkit::testing {

QuestionAnswer::QuestionAnswer(Answer answer) : answer_(answer) {
    previous_ = SetQuestionHook([this](const QString&, const QString& text) {
        questions_.append(text);
        return answer_;
    });
}

QuestionAnswer::~QuestionAnswer() {
    SetQuestionHook(std::move(previous_));
}

} // namespace formkit::testing
