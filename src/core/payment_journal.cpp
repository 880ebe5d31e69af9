/*
 * Writes and folds the payment journal. SendLine and OutcomeLine build fixed-layout lines from
 * cleaned, length-bounded values. PaymentJournal appends those lines with AppendFreshLine, synced
 * to disk, and mirrors each one into records_, indexed by id and by customer key. Load must run
 * first: it rebuilds the index from every line in file order, keeps unreadable lines in torn_ and,
 * unless readOnly, turns each payment still Sending into Unknown by appending an outcome.
 * RecordSending refuses to record anything until a Load has succeeded.
 */
#include "core/payment_journal.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "core/line_file.h"

namespace tago {
namespace {

constexpr std::string_view kSendTag = "send";
constexpr std::string_view kOutcomeTag = "outcome";
constexpr std::string_view kEndMark = "#";
// Field counts include the tag and the closing mark: a send line is the tag plus twelve values, an
// outcome line the tag plus five, and an old-format line has eight fields and no tag.
constexpr std::size_t kSendFields = 13;
constexpr std::size_t kOutcomeFields = 6;
constexpr std::size_t kOldFields = 8;
// Values are cut so that an entry stays far below a page: a long line is the one a kill tears.
constexpr std::size_t kValueLimit = 64;
constexpr std::size_t kReasonLimit = 120;
constexpr std::size_t kAmountDigits = 18;

struct StateWord {
    JournalState state;
    std::string_view word;
};
// There is one row for each of the eight JournalState values, so every state has a word and every
// word maps back to one state.
constexpr std::array<StateWord, 8> kStateWords{{
    {JournalState::Sending, "sending"},
    {JournalState::Paid, "paid"},
    {JournalState::Refused, "refused"},
    {JournalState::NotSent, "not-sent"},
    {JournalState::Unknown, "unknown"},
    {JournalState::SettledPaid, "settled-paid"},
    {JournalState::SettledNotPaid, "settled-not-paid"},
    {JournalState::SettledByHand, "settled-by-hand"},
}};

// Cuts the value to limit bytes first, then turns '|', bytes below 0x20 and 0x7f into spaces, so a
// value can neither add a field nor break the line. Bytes from 0x80 up are kept.
std::string Clean(std::string_view value, std::size_t limit = kValueLimit) {
    std::string clean(value.substr(0, limit));
    for (char& c : clean)
        if (c == '|' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return clean;
}

std::string TimeText(const QDateTime& t) {
    return t.toString("yyyy-MM-dd HH:mm:ss").toStdString();
}

// "yyyy-MM-dd HH:mm:ss" by hand: the start-up fold reads it once per line.
QDateTime ParseTime(std::string_view s) {
    // The separators are checked before any digit is read. QDate and QTime then reject
    // out-of-range values such as month 13 or hour 24. Every failure returns a null QDateTime,
    // which callers test with isValid.
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' ||
        s[16] != ':')
        return {};
    auto number = [&s](std::size_t at, std::size_t width, int* out) {
        int v = 0;
        for (std::size_t i = at; i < at + width; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        *out = v;
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    if (!number(0, 4, &y) || !number(5, 2, &mo) || !number(8, 2, &d) || !number(11, 2, &h) ||
        !number(14, 2, &mi) || !number(17, 2, &se))
        return {};
    const QDate date(y, mo, d);
    const QTime time(h, mi, se);
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

bool ParseAmount(std::string_view text, Money* amount) {
    // Only bare digits are accepted, so a minus sign or a blank makes the line unreadable;
    // SendLine never writes a negative amount.
    if (text.empty() || text.size() > kAmountDigits || !IsAllDigits(text)) return false;
    *amount = ParseRupiah(text);
    return true;
}

// Splits at every '|' and always yields at least one field: "a||b" gives "a", "" and "b", and a
// line without '|' gives itself, so f[0] exists in ApplyLine.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        if (bar == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
}

}  // namespace

std::string_view JournalStateWord(JournalState state) {
    for (const StateWord& w : kStateWords)
        if (w.state == state) return w.word;
    return {};
}

bool JournalStateFromWord(std::string_view word, JournalState* state) {
    for (const StateWord& w : kStateWords)
        if (w.word == word) {
            *state = w.state;
            return true;
        }
    return false;
}

std::string CustomerKey(std::string_view productCode, std::string_view customer,
                        std::string_view period) {
    // Example: product " abc ", customer "12 " and an empty period give "ABC/12", and period "x"
    // adds "/X". The whole key is then cleaned and cut to three value lengths.
    std::string key = UpperCase(Trim(productCode)) + "/" + UpperCase(Trim(customer));
    if (!Trim(period).empty()) key += "/" + UpperCase(Trim(period));
    return Clean(key, 3 * kValueLimit);
}

std::string SendLine(const JournalPayment& p) {
    std::string line;
    line.reserve(200);
    line += kSendTag;
    // std::max turns a negative amount into 0, so the line stays digits-only for ParseAmount. The
    // key gets the same wider limit that RecordSending applies, so the key written equals the key
    // kept in memory.
    for (const std::string& v :
         {Clean(p.id), TimeText(p.time), Clean(p.operatorId), Clean(p.paymentPoint),
          Clean(p.productCode), Clean(p.customerKey, 3 * kValueLimit), Clean(p.customer),
          std::to_string(std::max<Money>(p.amount, 0)), Clean(p.stan), Clean(p.rrn),
          Clean(p.screen), std::string(kEndMark)}) {
        line += '|';
        line += v;
    }
    return line;
}

std::string OutcomeLine(std::string_view id, const QDateTime& at, JournalState state,
                        std::string_view reason) {
    std::string line(kOutcomeTag);
    for (const std::string& v : {Clean(id), TimeText(at), std::string(JournalStateWord(state)),
                                 Clean(reason, kReasonLimit), std::string(kEndMark)}) {
        line += '|';
        line += v;
    }
    return line;
}

std::string OpenUnknownNotice(std::size_t count) {
    return "ADA " + std::to_string(count) +
           " PEMBAYARAN DENGAN STATUS TIDAK DIKETAHUI YANG BELUM DISELESAIKAN.\r\n"
           "ID pelanggannya tidak dapat dibayar lagi sampai statusnya diperiksa.\r\n\r\n"
           "Selesaikan di menu LAPORAN > \"" +
           std::string(kSettleMenuItem) + "\".";
}

PaymentJournal::PaymentJournal(std::string folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

std::string PaymentJournal::Path() const {
    return folder_ + fileName_;
}

void PaymentJournal::Apply(JournalRecord record) {
    // Records are never removed, so the size taken before push_back stays the record's position.
    // The byKey_ lists are in journal order, which OpenUnknownFor uses to find the latest. emplace
    // leaves an existing id unchanged, so callers reject duplicates first.
    const std::size_t at = records_.size();
    byId_.emplace(record.payment.id, at);
    byKey_[record.payment.customerKey].push_back(at);
    records_.push_back(std::move(record));
}

// One line into the fold; false when it is not a whole journal line. A line cut while it was
// written lacks its closing mark (or has too few fields), whether or not a later append gave it
// a line end.
bool PaymentJournal::ApplyLine(std::string_view line, std::size_t lineNumber) {
    const std::vector<std::string_view> f = Fields(line);
    // A repeated id makes the second send line torn rather than replacing the first.
    if (f[0] == kSendTag) {
        if (f.size() != kSendFields || f.back() != kEndMark || f[1].empty() ||
            byId_.count(std::string(f[1])) != 0)
            return false;
        JournalRecord r;
        JournalPayment& p = r.payment;
        p.time = ParseTime(f[2]);
        if (!p.time.isValid() || !ParseAmount(f[8], &p.amount)) return false;
        p.id = f[1];
        p.operatorId = f[3];
        p.paymentPoint = f[4];
        p.productCode = f[5];
        p.customerKey = f[6];
        p.customer = f[7];
        p.stan = f[9];
        p.rrn = f[10];
        p.screen = f[11];
        Apply(std::move(r));
        return true;
    }
    if (f[0] == kOutcomeTag) {
        // An outcome must name a send read earlier in the file, and it can never set Sending. A
        // later outcome overwrites an earlier one, so the last line for an id decides its state.
        JournalState state{};
        if (f.size() != kOutcomeFields || f.back() != kEndMark ||
            !JournalStateFromWord(f[3], &state) || state == JournalState::Sending)
            return false;
        const QDateTime at = ParseTime(f[2]);
        const auto found = byId_.find(std::string(f[1]));
        if (!at.isValid() || found == byId_.end()) return false;
        JournalRecord& r = records_[found->second];
        r.state = state;
        r.reason = f[4];
        r.decidedAt = at;
        return true;
    }
    // A line of the earlier journal: one unknown outcome, still open.
    if (f.size() != kOldFields) return false;
    // The id comes from lineNumber, the 1-based position among the lines read, where blank lines
    // are skipped. The record starts Unknown, with the line's own time as its decision time.
    JournalRecord r;
    JournalPayment& p = r.payment;
    p.time = ParseTime(f[0]);
    if (!p.time.isValid() || !ParseAmount(f[4], &p.amount)) return false;
    p.id = "old" + std::to_string(lineNumber);
    if (byId_.count(p.id) != 0) return false;
    p.operatorId = f[1];
    p.productCode = f[2];
    p.customer = f[3];
    p.customerKey = CustomerKey(p.productCode, p.customer);
    p.stan = f[5];
    p.rrn = f[6];
    r.state = JournalState::Unknown;
    r.reason = f[7];
    r.decidedAt = p.time;
    Apply(std::move(r));
    return true;
}

bool PaymentJournal::Load(const QDateTime& now, bool readOnly) {
    records_.clear();
    byId_.clear();
    byKey_.clear();
    torn_.clear();
    loaded_ = false;
    struct stat st {};
    // A path that exists but is not a regular file, such as a folder, fails with loaded_ false, so
    // nothing can be recorded afterwards.
    if (::stat(Path().c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
    bool absent = false;
    const std::optional<AppendedLines> read = ReadAppendedLines(Path(), &absent);
    if (!read) {
        // A missing file is an empty journal that may be written to; any other read failure leaves
        // loaded_ false.
        loaded_ = absent;
        return absent;
    }
    const std::vector<std::string>& lines = read->lines;
    byId_.reserve(lines.size());
    byKey_.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!ApplyLine(lines[i], i + 1)) torn_.push_back(lines[i]);
    loaded_ = true;
    if (readOnly) return true;
    bool written = true;
    for (JournalRecord& r : records_) {
        if (r.state != JournalState::Sending) continue;
        // written stands to the right of &&, so every Sending record still gets its line after an
        // earlier write has failed. The state in memory turns Unknown either way, and
        // turnedUnknown_ is not counted here.
        written = AppendFreshLine(
                      Path(),
                      OutcomeLine(r.payment.id, now, JournalState::Unknown, kProgramStoppedReason),
                      AppendSync::Disk) &&
                  written;
        r.state = JournalState::Unknown;
        r.reason = kProgramStoppedReason;
        r.decidedAt = now;
    }
    return written;
}

std::string PaymentJournal::NewId(const QDateTime& now) {
    const std::string stamp = now.toString("yyMMddHHmmss").toStdString() + "-";
    // Counting starts one past the number of records and steps on until byId_ lacks the id: with 5
    // records the first try ends in "-6", and if that is taken, in "-7".
    for (std::size_t n = records_.size() + 1;; ++n) {
        std::string id = stamp + std::to_string(n);
        if (byId_.count(id) == 0) return id;
    }
}

bool PaymentJournal::RecordSending(const JournalPayment& p) {
    if (!loaded_) return false;
    JournalRecord r;
    r.payment = p;
    r.payment.id = Clean(p.id);
    // The id is cleaned before the duplicate check, so two ids that clean to the same text count
    // as one.
    if (r.payment.id.empty() || byId_.count(r.payment.id) != 0) return false;
    // What is kept is what the line holds, so a run and the next start see the same record.
    r.payment.customerKey = Clean(p.customerKey, 3 * kValueLimit);
    // The line is synced before the record enters memory; when the write fails nothing is kept.
    if (!AppendFreshLine(Path(), SendLine(r.payment), AppendSync::Disk)) return false;
    Apply(std::move(r));
    return true;
}

bool PaymentJournal::RecordOutcome(std::string_view id, JournalState state, std::string_view reason,
                                   const QDateTime& now) {
    const auto found = byId_.find(std::string(id));
    if (found == byId_.end() || state == JournalState::Sending) return false;
    JournalRecord& r = records_[found->second];
    if (!AppendFreshLine(Path(), OutcomeLine(id, now, state, reason), AppendSync::Disk)) {
        // After a failed write, memory matches what the next Load will build: a payment in flight
        // becomes Unknown, as Load's recovery would make it, and any other payment keeps its
        // state.
        if (r.state == JournalState::Sending) {
            ++turnedUnknown_;
            r.state = JournalState::Unknown;
            r.reason = Clean(reason, kReasonLimit);
            r.decidedAt = now;
        }
        return false;
    }
    // Counts only a move into Unknown: Sending to Unknown adds one, and Unknown to Unknown again
    // adds none.
    if (state == JournalState::Unknown && r.state != JournalState::Unknown) ++turnedUnknown_;
    r.state = state;
    r.reason = Clean(reason, kReasonLimit);
    r.decidedAt = now;
    return true;
}

const JournalRecord* PaymentJournal::OpenUnknownFor(std::string_view customerKey) const {
    const auto found = byKey_.find(std::string(customerKey));
    if (found == byKey_.end()) return nullptr;
    const std::vector<std::size_t>& at = found->second;
    // Walks newest first, so when a key has several open records, the latest one is returned.
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        if (records_[*it].Open()) return &records_[*it];
    return nullptr;
}

const JournalRecord* PaymentJournal::Guard(std::string_view customerKey) {
    const JournalRecord* open = OpenUnknownFor(customerKey);
    if (open != nullptr) ++heldBack_;
    return open;
}

const JournalRecord* PaymentJournal::Find(std::string_view id) const {
    const auto found = byId_.find(std::string(id));
    return found == byId_.end() ? nullptr : &records_[found->second];
}

std::vector<JournalRecord> PaymentJournal::OpenUnknown() const {
    std::vector<JournalRecord> open;
    for (const JournalRecord& r : records_)
        if (r.Open()) open.push_back(r);
    return open;
}

std::vector<JournalRecord> PaymentJournal::All() const {
    return {records_.begin(), records_.end()};
}

}  // namespace tago
