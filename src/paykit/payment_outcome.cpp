/*
 * Sends one payment and judges it. PayOnce first checks the working folder, then asks the
 * journal's Guard whether the key has an open unknown payment. It builds the journal entry and
 * hands the engine a send gate. The gate fills in STAN and RRN and writes the sending record when
 * the engine calls it. After the reply, the outcome is judged and journaled. UnknownWatch
 * snapshots the journal's unknown and held-back counts so a later Seen call can tell whether
 * either moved. ScopedEndpoint switches the channel in its constructor and back in its destructor.
 */
#include "paykit/payment_outcome.h"

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "core/payment_journal.h"
#include "paykit/folder_gate.h"

namespace tago {

PaymentOutcome JudgePayment(const ProductReply& reply, bool requestLeft,
                            std::string_view processingCode) {
    // Without a reply, the outcome is Unknown only if the engine says the request was written;
    // otherwise nothing can have been debited, so it is NotSent.
    if (!reply.replied) return requestLeft ? PaymentOutcome::Unknown : PaymentOutcome::NotSent;
    // Only an answer to this very request says how it ended.
    if (reply.Mti() != "0210" || reply.Element(3) != processingCode) return PaymentOutcome::Unknown;
    // In an answer matching both MTI and processing code, any response code other than "00" counts
    // as Refused.
    return reply.Element(39) == "00" ? PaymentOutcome::Paid : PaymentOutcome::Refused;
}

std::string PaymentAsk::Key() const {
    // An explicit customerKey wins; otherwise the key is derived from the product code and the
    // customer.
    return customerKey.empty() ? CustomerKey(productCode, customer) : customerKey;
}

std::string UnknownOutcomeText(std::string_view customer) {
    return "STATUS PEMBAYARAN ID " + std::string(customer) +
           " TIDAK DIKETAHUI:\r\nTIDAK ADA JAWABAN YANG SAH DARI SERVER.\r\n"
           "PEMBAYARAN INI MUNGKIN SUDAH BERHASIL DAN SALDO SUDAH TERPOTONG.\r\n\r\n"
           "JANGAN DIBAYAR ULANG. Selesaikan dahulu di menu \"" +
           std::string(kSettleMenuItem) +
           "\"\r\natau hubungi helpdesk sebelum menerima uang pelanggan lagi.";
}

std::string OpenUnknownBlockText(std::string_view customer) {
    return "PEMBAYARAN ID " + std::string(customer) +
           " TIDAK DIKIRIM:\r\nPEMBAYARAN SEBELUMNYA UNTUK ID INI STATUSNYA TIDAK DIKETAHUI DAN "
           "BELUM DISELESAIKAN.\r\n\r\nSelesaikan dahulu di menu \"" +
           std::string(kSettleMenuItem) + "\",\r\nbaru kemudian terima uang pelanggan.";
}

std::string JournalNotWrittenText(std::string_view folder) {
    return "PEMBAYARAN TIDAK DIKIRIM:\r\nCATATAN PEMBAYARAN TIDAK DAPAT DITULIS DI FOLDER\r\n" +
           std::string(folder) +
           "\r\nSALDO TIDAK TERPOTONG.\r\n\r\nPastikan folder itu dapat ditulisi dan disk "
           "tidak penuh,\r\nlalu ulangi pembayaran (hubungi teknisi bila perlu).";
}

std::string UnknownInRunText() {
    return "ADA PEMBAYARAN DENGAN STATUS TIDAK DIKETAHUI DALAM PROSES INI\r\n"
           "(ATAU TIDAK DIKIRIM KARENA STATUS SEBELUMNYA TIDAK DIKETAHUI).\r\n\r\n"
           "JANGAN DIBAYAR ULANG. Selesaikan dahulu di menu \"" +
           std::string(kSettleMenuItem) + "\"\r\nsebelum menerima uang pelanggan lagi.";
}

UnknownWatch::UnknownWatch(const AppContext& ctx)
    : ctx_(ctx), start_(ctx.journal.TurnedUnknown() + ctx.journal.HeldBack()) {}

bool UnknownWatch::Seen() const {
    return ctx_.journal.TurnedUnknown() + ctx_.journal.HeldBack() != start_;
}

void ShowTransactionDone(AppContext& ctx, std::string_view area, const UnknownWatch& watch) {
    if (watch.Seen())
        ShowOperatorMessage(ctx.ui, MessageCode(area, 'W'), 100, UnknownInRunText());
    else
        ShowOperatorMessage(ctx.ui, MessageCode(area, 'I'), 64, "");
}

bool HasOpenUnknown(const AppContext& ctx, std::string_view customerKey) {
    return ctx.journal.OpenUnknownFor(customerKey) != nullptr;
}

bool SettleOpenUnknown(AppContext& ctx, std::string_view customerKey, JournalState state,
                       std::string_view reason) {
    const JournalRecord* open = ctx.journal.OpenUnknownFor(customerKey);
    // False here means no open unknown payment; a false from the last line means the outcome
    // record was not written.
    if (open == nullptr) return false;
    const std::string id = open->payment.id;
    const bool written = ctx.journal.RecordOutcome(id, state, reason, ctx.clock.Now());
    ctx.log.WriteActivityLog("payment " + id + " " + std::string(JournalStateWord(state)) + ": " +
                             std::string(reason) + (written ? "" : " (jurnal GAGAL)"));
    return written;
}

namespace {

std::string ReasonOf(const ProductReply& reply) {
    // Checked in the same order as JudgePayment's Unknown branches: no reply, then a wrong MTI,
    // then a processing code that does not match.
    if (!reply.replied) return "tanpa jawaban";
    if (reply.Mti() != "0210") return "jawaban MTI " + reply.Mti();
    return "jawaban kode proses " + reply.Element(3);
}

std::string OutcomeReason(const PaymentResult& result) {
    switch (result.outcome) {
        case PaymentOutcome::Unknown:
            return ReasonOf(result.reply);
        case PaymentOutcome::NotSent:
            return "tidak terkirim";
        case PaymentOutcome::Paid:
        case PaymentOutcome::Refused:
            break;
    }
    // Paid and Refused reasons carry the host's element 39.
    return "kode " + result.reply.Element(39);
}

JournalState JournalStateOf(PaymentOutcome outcome) {
    switch (outcome) {
        case PaymentOutcome::Paid:
            return JournalState::Paid;
        case PaymentOutcome::Refused:
            return JournalState::Refused;
        case PaymentOutcome::NotSent:
            return JournalState::NotSent;
        case PaymentOutcome::Unknown:
            break;
    }
    // Unknown, and any value not listed in the switch, map to the journal's Unknown state.
    return JournalState::Unknown;
}

JournalPayment EntryOf(AppContext& ctx, const PaymentAsk& ask) {
    JournalPayment entry;
    entry.time = ctx.clock.Now();
    // The journal id is made from the same time that is stamped on the entry.
    entry.id = ctx.journal.NewId(entry.time);
    entry.operatorId = ctx.session.UserId;
    entry.paymentPoint = ctx.config.IdPP;
    entry.productCode = ask.productCode;
    entry.customerKey = ask.Key();
    entry.customer = ask.customer;
    entry.amount = ask.amount;
    entry.screen = ask.screen;
    return entry;
}

void TellUnknown(AppContext& ctx, const PaymentAsk& ask, const JournalPayment& entry,
                 bool journaled, std::string_view area) {
    ctx.log.WriteActivityLog("payment UNKNOWN id." + ask.customer + " pc." + ask.productCode +
                             " 4." + std::to_string(ask.amount) + " 11." + entry.stan + " 37." +
                             entry.rrn + (journaled ? " jurnal" : " jurnal GAGAL"));
    ShowOperatorMessage(ctx.ui, MessageCode(area, 'W'), 100, UnknownOutcomeText(ask.customer));
}

}  // namespace

PaymentResult PayOnce(AppContext& ctx, const PaymentAsk& ask, std::string_view area) {
    PaymentResult result;
    // The result's defaults are outcome NotSent with both held-back flags false.
    if (!WorkingFolderReady(ctx, area)) return result;  // not sent
    if (const JournalRecord* open = ctx.journal.Guard(ask.Key())) {
        result.blockedByOpenUnknown = true;
        ctx.log.WriteActivityLog("payment DITAHAN id." + ask.customer + " pc." + ask.productCode +
                                 ": status pembayaran " + open->payment.id + " tidak diketahui");
        ShowOperatorMessage(ctx.ui, MessageCode(area, 'W'), 100,
                            OpenUnknownBlockText(ask.customer));
        return result;
    }
    JournalPayment entry = EntryOf(ctx, ask);
    bool recorded = false;
    bool refused = false;
    // The engine calls this gate with the request's keys. It returns whether the sending record
    // was written, and refused remembers a failed write for after the engine returns.
    const TransactionEngine::SendGate gate = [&](const TransactionEngine::RequestKeys& keys) {
        entry.stan = keys.stan;
        entry.rrn = keys.rrn;
        recorded = ctx.journal.RecordSending(entry);
        refused = !recorded;
        return recorded;
    };
    result.reply = ReadReply(ctx.engine.Payment(ask.inquiryBody, ask.amount, ask.e121, ask.e46,
                                                ask.e120, ask.processingCode, ask.newE48, gate));
    // A failed journal write is handled before any judging, so the result keeps outcome NotSent
    // and flags journalNotWritten whatever the engine returned.
    if (refused) {
        result.journalNotWritten = true;
        ctx.log.WriteActivityLog("payment TIDAK DIKIRIM id." + ask.customer + " pc." +
                                 ask.productCode + ": jurnal " + ctx.journal.Path() +
                                 " tidak dapat ditulis");
        ShowOperatorMessage(ctx.ui, MessageCode(area, 'W'), 100,
                            JournalNotWrittenText(ctx.programFolder));
        return result;
    }
    result.outcome = JudgePayment(result.reply, ctx.engine.LastRequestLeft(), ask.processingCode);
    bool journaled = false;
    // The outcome is written only when the sending record exists. If the gate never ran, for
    // example with no connection, no outcome entry is made.
    if (recorded)
        journaled = ctx.journal.RecordOutcome(entry.id, JournalStateOf(result.outcome),
                                              OutcomeReason(result), ctx.clock.Now());
    // The operator is told about an unknown outcome even when its journal write failed. The log
    // line records that failure through journaled.
    if (result.outcome == PaymentOutcome::Unknown) TellUnknown(ctx, ask, entry, journaled, area);
    return result;
}

ScopedEndpoint::ScopedEndpoint(HostChannel& channel, std::string_view endpoint,
                               std::string returnEndpoint)
    : channel_(channel), return_(std::move(returnEndpoint)) {
    // The destructor restores returnEndpoint, which is whatever the caller passed in, not
    // necessarily the endpoint that was active before.
    channel_.SelectEndpoint(endpoint);
}

ScopedEndpoint::~ScopedEndpoint() {
    channel_.SelectEndpoint(return_);
}

}  // namespace tago
