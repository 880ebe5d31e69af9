/*
 * Builds the element 48 texts and keys used to request a day's transactions, either per customer
 * or per collector. It takes a collector day list apart into its messages, turns each message into
 * a display row, and decides what receipt text may be printed again. The per-customer helpers pass
 * straight through to the shared day-list functions.
 */
#include "collective/reprint_records.h"

#include "core/text.h"
#include "host/iso8583.h"
#include "txn/column_record.h"
#include "txn/day_list.h"

namespace tago {
namespace {

// A column amount: 12 digits; anything that is not all digits reads as 0.
Money ColumnMoney(std::string_view text) {
    // Texts over 18 characters are refused so that `std::stoll` cannot overflow; every 18-digit
    // number fits in a long long.
    const std::string t = Trim(text);
    if (t.empty() || t.size() > 18 || !IsAllDigits(t)) return 0;
    return std::stoll(t);
}

}  // namespace

std::string ReprintDayListData(std::string_view customerId, const QDate& day) {
    return DayListData(customerId, day);
}

std::string ReprintTransactionData(int k, std::string_view listElement48,
                                   std::string_view customerId, const QDate& day) {
    return DayListMessageData(k, listElement48, customerId, day);
}

int ReprintCount(std::string_view listElement48) {
    return DayListCount(listElement48);
}

std::optional<std::string> NormaliseReprintId(std::string_view customerId) {
    // IDs without '/' are returned exactly as typed, untrimmed.
    if (customerId.find('/') == std::string_view::npos) return std::string(customerId);
    const TExplodeArray parts = Explode("/", customerId);
    if (parts.size() < 4) return std::nullopt;
    // "A/B/C/D" becomes "A/B  /C/D"; any parts after the fourth are dropped.
    return parts[0] + "/" + SpaceRightPad(parts[1], 3) + "/" + parts[2] + "/" + parts[3];
}

std::vector<std::pair<std::string, std::string>> CollectorDayListKeys(std::string_view entry,
                                                                      const QDate& day) {
    // "param" is the first 12 characters of the entry (`Copy` counts from 1).
    return {{"param", Copy(entry, 1, 12)}, {"begin", day.toString("yyyy-MM-dd").toStdString()}};
}

std::string CollectorDayListData(std::string_view entry, const QDate& day) {
    return std::string(entry) + "<#>" + day.toString("yyyy-MM-dd").toStdString();
}

CollectorDayList SplitCollectorDayList(std::string_view text) {
    CollectorDayList list;
    std::string flat;
    flat.reserve(text.size());
    // CR and LF are stripped first, so a trailing line break does not hide the "CHK" end marker.
    for (char c : text)
        if (c != '\r' && c != '\n') flat.push_back(c);
    // Without the marker the list comes back incomplete, with no messages.
    if (flat.size() < 3 || flat.compare(flat.size() - 3, 3, "CHK") != 0) return list;
    flat.resize(flat.size() - 3);
    list.complete = true;
    TExplodeArray pieces = Explode(kMessageSeparator, flat);
    // The piece after the last separator is dropped.
    pieces.pop_back();
    list.messages = std::move(pieces);
    return list;
}

ReprintRow RowFromMessage(std::string_view message) {
    TIsoAJN iso;
    iso.Unpack(message);
    const std::string e48 = iso.GetBit(48);
    const std::string productCode = Copy(e48, 1, 6);
    // The sixth character is taken from the received element 48, before any replacement. It
    // decides both the replacement code and how many unique numbers form the customer.
    const char sixth = e48.size() >= 6 ? e48[5] : '\0';
    std::string record = e48;
    // The code counts as present only when it is six digits and not all zeros.
    const bool positive = productCode.size() == 6 && IsAllDigits(productCode) &&
                          productCode.find_first_not_of('0') != std::string::npos;
    if (!positive) {
        // The record came without its product code: the layout is told by its sixth character.
        const std::string replacement = sixth == '3'   ? "400003"
                                        : sixth == '2' ? "400002"
                                                       : "400001";
        // Only the first six characters are replaced; the rest of the record is kept.
        record = replacement + (e48.size() > 6 ? e48.substr(6) : std::string());
    }
    TColAJN columns;
    columns.ParseColumns(record);

    ReprintRow row;
    const size_t ids = sixth == '3' ? 3 : 1;
    for (size_t i = 0; i < ids && i < columns.UniqueNumbers.size(); ++i)
        row.customer += Trim(columns.UniqueNumbers[i]);
    row.name = Trim(columns.CustomerName);
    row.amount = FormatRupiah(ColumnMoney(columns.Amount));
    row.adminFee = FormatRupiah(ColumnMoney(columns.AdminFee));
    row.total = FormatRupiah(ColumnMoney(iso.GetBit(4)));
    const std::string date = columns.TxDate;
    // The eight-character transaction date is regrouped as two, two and four characters, joined by
    // '-'.
    row.paidDate = Copy(date, 1, 2) + "-" + Copy(date, 3, 2) + "-" + Copy(date, 5, 4);
    row.message = std::string(message);
    return row;
}

std::string ReprintReceiptText(const TIsoAJN& message) {
    // When element 40 is "001", element 63 is appended after a "[*-*]" separator.
    if (message.GetBit(40) == "001") return message.GetBit(62) + "[*-*]" + message.GetBit(63);
    return message.GetBit(62);
}

std::string QrnReprintRefusal(const TIsoAJN& message, const QDate& today, std::string_view userId) {
    // The day is checked before the operator, so a reprint on another day reports only the day
    // refusal.
    if (Copy(message.GetBit(7), 1, 4) != today.toString("MMdd").toStdString())
        return "PROSES CETAK ULANG HANYA DAPAT DILAKUKAN DIHARI TRANSAKSI";
    if (message.GetBit(35) != userId)
        return "PROSES CETAK ULANG HANYA DAPAT DILAKUKAN OLEH PETUGAS " + message.GetBit(35);
    return {};
}

}  // namespace tago
