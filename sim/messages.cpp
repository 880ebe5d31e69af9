/*
 * Answers the helpdesk-conversation requests, administrative "0800" with product code "624", from
 * conversations.txt and conversation_messages.txt. Element 48 carries a three-digit sub-request,
 * then a ten-digit ticket, then the rest. The reply puts a code in element 39 and a text or list
 * in element 62. "001" lists, "002" reads, "003" adds a message, "004" opens a conversation and
 * "005" rates and closes one. These change the tables held in memory.
 */
#include "sim/messages.h"

#include <algorithm>

#include "core/text.h"
#include "sim/data_table.h"

namespace tago::sim {
namespace {

constexpr int kTicketDigits = 10;
// The length limit for a new conversation's text ("004") and for an added message ("003").
constexpr std::size_t kLongestText = 512;

void Answer(DemoReply& reply, std::string_view code, std::string_view text) {
    reply.message.SetBit(39, std::string(code));
    reply.message.SetBit(62, std::string(text));
}

// The separators of the payloads cannot appear inside a field.
std::string Field(std::string_view text) {
    // For example, "a<*>b" becomes "a< * >b", so a stored field cannot split a list entry or a
    // field.
    return ReplaceAll(ReplaceAll(text, "<*>", "< * >"), "<|>", "< | >");
}

std::string Subject(std::string_view text) {
    // Only the text before the first CR or LF becomes the subject. It is cut with Copy and escaped
    // by Field.
    std::string first(text.substr(0, text.find_first_of("\r\n")));
    return Field(Copy(first, 1, 60));
}

// An empty list shared by every unknown ticket, so MessagesOf can return a reference without
// inserting into messages_.
const std::vector<DemoMessage> kNoMessages;

}  // namespace

bool DemoMessages::Load(const std::string& folder, std::string* error) {
    // A "/" is added unless the folder is empty or already ends with one.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const bool conversations = ReadTable(
        base + "conversations.txt", 7, error, [this](const TExplodeArray& f, std::string* why) {
            // The ticket must have no leading zero, because Find strips the zeros from the
            // request's ten digits before comparing. For example, "0000000042" matches ticket
            // "42".
            if (f[0].empty() || f[1].empty() || !IsAllDigits(f[1]) || f[1].size() > 10 ||
                f[1][0] == '0') {
                *why = "a payment point and a ticket number of 1 to 10 digits";
                return false;
            }
            if (Conversation(f[1]) != nullptr) {
                *why = "ticket listed twice";
                return false;
            }
            if (f[6] != "ok" && f[6] != "incomplete" && f[6] != "refused") {
                *why = "behaviour ok, incomplete or refused";
                return false;
            }
            conversations_.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], -1});
            return true;
        });
    // Messages are read only after the conversations, so each message's ticket can be checked
    // against them.
    if (!conversations) return false;
    return ReadTable(base + "conversation_messages.txt", 5, error,
                     [this](const TExplodeArray& f, std::string* why) {
                         if (Conversation(f[0]) == nullptr) {
                             *why = "unknown ticket";
                             return false;
                         }
                         if ((f[1] != "pp" && f[1] != "hd") || (f[4] != "read" && f[4] != "unread")) {
                             *why = "sender pp or hd, and read or unread";
                             return false;
                         }
                         messages_[f[0]].push_back({f[1], f[2], f[3], f[4] == "unread"});
                         return true;
                     });
}

const DemoConversation* DemoMessages::Conversation(const std::string& ticket) const {
    for (const DemoConversation& c : conversations_)
        if (c.ticket == ticket) return &c;
    return nullptr;
}

const std::vector<DemoMessage>& DemoMessages::MessagesOf(const std::string& ticket) const {
    const auto it = messages_.find(ticket);
    return it == messages_.end() ? kNoMessages : it->second;
}

std::vector<const DemoConversation*> DemoMessages::ConversationsOf(const std::string& idPP) const {
    std::vector<const DemoConversation*> out;
    for (const DemoConversation& c : conversations_)
        if (c.idPP == idPP) out.push_back(&c);
    return out;
}

DemoConversation* DemoMessages::Find(const std::string& idPP, std::string_view tenDigits) {
    if (tenDigits.size() != kTicketDigits || !IsAllDigits(tenDigits)) return nullptr;
    const std::string ticket = StripLeadingZeros(tenDigits);
    for (DemoConversation& c : conversations_)
        if (c.ticket == ticket && c.idPP == idPP) return &c;
    return nullptr;
}

std::string DemoMessages::Heading(const DemoRequest& request) const {
    return "LOKET " + Trim(request.message.GetBit(35)) + " - " +
           clock_.Now().toString("dd-MM-yyyy hh:mm").toStdString();
}

