// Test stand-in for the operator: records every message and answers confirmations from a queue.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/operator_messages.h"

namespace tago::test {

class ScriptedOperator : public OperatorUi {
  public:
    // The next confirmation gets this answer (kResultYes or kResultNo).
    void QueueAnswer(int result) { answers_.push_back(result); }

    int Present(const OperatorMessage& message) override;
    // Every message is recorded and then shown in these windows, whose answer is the answer
    // (a test that answers the real message windows as the cashier does); nullptr: the queue.
    void ShowIn(OperatorUi* windows) { windows_ = windows; }

    // The next Abort/Retry/Ignore question gets this answer; an empty queue answers Abort.
    void QueueAbortRetryIgnore(int result) { abortRetryIgnoreAnswers_.push_back(result); }
    int AskAbortRetryIgnore(const std::string& text) override;
    // The next OK/Cancel question gets this answer; an empty queue answers Cancel.
    void QueueOkCancel(bool ok) { okCancelAnswers_.push_back(ok); }
    bool AskOkCancel(const std::string& text) override;
    // Every Abort/Retry/Ignore and OK/Cancel question asked, in order.
    const std::vector<std::string>& Questions() const { return questions_; }

    const std::vector<OperatorMessage>& Messages() const { return messages_; }
    const OperatorMessage& Last() const { return messages_.back(); }
    // Every message as "code:number text", in order.
    std::vector<std::string> Texts() const;
    // Confirmations that found the queue empty (they were answered "&Tidak").
    int UnansweredConfirmations() const { return unanswered_; }
    void Clear() { messages_.clear(); }

  private:
    OperatorUi* windows_ = nullptr;
    std::deque<int> answers_;
    std::vector<OperatorMessage> messages_;
    int unanswered_ = 0;
    std::deque<int> abortRetryIgnoreAnswers_;
    std::deque<bool> okCancelAnswers_;
    std::vector<std::string> questions_;
};

}  // namespace tago::test
