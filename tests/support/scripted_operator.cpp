/*
 * Stands in for the operator: each message and question is recorded in order, then answered from
 * the queue the test filled, or, for messages, by the windows set through ShowIn.
 */
#include "support/scripted_operator.h"

namespace tago::test {

int ScriptedOperator::Present(const OperatorMessage& message) {
    messages_.push_back(message);
    // Forwarded messages are still recorded, but they leave the answer queue untouched.
    if (windows_ != nullptr) return windows_->Present(message);
    if (message.kind != MessageKind::Confirmation) return kResultOk;
    // A confirmation that finds nothing queued answers No and is counted, so a test can detect a
    // question it did not expect.
    if (answers_.empty()) {
        ++unanswered_;
        return kResultNo;
    }
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::vector<std::string> ScriptedOperator::Texts() const {
    std::vector<std::string> texts;
    for (const OperatorMessage& m : messages_)
        texts.push_back(m.code + ":" + std::to_string(m.number) + " " + m.text);
    return texts;
}

int ScriptedOperator::AskAbortRetryIgnore(const std::string& text) {
    questions_.push_back(text);
    if (abortRetryIgnoreAnswers_.empty()) return kResultAbort;
    const int answer = abortRetryIgnoreAnswers_.front();
    abortRetryIgnoreAnswers_.pop_front();
    return answer;
}

bool ScriptedOperator::AskOkCancel(const std::string& text) {
    questions_.push_back(text);
    if (okCancelAnswers_.empty()) return false;
    const bool answer = okCancelAnswers_.front();
    okCancelAnswers_.pop_front();
    return answer;
}

}  // namespace tago::test
