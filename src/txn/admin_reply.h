// Reading the reply of an administrative request: the two placeholder characters dropped, the
// body unpacked and, where the caller's feature checks it, the reply proven to come from the
// host for this payment point today.
#pragma once

#include <string>
#include <string_view>

#include <QDate>

#include "host/iso8583.h"

namespace tago {

class RequestSigner;

// Whether a reply must also carry this payment point (element 42) and today's token (element
// 45): ThisPointAndToken checks a "00" only, EveryReply checks whatever the code; a reply that
// fails reads as "99" with the check's text.
enum class ReplyCheck { None, ThisPointAndToken, EveryReply };

inline constexpr std::string_view kResponseCheckFailedText = "  GAGAL MEMPROSES RESPONSE  ";

struct AdminReply {
    // False for an empty response: the exchange failed and the channel has told the operator.
    bool Answered = false;
    TIsoAJN Message;
    // Element 39; "99" when a "00" failed the check.
    std::string ResponseCode;
    // Element 62; the check's failure text when a "00" failed it.
    std::string Text;
    bool CheckFailed = false;

    bool Ok() const { return Answered && ResponseCode == "00"; }
};

AdminReply ReadAdminReply(std::string_view response, ReplyCheck check, const RequestSigner& signer,
                          const QDate& today);

}  // namespace tago
