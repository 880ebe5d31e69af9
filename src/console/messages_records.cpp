/*
 * Builds the data strings of the messages request and reads the host's answers back into records.
 * Each request starts with its three-digit sub-function, followed where needed by the padded
 * ticket and a trailing part. The parsers split answers first into items and then into fields, and
 * fill any missing field with an empty string. MessageBoxHeight and WrapToWidth size and break
 * message text for display, with the measuring left to the caller.
 */
#include "console/messages_records.h"

#include <cmath>

#include "core/text.h"

namespace tago {
namespace {

constexpr std::string_view kItemSeparator = "<*>";
constexpr std::string_view kFieldSeparator = "<|>";
constexpr std::string_view kCompleteMark = "CHK";

std::string TicketDigits(std::string_view conversationId) {
    return ZeroLeftPad(conversationId, 10);
}

// Bounds-checked field access: an item with fewer fields than expected gives empty strings instead
// of failing.
std::string Field(const TExplodeArray& fields, std::size_t n) {
    return n < fields.size() ? fields[n] : std::string();
}

}  // namespace

std::string ConversationListRequest() {
    return "001";
}

std::string ConversationRequest(std::string_view conversationId, bool reload) {
    return "002" + TicketDigits(conversationId) + (reload ? "reload" : "");
}

std::string ReplyRequest(std::string_view conversationId, std::string_view memoText) {
    return "003" + TicketDigits(conversationId) + MessageText(memoText);
}

std::string NewConversationRequest(std::string_view memoText) {
    return "004" + MessageText(memoText);
}

std::string RatingRequest(std::string_view conversationId, char ratingDigit) {
    return "005" + TicketDigits(conversationId) + std::string(1, ratingDigit);
}

std::string MessageText(std::string_view memoText) {
    return Trim(SpaceRightPad(memoText, kMessageMemoLimit));
}

std::vector<ConversationListItem> ParseConversationList(std::string_view payload) {
    std::vector<ConversationListItem> items;
    // This early return is what gives an empty payload no rows; otherwise every piece Explode
    // returns becomes a row.
    if (payload.empty()) return items;
    for (const std::string& item : Explode(kItemSeparator, payload)) {
        const TExplodeArray fields = Explode(kFieldSeparator, item);
        items.push_back({Field(fields, 0), Field(fields, 1), Field(fields, 2), Field(fields, 3)});
    }
    return items;
}

std::optional<std::vector<ConversationMessage>> ParseConversation(std::string_view payload) {
    const std::string trimmed = Trim(payload);
    // Only a payload whose trimmed end is the complete mark is parsed, e.g. "a<|>b<*>c<|>dCHK"
    // leaves the body "a<|>b<*>c<|>d" and gives two messages.
    if (trimmed.size() < kCompleteMark.size() ||
        trimmed.compare(trimmed.size() - kCompleteMark.size(), kCompleteMark.size(),
                        kCompleteMark) != 0)
        return std::nullopt;
    std::vector<ConversationMessage> messages;
    const std::string_view body =
        std::string_view(trimmed).substr(0, trimmed.size() - kCompleteMark.size());
    for (const std::string& item : Explode(kItemSeparator, body)) {
        const TExplodeArray fields = Explode(kFieldSeparator, item);
        messages.push_back({Field(fields, 0), Field(fields, 1), Field(fields, 2), Field(fields, 3),
                            Field(fields, 4) == "unread"});
    }
    return messages;
}

bool ConversationClosed(const std::vector<ConversationMessage>& messages) {
    for (const ConversationMessage& m : messages)
        if (m.status == kClosedConversation) return true;
    return false;
}

int MessageBoxHeight(int textLength) {
    // E.g. 130 characters: 130 / 65 = 2, so 2 x 17 + 37 = 71; 30 characters round to 0 and give
    // 37.
    return static_cast<int>(std::lround(textLength / 65.0)) * 17 + 37;
}

std::string WrapToWidth(std::string_view text, int width,
                        const std::function<int(std::string_view line)>& measure) {
    std::string result;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            // A break of the text itself ends the line; the next one is measured afresh.
            result += line;
            result += c;
            line.clear();
            continue;
        }
        line += c;
        // The size check keeps a lone character from being broken off. Otherwise the character
        // that overflowed is taken back and starts the next line: at 3 per character and width 10,
        // "abcd" emits "abc" CR LF and keeps "d".
        if (line.size() > 1 && measure(line) > width) {
            line.pop_back();
            result += line;
            result += "\r\n";
            line.assign(1, c);
        }
    }
    return result + line;
}

}  // namespace tago
