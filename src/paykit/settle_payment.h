// Settling a payment whose outcome was unknown with the host's own word: the customer's day
// lists ("502") say whether the host carried it out. Paid: the journal says so, the receipt is
// printed from the host's transaction message and what the payment was waiting for (further
// sheets, insurance) is done, once. Not paid: the customer's key is free again. No answer: the
// entry stays open. A person may also settle it by hand, with a reason.
#pragma once

#include <string>
#include <string_view>

#include "core/payment_journal.h"
#include "paykit/settle_records.h"

namespace tago {

class AppContext;

// CannotTell: the day lists answered without this payment, but they are kept by a customer that
// the payment does not carry on its own (a multi-payment group is listed under its parts), so an
// empty list does not prove it was not carried out.
enum class Settlement { Paid, NotPaid, NoAnswer, CannotTell };

struct SettleFinding {
    Settlement result = Settlement::NoAnswer;
    std::string message;  // Paid: the host's transaction message, MTI first
};

// Whether the customer's day list can show this payment, so that its absence means "not paid".
bool DayListShows(const JournalPayment& payment);

// Asks the host's day lists of the payment's customer (its day and, near midnight, the next).
SettleFinding AskHostAbout(AppContext& ctx, const JournalRecord& record);

// The outcome written to the journal first, then the receipt ("ASLI"), the further sheets and
// the insurance the note names; the note is dropped. False when the journal could not be
// written: nothing else is done, the entry stays open.
bool SettlePaid(AppContext& ctx, const JournalRecord& record, const std::string& message);
// The journal says not paid and the note is dropped; false when it could not be written.
bool SettleNotPaid(AppContext& ctx, const JournalRecord& record);
// Settled by a person with a reason (the helpdesk's ticket); false when it could not be written.
bool SettleByHand(AppContext& ctx, const JournalRecord& record, std::string_view reason);

// Keeps what a payment left unknown waits for, for when it is found paid. Screens call it
// right after an unknown outcome; a failure is logged and changes nothing else.
void KeepSettleNote(AppContext& ctx, std::string_view productCode, std::string_view customer,
                    const SettleNote& note);

// Texts the operator reads.
inline constexpr std::string_view kSettleNoAnswerText =
    "SERVER BELUM DAPAT MENJAWAB STATUS PEMBAYARAN INI.\r\n"
    "STATUS TETAP TIDAK DIKETAHUI, SILAHKAN COBA LAGI NANTI.";
inline constexpr std::string_view kSettleCannotTellText =
    "DAFTAR TRANSAKSI SERVER TIDAK DAPAT MEMASTIKAN PEMBAYARAN INI.\r\n"
    "STATUS TETAP TIDAK DIKETAHUI: HUBUNGI HELPDESK, LALU SELESAIKAN DENGAN\r\n"
    "\"SELESAIKAN MANUAL\" DAN NOMOR TIKET HELPDESK SEBAGAI ALASAN.";
inline constexpr std::string_view kSettleJournalFailedText =
    "CATATAN PEMBAYARAN TIDAK DAPAT DITULIS KE DISK.\r\nSTATUS TETAP TIDAK DIKETAHUI.";
inline constexpr std::string_view kSettleBadNoteText =
    "DATA PELENGKAP PEMBAYARAN INI RUSAK DAN TIDAK DAPAT DIBACA:\r\n"
    "STRUK DICETAK, TETAPI ASURANSI / LEMBAR LANJUTAN TIDAK DIPROSES.\r\nHUBUNGI HELPDESK.";
std::string SettledPaidText(std::string_view customer);
std::string SettledNotPaidText(std::string_view customer);

}  // namespace tago
