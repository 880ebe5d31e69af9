/*
 * Decides from the host's day lists whether a payment of unknown outcome went through, then
 * records and completes it. AskHostAbout runs AskDay over the days SettleDays gives. AskDay
 * fetches a day list, then each of its transaction messages in turn, and matches them with
 * IsThisPayment. Each Settle function writes the journal first and does more only when that write
 * succeeded. SettlePaid then passes the found message to Complete, which prints the receipt and
 * runs the follow-up work the settle note names. Each successful settle removes the note kept for
 * the product code and customer.
 */
#include "paykit/settle_payment.h"

#include "context/app_context.h"
#include "core/clock.h"
#include "core/operator_messages.h"
#include "host/iso8583.h"
#include "paykit/product_reply.h"
#include "paykit/product_steps.h"
#include "txn/day_list.h"

namespace tago {
namespace {

// What one day list says of the payment.
enum class DayAnswer { Found, None, NoAnswer };

// The host's word that it keeps no transaction of that customer on that day.
constexpr std::string_view kNoTransactionCode = "14";

// Gives one of three answers. NoAnswer comes from an empty response, a failed reply check or any
// response code other than "00" and kNoTransactionCode. None means that code, or a list read fully
// without a match. Found stores the matching message in *found.
DayAnswer AskDay(AppContext& ctx, const SettleKeys& keys, const QDate& day, std::string* found) {
    const std::string response =
        ctx.engine.AdminRequest(DayListData(keys.customer, day), kDayListCode);
    if (response.empty()) return DayAnswer::NoAnswer;
    const AdminReply list = ctx.engine.ReadAdminReply(response, ReplyCheck::ThisPointAndToken);
    if (list.CheckFailed) return DayAnswer::NoAnswer;
    if (list.ResponseCode == kNoTransactionCode) return DayAnswer::None;
    // Any other refusal does not say the payment is absent: it is no answer.
    if (list.ResponseCode != "00") return DayAnswer::NoAnswer;
    const std::string listE48 = list.Message.GetBit(48);
    // Messages are asked for by index 1 to count. A count of zero returns None without any further
    // request.
    const int count = DayListCount(listE48);
    for (int k = 1; k <= count; ++k) {
        const std::string one = ctx.engine.AdminRequest(
            DayListMessageData(k, listE48, keys.customer, day), kDayListCode);
        // A list read only in part cannot say the payment is not there.
        if (one.size() <= 2) return DayAnswer::NoAnswer;
        TIsoAJN message;
        // The first two characters of each response are skipped before unpacking; found keeps the
        // rest, which is the message SettleFinding carries.
        message.Unpack(std::string_view(one).substr(2));
        if (IsThisPayment(message, keys)) {
            *found = one.substr(2);
            return DayAnswer::Found;
        }
    }
    return DayAnswer::None;
}

SettleKeys KeysOf(const JournalRecord& record) {
    const JournalPayment& p = record.payment;
    return SettleKeys{p.productCode, p.customer, p.amount, p.stan, p.rrn};
}

// how comes from the note's receipt key. An empty or unknown value falls through to the host's own
// form: element 62 + marker + 63 when element 40 reads "001", otherwise element 62 alone.
std::string ReceiptOf(const TIsoAJN& message, std::string_view how) {
    if (how == "62+121") return message.GetBit(62) + message.GetBit(121);
    if (how == "62") return message.GetBit(62);
    if (how == "stub") return message.GetBit(62) + std::string(kStubMarker) + message.GetBit(63);
    // As the host keeps it: a two-part receipt when element 40 says so.
    if (message.GetBit(40) == "001")
        return message.GetBit(62) + std::string(kStubMarker) + message.GetBit(63);
    return message.GetBit(62);
}

void Log(AppContext& ctx, const JournalRecord& record, std::string_view what) {
    const JournalPayment& p = record.payment;
    ctx.log.WriteActivityLog("settle " + std::string(what) + " id." + p.customer + " pc." +
                             p.productCode + " 11." + p.stan + " 37." + p.rrn);
}

// A missing note (NoteRead::None) leaves note empty. The receipt then follows element 40, and no
// sheets, insurance or step run. operator[] on a key that is not there inserts an empty value and
// reads it as empty.
void Complete(AppContext& ctx, const JournalRecord& record, const ProductReply& reply) {
    const JournalPayment& p = record.payment;
    SettleNote note;
    const NoteRead read = LoadSettleNote(ctx.programFolder, p.productCode, p.customer, &note);
    const std::string productCode =
        Copy(reply.Element(48), 1, 6).empty() ? p.productCode : Copy(reply.Element(48), 1, 6);
    // The receipt is printed before the note's state is checked, so even an unreadable note still
    // gets a receipt.
    PrintReplyReceipt(ctx, reply, ReceiptOf(reply.message, note[std::string(kNoteReceipt)]),
                      productCode);
    // With a bad note, only the receipt is done: the operator is warned and the note is removed.
    if (read == NoteRead::Bad) {
        Log(ctx, record, "note unreadable");
        ShowOperatorMessage(ctx.ui, MessageCode(kProductArea, 'W'), 100,
                            std::string(kSettleBadNoteText));
        DropSettleNote(ctx.programFolder, p.productCode, p.customer);
        return;
    }
    // The note goes before the steps: whatever happens to them, they are never done twice.
    DropSettleNote(ctx.programFolder, p.productCode, p.customer);
    const std::string& sheets = note[std::string(kNoteSheets)];
    // A bill with more than one sheet fetches the rest; the stub is included unless sheets.nostub
    // is "1".
    if (sheets == "bill" && SheetCount(reply) > 1) {
        FurtherSheets further{note[kNoteInquiry], reply.Element(48),
                              SheetCount(reply),  productCode,
                              p.customer,         note[kNoteSheetsNoStub] != "1"};
        further.with121 = note[kNoteSheetsWith121] == "1";
        further.chainElement48 = note[kNoteSheetsChain] == "1";
        further.codeFromReply = note[kNoteSheetsCodeFromReply] == "1";
        FetchFurtherSheets(ctx, further);
    } else if (sheets == "ticket" && ToIntOrZero(reply.Element(120)) == 2) {
        const ProductReply sheet = FetchSheet(ctx, reply.body, 0, reply.Element(48));
        if (Succeeded(sheet, kPaymentCode))
            PrintReplyReceipt(ctx, sheet, sheet.Element(62), Copy(sheet.Element(48), 1, 6));
        else
            ShowOperatorMessage(ctx.ui, MessageCode(kProductArea, 'I'), 100,
                                sheet.replied && !sheet.Element(62).empty()
                                    ? sheet.Element(62)
                                    : std::string("TERJADI KENDALA SAAT PENGAMBILAN STRUK"));
    }
    const Money price = ToIntOrZero(note[std::string(kNoteAddOnPrice)]);
    const int entry = ToIntOrZero(note[std::string(kNoteAddOnEntry)]);
    // The entry must index ServiceEndpoint from 1 upward. With three endpoints, entries 1 and 2
    // buy the insurance, while 0 or 3 skip it silently.
    if (price > 0 && !note[std::string(kNoteAddOnProduct)].empty() && entry > 0 &&
        entry < static_cast<int>(ctx.channelState.ServiceEndpoint.size())) {
        BuyAddOnInsurance(
            ctx, AddOnInsurance{note[std::string(kNoteAddOnProduct)],
                                note[std::string(kNoteAddOnReference)],
                                ctx.channelState.ServiceEndpoint[static_cast<std::size_t>(entry)],
                                p.customer, note[std::string(kNoteAddOnName)], price});
    }
    const std::string& step = note[std::string(kNoteStep)];
    if (!step.empty()) {
        // A step with no registered hook, or one whose function is empty, is only logged.
        const auto hook = ctx.hooks.completions.find(step);
        if (hook != ctx.hooks.completions.end() && hook->second)
            hook->second(reply.body, note);
        else
            Log(ctx, record, "step unknown " + step);
    }
}

}  // namespace

// Only payments made on the multi-payment screen are treated as ones the lists cannot show.
bool DayListShows(const JournalPayment& payment) {
    // A multi-payment group is paid in one request for several customers.
    return payment.screen != "Tf_multipayment";
}

SettleFinding AskHostAbout(AppContext& ctx, const JournalRecord& record) {
    const SettleKeys keys = KeysOf(record);
    SettleFinding finding;
    bool answered = true;
    // The first Found returns at once and later days are not asked. A NoAnswer does not stop the
    // loop, because the next day may still hold the payment.
    for (const QDate& day : SettleDays(record.payment.time)) {
        std::string found;
        const DayAnswer answer = AskDay(ctx, keys, day, &found);
        if (answer == DayAnswer::Found) {
            finding.result = Settlement::Paid;
            finding.message = std::move(found);
            Log(ctx, record, "found paid");
            return finding;
        }
        if (answer == DayAnswer::NoAnswer) answered = false;
    }
    // Not paid only when every day list answered and none holds it, and only for payments the
    // lists can show: a wrong "not paid" would let the customer pay twice.
    if (!answered) {
        finding.result = Settlement::NoAnswer;
    } else if (!DayListShows(record.payment)) {
        finding.result = Settlement::CannotTell;
    } else {
        finding.result = Settlement::NotPaid;
    }
    Log(ctx, record,
        finding.result == Settlement::NotPaid
            ? "not paid"
            : (finding.result == Settlement::NoAnswer ? "no answer" : "cannot tell"));
    return finding;
}

bool SettlePaid(AppContext& ctx, const JournalRecord& record, const std::string& message) {
    // If the journal write fails, nothing is printed or completed and the note stays, so the entry
    // can be settled again.
    if (!ctx.journal.RecordOutcome(record.payment.id, JournalState::SettledPaid,
                                   "ditemukan di server", ctx.clock.Now()))
        return false;
    // The two characters put in front take the place of the two AskDay removed, giving ReadReply a
    // response of the same shape.
    Complete(ctx, record, ReadReply("XX" + message));
    ctx.engine.RefreshBalance();
    return true;
}

bool SettleNotPaid(AppContext& ctx, const JournalRecord& record) {
    if (!ctx.journal.RecordOutcome(record.payment.id, JournalState::SettledNotPaid,
                                   "tidak ada di server", ctx.clock.Now()))
        return false;
    // The note goes only after the journal records not paid, since a failed write keeps the entry
    // open.
    DropSettleNote(ctx.programFolder, record.payment.productCode, record.payment.customer);
    return true;
}

bool SettleByHand(AppContext& ctx, const JournalRecord& record, std::string_view reason) {
    if (!ctx.journal.RecordOutcome(record.payment.id, JournalState::SettledByHand, reason,
                                   ctx.clock.Now()))
        return false;
    Log(ctx, record, "by hand");
    DropSettleNote(ctx.programFolder, record.payment.productCode, record.payment.customer);
    return true;
}

void KeepSettleNote(AppContext& ctx, std::string_view productCode, std::string_view customer,
                    const SettleNote& note) {
    // The caller is not told of a failed save. The payment can still be settled later, but without
    // its follow-up steps.
    if (!SaveSettleNote(ctx.programFolder, productCode, customer, note))
        ctx.log.WriteActivityLog("settle note GAGAL id." + std::string(customer) + " pc." +
                                 std::string(productCode));
}

std::string SettledPaidText(std::string_view customer) {
    return "PEMBAYARAN ID " + std::string(customer) +
           " SUDAH BERHASIL DI SERVER.\r\nSTRUK DICETAK, STATUS SELESAI.";
}

std::string SettledNotPaidText(std::string_view customer) {
    return "PEMBAYARAN ID " + std::string(customer) +
           " TIDAK TERCATAT DI SERVER (TIDAK TERBAYAR).\r\n"
           "TAGIHAN INI DAPAT DIBAYAR KEMBALI.";
}

}  // namespace tago
