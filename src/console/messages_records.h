// The helpdesk conversations of a payment point as they travel: the request data of the
// messages request (code "624", a three-digit sub-function first) and the host's list and
// conversation payloads. Widget-free; the screens in messages_screens.h use them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tago {

inline constexpr std::string_view kMessagesCode = "624";
// A typed message: at most this many characters, line breaks (CR LF) included.
inline constexpr int kMessageMemoLimit = 512;

// "001": the payment point's conversations.
std::string ConversationListRequest();
// "002" + the ticket number as 10 digits, then "reload" when the conversation is shown again
// after a reply.
std::string ConversationRequest(std::string_view conversationId, bool reload);
// "003" + the ticket number as 10 digits + the reply's message text.
std::string ReplyRequest(std::string_view conversationId, std::string_view memoText);
// "004" + the message text of a new conversation.
std::string NewConversationRequest(std::string_view memoText);
// "005" + the ticket number as 10 digits + one rating digit ("0" to "5").
std::string RatingRequest(std::string_view conversationId, char ratingDigit);
// The memo's text padded with blanks to 512 characters and trimmed at both ends.
std::string MessageText(std::string_view memoText);

// One row of the conversation list: the host's fields as received (missing ones empty).
struct ConversationListItem {
    std::string ticket;
    std::string date;
    std::string status;
    std::string message;
};
// Items separated by "<*>", fields by "<|>". An empty payload gives no items.
std::vector<ConversationListItem> ParseConversationList(std::string_view payload);

// One message of a conversation, oldest first.
struct ConversationMessage {
    std::string status;   // "10": the conversation is closed
    std::string sender;   // "pp" the payment point, "hd" the helpdesk
    std::string heading;  // sender and time as the host writes them
    std::string text;
    bool unread = false;
};
inline constexpr std::string_view kClosedConversation = "10";

// The trimmed payload must end in "CHK" (complete); the items before it are separated by
// "<*>", their fields by "<|>". Nothing when the payload is incomplete.
std::optional<std::vector<ConversationMessage>> ParseConversation(std::string_view payload);
// Whether any message carries the closed status.
bool ConversationClosed(const std::vector<ConversationMessage>& messages);

// The height of a message box for a text of this many characters (line breaks included):
// round(length / 65) x 17 + 37.
int MessageBoxHeight(int textLength);

// Breaks the text into lines no wider than width (as measure tells), joined by CR LF; breaks
// already in the text stay. A single character wider than the whole width stands on a line of
// its own instead of being broken again for ever.
std::string WrapToWidth(std::string_view text, int width,
                        const std::function<int(std::string_view line)>& measure);

}  // namespace tago
