/*
 * Serves receipt reprint requests (administrative "502") and the collector file request ("644").
 * Load reads transactions whose days are relative to the clock. MessageOf rebuilds for each one
 * the reply the host kept, with a date taken from the clock and a time taken from the
 * transaction's position. OnReprint gathers the matches for a point, customer and day, first from
 * the file in file order and then from the ledger, and returns either their count or the k-th
 * message whole. OnCollectorList only checks that a file exists under the folder Load set.
 */
#include "sim/reprint.h"

#include <QFileInfo>

#include "host/iso8583.h"
#include "sim/data_table.h"

namespace tago::sim {
namespace {

// The sixth character of a six-character product code, read as a digit, gives the number of
// 20-character identifier fields. Any other length, or a character outside '1' to '9', gives 1, so
// "ABCDE3" yields 3 and "ABCDE0" yields 1.
int IdentifierCount(const std::string& productCode) {
    const int n = productCode.size() == 6 ? productCode[5] - '0' : 1;
    return n >= 1 && n <= 9 ? n : 1;
}

// The column record of a paid bill as the host keeps it: the day as ddMMyyyy.
std::string PaidRecord(const DemoReprintTransaction& t, const QDateTime& when, int recordId) {
    // Layout: product code padded to 6 plus "0", then n identifier fields of 20 with only the
    // first holding the customer, then "00", date, time, name in 30, amount and fee zero-padded to
    // 12 each, two blank 32-wide fields and the record number in 10. With n = 1 and every value
    // within its width, that is 171 characters.
    const int n = IdentifierCount(t.productCode);
    std::string record = SpaceRightPad(t.productCode, 6) + "0";
    for (int i = 0; i < n; ++i)
        record += SpaceRightPad(i == 0 ? t.customer : "", 20);
    record += "00";
    record += when.toString("ddMMyyyy").toStdString();
    record += when.toString("HHmmss").toStdString();
    record += SpaceRightPad(t.name, 30);
    record += ZeroLeftPad(std::to_string(t.amount), 12);
    record += ZeroLeftPad(std::to_string(t.adminFee), 12);
    record += SpaceRightPad("", 32) + SpaceRightPad("", 32);
    record += ZeroLeftPad(std::to_string(recordId), 10);
    return record;
}

}  // namespace

bool DemoReprint::Load(const std::string& folder, std::string* error) {
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // Set before the table is read, so the collector folder is known even when reading fails.
    reportFolder_ = base + "ftp/reporting/";
    return ReadTableOf(
        base + "reprint_transactions.txt", 10, 11, error,
        [this](const TExplodeArray& f, std::string* why) {
            DemoReprintTransaction t;
            t.idPP = f[0];
            t.customer = f[1];
            std::string_view day = f[2];
            const bool negative = !day.empty() && day[0] == '-';
            if (negative) day.remove_prefix(1);
            if (day.empty() || day.size() > 2 || !IsAllDigits(day))
                return *why = "day as an offset from today (0, -1, ...)", false;
            // One or two digits with an optional minus, so offsets run from -99 to 99; "-0" reads
            // as 0.
            t.dayOffset = (negative ? -1 : 1) * std::stoi(std::string(day));
            t.userId = f[3];
            t.productCode = f[4];
            t.name = f[5];
            if (t.productCode.size() != 6) return *why = "product code of 6 characters", false;
            if (t.customer.empty() || t.customer.size() > 20)
                return *why = "customer number of 1 to 20 characters", false;
            if (!ReadMoney(f[6], false, &t.amount) || !ReadMoney(f[7], false, &t.adminFee))
                return *why = "amounts in whole rupiah digits", false;
            // "~" ends a receipt line in the file; the host's receipts end lines with "|".
            t.receipt = ReplaceAll(f[8], "~", "|");
            t.stub = ReplaceAll(f[9], "~", "|");
            // The eleventh field is optional; without it the code keeps its "00" default, which
            // still passes the two-character check.
            if (f.size() > 10) t.responseCode = f[10];
            if (t.responseCode.size() != 2) return *why = "response code of 2 characters", false;
            transactions_.push_back(std::move(t));
            return true;
        });
}

void DemoReprint::Register(Dispatcher& dispatcher) {
    dispatcher.Add({"0800", "", "502", Scope::Administrative},
                   [this](const DemoRequest& in, DemoReply& out) { OnReprint(in, out); });
    dispatcher.Add({"0800", "", "644", Scope::Administrative},
                   [this](const DemoRequest& in, DemoReply& out) { OnCollectorList(in, out); });
}

std::string DemoReprint::MessageOf(std::size_t index) const {
    const DemoReprintTransaction& t = transactions_.at(index);
    const QDate day = clock_.Now().date().addDays(t.dayOffset);
    // Each transaction is stamped 09:00 plus one minute per index, so index 2 gets 09:02. Messages
    // of the same day therefore differ in time and in element 37.
    const QDateTime when(day, QTime(9, 0).addSecs(60 * static_cast<int>(index)));
    TIsoAJN message;
    message.SetBit(3, "180000");
    // The kept total is amount plus fee: 50000 and 2500 give "000000052500".
    message.SetBit(4, ZeroLeftPad(std::to_string(t.amount + t.adminFee), 12));
    message.SetBit(7, when.toString("MMddHHmmss").toStdString());
    message.SetBit(11, when.toString("ddHHmm").toStdString());
    message.SetBit(12, when.toString("HHmmss").toStdString());
    message.SetBit(13, when.toString("MMdd").toStdString());
    message.SetBit(18, "5111");
    message.SetBit(32, "QAL");
    message.SetBit(35, t.userId);
    message.SetBit(37, "RP" + when.toString("MMdd").toStdString() +
                           ZeroLeftPad(std::to_string(index + 1), 6));
    message.SetBit(39, t.responseCode);
    message.SetBit(40, t.stub.empty() ? "000" : "001");
    message.SetBit(41, "T0000001");
    message.SetBit(42, t.idPP);
    message.SetBit(48, PaidRecord(t, when, static_cast<int>(index) + 1));
    message.SetBit(62, t.receipt);
    if (!t.stub.empty()) message.SetBit(63, t.stub);
    // The first two characters of the packed text are dropped; OnReprint feeds this string to
    // Unpack, so both must agree on the layout.
    const std::string packed = message.Pack(0, "0210");
    return packed.size() > 2 ? packed.substr(2) : std::string();
}

void DemoReprint::OnReprint(const DemoRequest& request, DemoReply& reply) {
    const std::string data = request.message.GetBit(48);
    const std::string k = Copy(data, 1, 3);
    // Element 48 holds the sub-function in characters 1–3, the customer padded to 60 in 10–69 and
    // the day as ddMMyyyy in 70–77. An unreadable day matches nothing from either source.
    const std::string customer = Trim(Copy(data, 10, 60));
    const QDate day = QDate::fromString(QString::fromStdString(Copy(data, 70, 8)), "ddMMyyyy");
    const std::string idPP = Trim(request.message.GetBit(42));
    const QDate today = clock_.Now().date();
    std::vector<std::string> found;
    // found is rebuilt on every request in the same order, file transactions first and ledger
    // payments after. The k of a later single-message request therefore points into the list a
    // day-list request counted.
    for (std::size_t i = 0; i < transactions_.size(); ++i) {
        const DemoReprintTransaction& t = transactions_[i];
        if (t.idPP == idPP && t.customer == customer && day.isValid() &&
            today.addDays(t.dayOffset) == day)
            found.push_back(MessageOf(i));
    }
    if (ledger_ != nullptr && day.isValid())
        for (const CarriedPayment* p : ledger_->CarriedFor(idPP, customer, day))
            found.push_back(p->message);
    // A day list returns only the count: "000", a three-digit count, "000", the padded customer
    // and the requested day. With nothing found the reply is "14".
    if (k == "000") {
        ++dayLists_;
        if (found.empty()) {
            reply.message.SetBit(39, "14");
            reply.message.SetBit(48, "TIDAK ADA TRANSAKSI UNTUK ID PELANGGAN " + customer +
                                         " PADA TANGGAL TERSEBUT");
            return;
        }
        reply.message.SetBit(39, "00");
        reply.message.SetBit(48, "000" + ZeroLeftPad(std::to_string(found.size()), 3) + "000" +
                                     SpaceRightPad(customer, 60) + Copy(data, 70, 8));
        return;
    }
    ++messages_;
    // k is 1-based, so "002" picks found[1]. Anything other than three digits becomes 0 and is
    // refused like a k past the end.
    const int n = IsAllDigits(k) && k.size() == 3 ? std::stoi(k) : 0;
    if (n < 1 || n > static_cast<int>(found.size())) {
        reply.message.SetBit(39, "14");
        reply.message.SetBit(48, "TRANSAKSI TIDAK DITEMUKAN");
        return;
    }
    // The kept message itself, as the host stored it.
    reply.message = TIsoAJN();
    reply.message.Unpack(found[static_cast<std::size_t>(n - 1)]);
    reply.mti = "0210";
}

void DemoReprint::OnCollectorList(const DemoRequest& request, DemoReply& reply) {
    ++collectorLists_;
    const std::string data = request.message.GetBit(48);
    // The collector code is the first 12 characters of element 48; characters 4 to 12 must be
    // digits and the first three may be anything. The counter above moves for refused requests
    // too.
    const std::string collector = Copy(data, 1, 12);
    const std::string file = "CETAKULANG_" + collector + ".txt";
    if (collector.size() != 12 || !IsAllDigits(collector.substr(3)) ||
        !QFileInfo::exists(QString::fromStdString(reportFolder_ + file))) {
        reply.message.SetBit(39, "14");
        reply.message.SetBit(62, "TIDAK ADA TRANSAKSI KOLEKTOR PADA TANGGAL TERSEBUT");
        return;
    }
    reply.message.SetBit(39, "00");
    reply.message.SetBit(62, file);
}

}  // namespace tago::sim
