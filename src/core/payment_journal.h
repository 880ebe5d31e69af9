// The payment journal: written ahead of every payment, so no payment can leave without a trace
// and none whose outcome is unknown is paid again, across screens, runs and crashes.
//
// Before a payment's request is written to the host, a "send" entry is appended and synced to
// the disk; after the reply is judged, an "outcome" entry follows. Entries are short, appended
// on a fresh line and never rewritten. The state of every payment is the fold of its entries,
// built once when the program starts into an index by customer key. A payment sent without an
// outcome (the program ended in between) is unknown; an unknown payment stays open until it is
// settled with the host's word or by a person with a reason.
//
// Line layout (values cleaned of "|" and control bytes, each cut to a bounded length; the
// closing "#" tells a whole line from one cut short):
//   send|ID|TIME|operator|payment point|product|customer key|customer|amount|STAN|RRN|screen|#
//   outcome|ID|TIME|state|reason|#
// (TIME "yyyy-MM-dd HH:mm:ss").
// States of an outcome: paid, refused, not-sent, unknown, settled-paid, settled-not-paid,
// settled-by-hand. The journal of earlier versions held one line per unknown outcome,
//   yyyy-MM-dd HH:mm:ss|operator|product|customer|amount|STAN|RRN|reason
// and such a line is read as an open unknown payment (ID "old" + its line number).
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <QDateTime>

#include "core/text.h"

namespace tago {

inline constexpr std::string_view kPaymentJournalFile = "payment-journal.txt";
inline constexpr std::string_view kProgramStoppedReason = "program berhenti sebelum jawaban";

enum class JournalState {
    Sending,  // entry on disk, no outcome yet (in flight)
    Paid,
    Refused,
    NotSent,
    Unknown,         // left, no valid answer: open until settled
    SettledPaid,     // settled by the host's word: carried out
    SettledNotPaid,  // settled by the host's word: not carried out (key free again)
    SettledByHand,   // an operator settled it with a typed reason
};

// The word of a state on a journal line, and back (false for a word that is none).
std::string_view JournalStateWord(JournalState state);
bool JournalStateFromWord(std::string_view word, JournalState* state);

struct JournalPayment {  // one payment as it leaves
    std::string id;      // unique in the journal; on every line of that payment
    QDateTime time;
    std::string operatorId, paymentPoint, productCode;
    std::string customerKey;  // what identifies the bill at the host (CustomerKey())
    std::string customer;     // as typed / shown (customer no., booking code, payment code, group)
    Money amount = 0;
    std::string stan, rrn;  // elements 11 and 37 as sent
    std::string screen;     // class name of the screen that sent it
};

struct JournalRecord {
    JournalPayment payment;
    JournalState state = JournalState::Sending;
    std::string reason;  // of the latest outcome line
    QDateTime decidedAt;
    bool Open() const { return state == JournalState::Unknown; }
};

// The key of one bill at the host: the product code and the customer as the host knows it (a
// customer number, a booking code, a payment code, a multi-payment group), and the period when
// one customer has several bills open at once. The product code is the one of the bill, not of
// the screen: the same electricity bill paid from its own screen or from a collective batch
// gets the same key. Blanks around each part and letter case do not count.
std::string CustomerKey(std::string_view productCode, std::string_view customer,
                        std::string_view period = {});

// The menu item (under LAPORAN) where unknown payments are settled, and the mark of a listed
// bill whose earlier payment is unknown and not settled yet.
inline constexpr std::string_view kSettleMenuItem = "STATUS PEMBAYARAN TIDAK DIKETAHUI";
inline constexpr std::string_view kOpenUnknownMark = "STATUS TIDAK DIKETAHUI";
// What the operator is told when the run starts with `count` unknown payments open.
std::string OpenUnknownNotice(std::size_t count);

// The lines of one entry, without the line end.
std::string SendLine(const JournalPayment& p);
std::string OutcomeLine(std::string_view id, const QDateTime& at, JournalState state,
                        std::string_view reason);

class PaymentJournal {
  public:
    // The journal in the working folder (ends in '/'); tools may name another file in it.
    explicit PaymentJournal(std::string folder,
                            std::string fileName = std::string(kPaymentJournalFile));

    // Reads the file once and folds it into the in-memory index. A payment with a "send" line
    // and no outcome becomes Unknown with kProgramStoppedReason (an outcome line is appended,
    // unless readOnly: then it stays Sending, for tools that look while the client may run).
    // Old-format lines are open Unknown records. An absent file is an empty journal. False
    // when the file exists but cannot be read (then no payment may be recorded), or when a
    // recovery line could not be written (the payments stay Unknown in memory).
    bool Load(const QDateTime& now, bool readOnly = false);
    // Whether the last Load read the journal (or found none): payments may be recorded.
    bool Loaded() const { return loaded_; }

    // A new payment id, not used in the journal yet.
    std::string NewId(const QDateTime& now);
    // The "send" entry, synced to the disk. False (nothing recorded) when it could not be
    // written, the journal was not read, or the id is empty or taken: the caller must NOT send.
    bool RecordSending(const JournalPayment& p);
    // An outcome of a recorded payment (also the Settled* states), synced to the disk. False
    // when the id is unknown or the line could not be written. The state in memory is then what
    // the next start will find: a payment still in flight becomes Unknown, any other keeps its
    // state (a settlement that could not be written does not free the key).
    bool RecordOutcome(std::string_view id, JournalState state, std::string_view reason,
                       const QDateTime& now);

    // The open unknown payment of the key (the latest when there are several), or nothing.
    // The pointer stays valid while the journal lives.
    const JournalRecord* OpenUnknownFor(std::string_view customerKey) const;
    // The same, asked before a payment leaves: a payment it finds is held back (counted).
    const JournalRecord* Guard(std::string_view customerKey);
    const JournalRecord* Find(std::string_view id) const;
    std::vector<JournalRecord> OpenUnknown() const;
    std::vector<JournalRecord> All() const;
    // Lines that could not be read (cut short by a crash, or not journal lines at all), as
    // they stand in the file.
    const std::vector<std::string>& TornLines() const { return torn_; }
    std::string Path() const;
    // How many payments turned unknown in this run (not counting those found at Load).
    std::size_t TurnedUnknown() const { return turnedUnknown_; }
    // How many payments Guard held back in this run.
    std::size_t HeldBack() const { return heldBack_; }

  private:
    void Apply(JournalRecord record);
    bool ApplyLine(std::string_view line, std::size_t lineNumber);

    std::string folder_;
    std::string fileName_;
    bool loaded_ = false;
    std::size_t turnedUnknown_ = 0;
    std::size_t heldBack_ = 0;
    std::deque<JournalRecord> records_;  // in journal order; a deque keeps pointers valid
    std::unordered_map<std::string, std::size_t> byId_;
    std::unordered_map<std::string, std::vector<std::size_t>> byKey_;
    std::vector<std::string> torn_;
};

}  // namespace tago
