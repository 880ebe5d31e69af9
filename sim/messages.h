// The demo helpdesk: the conversations of each payment point and their answers to the messages
// request (administrative code "624"): the list ("001"), one conversation ("002"), a reply
// ("003"), a new conversation ("004") and a rating ("005"). Data in conversations.txt and
// conversation_messages.txt, see sim/data/README.md; replies, new conversations and ratings live
// until the host stops.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/clock.h"
#include "sim/dispatcher.h"

namespace tago::sim {

struct DemoConversation {
    std::string idPP;
    std::string ticket;      // digits, without leading zeros
    std::string date;        // as the list shows it
    std::string status;      // "10": closed
    std::string listStatus;  // the list's status text
    std::string subject;
    // "ok"; "incomplete": the conversation arrives without its "CHK" end; "refused": reading
    // it is refused with a text.
    std::string behaviour = "ok";
    int rating = -1;  // the rating digit received, -1 before
};

struct DemoMessage {
    std::string sender;  // "pp" or "hd"
    std::string heading;
    std::string text;
    bool unread = false;
};

class DemoMessages {
  public:
    explicit DemoMessages(const Clock& clock) : clock_(clock) {}

    // Reads conversations.txt and conversation_messages.txt of a folder. False with the file
    // and line in *error when one is missing or malformed.
    bool Load(const std::string& folder, std::string* error);
    void Register(Dispatcher& dispatcher);

    const DemoConversation* Conversation(const std::string& ticket) const;
    const std::vector<DemoMessage>& MessagesOf(const std::string& ticket) const;
    // The payment point's conversations, oldest first.
    std::vector<const DemoConversation*> ConversationsOf(const std::string& idPP) const;

  private:
    void OnRequest(const DemoRequest& request, DemoReply& reply);
    DemoConversation* Find(const std::string& idPP, std::string_view tenDigits);
    std::string Heading(const DemoRequest& request) const;

    const Clock& clock_;
    std::vector<DemoConversation> conversations_;
    std::map<std::string, std::vector<DemoMessage>> messages_;  // ticket -> messages
};

}  // namespace tago::sim
