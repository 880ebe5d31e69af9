#include "paykit/payment_outcome.h"

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/payment_journal.h"
#include "paykit/folder_gate.h"

namespace tago {

PaymentOutcome JudgePayment(const ProductReply& reply, bool requestLeft,
                            std::string_view processingCode) {
    if (!reply.replied) return requestLeft ? PaymentOutcome::Unknown : PaymentOutcome::NotSent;
    // Only an answer to this very request says how it ended.
    if (reply.Mti() != "0210" || reply.Element(3) != processingCode) return PaymentOutcome::Unknown;
    return reply.Element(39) == "00" ? PaymentOutcome::Paid : PaymentOutcome::Refused;
}

std::string UnknownOutcomeText(std::string_view customer) {
    return "STATUS PEMBAYARAN ID " + std::string(customer) +
           " TIDAK DIKETAHUI:\r\nTIDAK ADA JAWABAN YANG SAH DARI SERVER.\r\n"
           "PEMBAYARAN INI MUNGKIN SUDAH BERHASIL DAN SALDO SUDAH TERPOTONG.\r\n\r\n"
           "JANGAN DIBAYAR ULANG. Periksa dahulu dengan \"Cetak Ulang\" atau hubungi helpdesk\r\n"
           "sebelum menerima uang pelanggan lagi.";
}

namespace {

std::string ReasonOf(const ProductReply& reply) {
    if (!reply.replied) return "tanpa jawaban";
    if (reply.Mti() != "0210") return "jawaban MTI " + reply.Mti();
    return "jawaban kode proses " + reply.Element(3);
}

}  // namespace

void ReportUnknownOutcome(AppContext& ctx, const PaymentAsk& ask, std::string_view reason,
                          std::string_view area) {
    const TransactionEngine::RequestKeys& keys = ctx.engine.LastRequestKeys();
    UnknownPayment entry;
    entry.time = ctx.clock.Now();
    entry.operatorId = ctx.session.UserId;
    entry.productCode = ask.productCode;
    entry.customer = ask.customer;
    entry.amount = ask.amount;
    entry.stan = keys.stan;
    entry.rrn = keys.rrn;
    entry.reason = std::string(reason);
    const bool journaled = AppendToJournal(ctx.programFolder, entry);
    ctx.log.WriteActivityLog("payment UNKNOWN id." + ask.customer + " pc." + ask.productCode +
                             " 4." + std::to_string(ask.amount) + " 11." + keys.stan + " 37." +
                             keys.rrn + (journaled ? " jurnal" : " jurnal GAGAL"));
    ShowOperatorMessage(ctx.ui, MessageCode(area, 'W'), 100, UnknownOutcomeText(ask.customer));
}

PaymentResult PayOnce(AppContext& ctx, const PaymentAsk& ask, std::string_view area) {
    PaymentResult result;
    if (!WorkingFolderReady(ctx, area)) return result;  // not sent
    result.reply = ReadReply(ctx.engine.Payment(ask.inquiryBody, ask.amount, ask.e121, ask.e46,
                                                ask.e120, ask.processingCode, ask.newE48));
    result.outcome = JudgePayment(result.reply, ctx.engine.LastRequestLeft(), ask.processingCode);
    if (result.outcome == PaymentOutcome::Unknown)
        ReportUnknownOutcome(ctx, ask, ReasonOf(result.reply), area);
    return result;
}

ScopedEndpoint::ScopedEndpoint(HostChannel& channel, std::string_view endpoint,
                               std::string returnEndpoint)
    : channel_(channel), return_(std::move(returnEndpoint)) {
    channel_.SelectEndpoint(endpoint);
}

ScopedEndpoint::~ScopedEndpoint() {
    channel_.SelectEndpoint(return_);
}

}  // namespace tago
