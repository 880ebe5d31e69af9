#include "support/scripted_operator.h"

namespace tago::test {

int ScriptedOperator::Present(const OperatorMessage& message) {
    messages_.push_back(message);
    if (message.kind != MessageKind::Confirmation) return kResultOk;
    if (answers_.empty()) {
        ++unanswered_;
        return kResultNo;
    }
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace tago::test
