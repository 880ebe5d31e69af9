/*
 * Implements the widget-free settle helpers: which days to ask, matching a day-list message to the
 * journal's keys, and the settle note's text form and file. A note is a map written as one escaped
 * key=value line per key by SettleNoteText and read back by ParseSettleNote. SaveSettleNote,
 * LoadSettleNote and DropSettleNote all locate the file through SettleNotePath. The same product
 * code and customer therefore always reach the same file under the folder's temp/.
 */
#include "paykit/settle_records.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "core/digest.h"
#include "host/iso8583.h"

namespace tago {
namespace {

// A note file larger than 64 KiB is read as Bad without being parsed.
constexpr qint64 kNoteLimit = 64 * 1024;
constexpr int kNearMidnightSeconds = 30 * 60;

// Counts only spaces and '0' as blank, so an empty field is blank too.
bool Blank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '0') return false;
    return true;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A separator is added only when missing: "/opt/app" gives "/opt/app/temp". An empty folder gives
// "temp", relative to the current directory.
QString FolderOf(std::string_view folder) {
    std::string base(folder);
    if (!base.empty() && base.back() != '/') base += '/';
    return QString::fromStdString(base + "temp");
}

}  // namespace

std::vector<QDate> SettleDays(const QDateTime& sent) {
    std::vector<QDate> days{sent.date()};
    // Sent at 23:40:00 gives 1199 seconds left, so the next day is added. At 23:29:59, 1800
    // seconds are left and the day is not added.
    if (sent.time().secsTo(QTime(23, 59, 59)) < kNearMidnightSeconds)
        days.push_back(sent.date().addDays(1));
    return days;
}

bool IsThisPayment(const TIsoAJN& message, const SettleKeys& keys) {
    if (message.GetBit(39) != "00") return false;
    const std::string rrn = Trim(message.GetBit(37));
    // When both sides have a reference number, it alone decides: a mismatch is final and the STAN
    // is not tried.
    if (!Blank(rrn) && !keys.rrn.empty()) return rrn == Trim(keys.rrn);
    const std::string stan = Trim(message.GetBit(11));
    // A matching STAN is enough. A mismatch falls through to the product, customer and amount
    // test.
    if (!Blank(stan) && !keys.stan.empty() && stan == Trim(keys.stan)) return true;
    const std::string& e48 = message.GetBit(48);
    const std::string amount = Trim(message.GetBit(4));
    // The customer may appear anywhere inside element 48, and the amount must be all digits before
    // it is parsed and compared.
    return !keys.customer.empty() && Copy(e48, 1, 6) == keys.productCode &&
           e48.find(keys.customer) != std::string::npos && !amount.empty() && IsAllDigits(amount) &&
           ParseRupiah(amount) == keys.amount;
}

std::string SettleNoteText(const SettleNote& note) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const auto& [key, value] : note) {
        out += key + "=";
        for (unsigned char c : value) {
            // Control bytes, '%' and DEL become %XX: a newline is written as "%0A" and '%' as
            // "%25", so every value stays on one line.
            if (c < 0x20 || c == '%' || c == 0x7F) {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
        out += '\n';
    }
    return out;
}

std::optional<SettleNote> ParseSettleNote(std::string_view text) {
    SettleNote note;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // A line ending in CRLF reads the same as one ending in LF, and empty lines are skipped.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        // One bad line rejects the whole note rather than losing one key quietly.
        if (eq == std::string_view::npos || eq == 0) return std::nullopt;
        std::string value;
        for (std::size_t i = eq + 1; i < line.size(); ++i) {
            if (line[i] != '%') {
                value += line[i];
                continue;
            }
            // An escape needs two more characters; "%4" at a line's end fails.
            if (i + 2 >= line.size()) return std::nullopt;
            const int high = HexValue(line[i + 1]);
            const int low = HexValue(line[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            value += static_cast<char>(high * 16 + low);
            i += 2;
        }
        // When a key repeats, the later line wins.
        note[std::string(line.substr(0, eq))] = std::move(value);
    }
    return note;
}

std::string SettleNotePath(std::string_view folder, std::string_view productCode,
                           std::string_view customer) {
    const std::string name =
        "settle-" + Md5HexUpper(std::string(productCode) + "|" + std::string(customer)) + ".txt";
    return (FolderOf(folder) + "/").toStdString() + name;
}

bool SaveSettleNote(std::string_view folder, std::string_view productCode,
                    std::string_view customer, const SettleNote& note) {
    if (!QDir().mkpath(FolderOf(folder))) return false;
    // QSaveFile writes to a temporary file and replaces the note only on commit, so a failure
    // leaves any earlier note unchanged.
    QSaveFile file(QString::fromStdString(SettleNotePath(folder, productCode, customer)));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const std::string text = SettleNoteText(note);
    if (file.write(text.data(), static_cast<qint64>(text.size())) !=
        static_cast<qint64>(text.size()))
        return false;
    return file.commit();
}

NoteRead LoadSettleNote(std::string_view folder, std::string_view productCode,
                        std::string_view customer, SettleNote* note) {
    QFile file(QString::fromStdString(SettleNotePath(folder, productCode, customer)));
    // No file means None; a file that cannot be opened or is too large means Bad.
    if (!file.exists()) return NoteRead::None;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kNoteLimit) return NoteRead::Bad;
    const QByteArray bytes = file.readAll();
    std::optional<SettleNote> parsed = ParseSettleNote(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!parsed) return NoteRead::Bad;
    *note = std::move(*parsed);
    return NoteRead::Ok;
}

void DropSettleNote(std::string_view folder, std::string_view productCode,
                    std::string_view customer) {
    // The result of remove is ignored, so removing a note that does not exist does nothing.
    QFile::remove(QString::fromStdString(SettleNotePath(folder, productCode, customer)));
}

}  // namespace tago
