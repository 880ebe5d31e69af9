/*
 * Turns a raw administrative response into an AdminReply: it drops the first two characters,
 * unpacks the rest, copies elements 39 and 62, and, when the check applies, rewrites the reply as
 * "99" if the signer rejects element 42 or 45.
 */
#include "txn/admin_reply.h"

#include "host/signature.h"

namespace tago {

AdminReply ReadAdminReply(std::string_view response, ReplyCheck check, const RequestSigner& signer,
                          const QDate& today) {
    AdminReply reply;
    if (response.empty()) return reply;
    reply.Answered = true;
    reply.Message.Unpack(response.size() > 2 ? response.substr(2) : std::string_view());
    reply.ResponseCode = reply.Message.GetBit(39);
    reply.Text = reply.Message.GetBit(62);
    // With ThisPointAndToken a code such as "05" is never checked. With EveryReply it is, and it
    // can become "99".
    const bool checked = check == ReplyCheck::EveryReply ||
                         (check == ReplyCheck::ThisPointAndToken && reply.ResponseCode == "00");
    if (checked &&
        !(signer.ResponseFromThisPoint(reply.Message.GetBit(42)) &&
          signer.ResponseTokenValid(reply.Message.GetBit(45), today))) {
        reply.ResponseCode = "99";
        reply.Text = std::string(kResponseCheckFailedText);
        reply.CheckFailed = true;
    }
    return reply;
}

}  // namespace tago