void DemoMessages::Register(Dispatcher& dispatcher) {
    dispatcher.Add({"0800", "", "624", Scope::Administrative},
                   [this](const DemoRequest& in, DemoReply& out) { OnRequest(in, out); });
}

void DemoMessages::OnRequest(const DemoRequest& in, DemoReply& out) {
    const std::string idPP = Trim(in.message.GetBit(42));
    const std::string& data = in.message.GetBit(48);
    const std::string sub = Copy(data, 1, 3);
    const std::string ticketDigits = Copy(data, 4, kTicketDigits);
    // The rest starts after the 3-character sub-request and the 10-digit ticket. It is empty when
    // element 48 is 13 characters or shorter.
    const std::string rest = data.size() > 3 + kTicketDigits ? data.substr(3 + kTicketDigits) : "";

    if (sub == "001") {
        // Entries are joined by "<*>", each made of ticket, date, list status and subject joined
        // by "<|>". A payment point with no conversations gets "00" and an empty list.
        std::string list;
        for (const DemoConversation* c : ConversationsOf(idPP))
            list += (list.empty() ? "" : "<*>") + c->ticket + "<|>" + c->date + "<|>" +
                    c->listStatus + "<|>" + c->subject;
        Answer(out, "00", list);
        return;
    }
    if (sub == "004") {
        // "004" has no ticket field, so the text starts right after the sub-request.
        const std::string text = data.substr(std::min<std::size_t>(3, data.size()));
        if (Trim(text).empty()) return Answer(out, "30", "PESAN TIDAK BOLEH KOSONG");
        if (text.size() > kLongestText) return Answer(out, "30", "PESAN TERLALU PANJANG");
        long last = 0;
        // The new ticket is one above the highest existing ticket. For example, tickets 7 and 12
        // give 13, and none gives 1.
        for (const DemoConversation& c : conversations_)
            last = std::max(last, std::stol(c.ticket));
        const std::string ticket = std::to_string(last + 1);
        conversations_.push_back({idPP, ticket,
                                  clock_.Now().toString("dd-MM-yyyy").toStdString(), "01", "BARU",
                                  Subject(text), "ok", -1});
        messages_[ticket].push_back({"pp", Heading(in), Field(text), false});
        return Answer(out, "00", "PESAN DITERIMA, NO TIKET " + ticket);
    }
    if (sub != "002" && sub != "003" && sub != "005")
        return Answer(out, "12", "PERMINTAAN PESAN TIDAK DIKENAL");

    // The ticket must be exactly ten digits and belong to the requesting payment point; otherwise
    // the reply is "14".
    DemoConversation* c = Find(idPP, ticketDigits);
    if (c == nullptr) return Answer(out, "14", "PERCAKAPAN TIDAK DITEMUKAN");
    std::vector<DemoMessage>& messages = messages_[c->ticket];
    if (sub == "002") {
        // Only an empty rest or "reload" is accepted after the ticket.
        if (!rest.empty() && rest != "reload") return Answer(out, "30", "FORMAT PESAN SALAH");
        if (c->behaviour == "refused")
            return Answer(out, "05", "PERCAKAPAN SEDANG DIPERIKSA HELPDESK");
        std::string payload;
        // Messages are marked read while the payload is built, so this reply still shows them as
        // unread and the next read shows them as read.
        for (DemoMessage& m : messages) {
            payload += (payload.empty() ? "" : "<*>") + c->status + "<|>" + m.sender + "<|>" +
                       m.heading + "<|>" + m.text + "<|>" + (m.unread ? "unread" : "read");
            m.unread = false;
        }
        // An "incomplete" conversation's reply lacks the trailing "CHK".
        return Answer(out, "00", c->behaviour == "incomplete" ? payload : payload + "CHK");
    }
    // Status "10" marks a closed conversation: "003" and "005" are refused, while "002" can still
    // read it.
    if (c->status == "10") return Answer(out, "30", "PERCAKAPAN SUDAH DITUTUP");
    if (sub == "003") {
        if (Trim(rest).empty()) return Answer(out, "30", "PESAN TIDAK BOLEH KOSONG");
        if (rest.size() > kLongestText) return Answer(out, "30", "PESAN TERLALU PANJANG");
        messages.push_back({"pp", Heading(in), Field(rest), false});
        c->listStatus = "MENUNGGU JAWABAN";
        return Answer(out, "00", "PESAN DITERIMA");
    }
    // "005": one rating digit closes the conversation.
    if (rest.size() != 1 || rest[0] < '0' || rest[0] > '5')
        return Answer(out, "30", "FORMAT PENILAIAN SALAH");
    // A single digit from 0 to 5 is stored as the rating and closes the conversation.
    c->rating = rest[0] - '0';
    c->status = "10";
    c->listStatus = "SELESAI";
    Answer(out, "00", "TERIMA KASIH ATAS PENILAIAN ANDA");
}

}  // namespace tago::sim
