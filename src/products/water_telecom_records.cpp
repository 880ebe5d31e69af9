/*
 * Reads and builds the element-48 records of the water and telecom bill screens. Helpers in the
 * anonymous namespace check the fixed layout: IdentifierCount gives the identifier count n, a
 * whole record is 151 + 20n characters, and AmountOffset finds where its amount and fee columns
 * start. ReadPdamBill turns one water inquiry reply into months, using FeeShares to spread the
 * fee. PdamGroupRecord writes a customer group's totals back into that same record for payment.
 * The telecom functions map products to service entries and read a single bill.
 */
#include "products/water_telecom_records.h"

#include <algorithm>

#include "txn/column_record.h"

namespace tago {
namespace {

// A digit text of at most 15 digits as whole rupiah; nothing when it is not one.
std::optional<Money> AmountOf(std::string_view text) {
    const std::string digits = Trim(text);
    // Blank, longer than 15 digits or non-digit text all give nothing, so callers can reject the
    // whole reply.
    if (digits.empty() || digits.size() > 15 || !IsAllDigits(digits)) return std::nullopt;
    return ParseRupiah(digits);
}

// The identifier count the record announces (its sixth character), 1 when it announces none.
int IdentifierCount(std::string_view record) {
    const int n = ToIntOrZero(Copy(record, 6, 1));
    // A zero or non-digit count character reads as 0 here and falls back to 1.
    return n >= 1 ? n : 1;
}

// Width of the columns before the amount column: code, language, identifiers, buy flag, pay
// kind, date, time, name.
int AmountOffset(int identifiers) {
    // With one identifier this is 6+1+20+1+1+8+6+30 = 73, so the amount column starts at
    // zero-based offset 73.
    return 6 + 1 + 20 * identifiers + 1 + 1 + 8 + 6 + 30;
}

std::string CustomerOf(const TColAJN& columns) {
    std::string number = Trim(columns.GetBit(2));
    // Identifier 2 is used only when the record parsed more than one identifier.
    if (number.empty() && columns.UniqueCount > 1) number = Trim(columns.GetBit(3));
    return number;
}

bool StartsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

}  // namespace

std::string BillInquiryData(std::string_view number) {
    return SpaceRightPad(number, 20) + "00";
}

std::vector<PdamUtility> OrderPdamUtilities(const std::vector<std::string>& lines) {
    std::vector<PdamUtility> cities;
    std::vector<PdamUtility> others;
    for (const std::string& line : lines) {
        const std::size_t bar = line.find('|');
        // A line without "|" becomes a name equal to the whole line, with an empty code.
        PdamUtility u{line.substr(0, bar), bar == std::string::npos ? "" : line.substr(bar + 1)};
        (StartsWith(u.name, "PDAM KOTA") ? cities : others).push_back(std::move(u));
    }
    const auto byName = [](const PdamUtility& a, const PdamUtility& b) { return a.name < b.name; };
    // A stable sort keeps duplicate names in catalogue order.
    std::stable_sort(cities.begin(), cities.end(), byName);
    std::stable_sort(others.begin(), others.end(), byName);
    cities.insert(cities.end(), others.begin(), others.end());
    return cities;
}

std::string PdamCodeOf(const std::vector<PdamUtility>& utilities, std::string_view name) {
    for (const PdamUtility& u : utilities)
        if (u.name == name) return u.code;
    return {};
}

std::optional<PdamPage> ReadPdamPage(std::string_view e120) {
    if (e120.size() != 6 || !IsAllDigits(e120)) return std::nullopt;
    // For example, "003005" reads as page 3 of 5.
    return PdamPage{ToIntOrZero(e120.substr(0, 3)), ToIntOrZero(e120.substr(3, 3))};
}

std::vector<Money> FeeShares(Money fee, int months) {
    // Returning early avoids dividing by zero and calling back() on an empty vector.
    if (months <= 0) return {};
    std::vector<Money> shares(static_cast<std::size_t>(months), fee / months);
    // For example, a fee of 1000 over 3 months gives shares of 333, 333 and 334.
    shares.back() = fee - (fee / months) * (months - 1);
    return shares;
}

std::optional<PdamBill> ReadPdamBill(std::string_view e4, std::string_view e48,
                                     std::string_view e62) {
    const int n = IdentifierCount(e48);
    // The length is checked before parsing, so a short or long record never reaches ParseColumns.
    if (static_cast<int>(e48.size()) != 151 + 20 * n) return std::nullopt;
    TColAJN columns;
    columns.ParseColumns(e48);
    PdamBill bill;
    bill.number = CustomerOf(columns);
    bill.name = columns.CustomerName;
    const std::optional<Money> total = AmountOf(e4);
    const std::optional<Money> fee = AmountOf(columns.AdminFee);
    if (bill.number.empty() || !total || !fee) return std::nullopt;
    bill.total = *total;
    bill.adminFee = *fee;

    // The periods are the two references read as one text: a period may run on from the first
    // column into the second.
    std::vector<std::string> periods;
    for (const std::string& p : Explode(",", Trim(columns.Reference1 + columns.Reference2)))
        if (!Trim(p).empty()) periods.push_back(Trim(p));

    std::vector<std::string> pieces;
    for (const std::string& piece : Explode("#", e62))
        if (!Trim(piece).empty()) pieces.push_back(piece);
    // Each "#" piece is paired with the period at the same index, so the two counts must match.
    if (pieces.empty() || pieces.size() != periods.size()) return std::nullopt;

    const std::vector<Money> shares = FeeShares(bill.adminFee, static_cast<int>(pieces.size()));
    Money sum = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const TExplodeArray parts = Explode("|", pieces[k]);
        const std::optional<Money> amount = AmountOf(parts[0]);
        // A piece without "|" has a penalty of 0.
        const std::optional<Money> penalty = parts.size() > 1 ? AmountOf(parts[1]) : Money{0};
        if (!amount || !penalty || parts.size() > 2) return std::nullopt;
        bill.months.push_back(PdamMonth{periods[k], *amount, *penalty, shares[k]});
        sum += bill.months.back().Total();
    }
    // For example, bills of 50000 and 45000, penalties of 0 and 5000 and a fee of 3000 (shares
    // 1500 each) must sum to an element 4 of 103000.
    if (sum != bill.total) return std::nullopt;
    return bill;
}

std::string PdamGroupRecord(std::string_view e48, Money bills, Money fees) {
    const int n = IdentifierCount(e48);
    // Negative amounts are refused because std::to_string would write a minus sign into a digit
    // column.
    if (static_cast<int>(e48.size()) != 151 + 20 * n || bills < 0 || fees < 0) return {};
    const std::size_t head = static_cast<std::size_t>(AmountOffset(n));
    // The 24 characters at the offset are replaced by the bills and then the fees, so a bills
    // total of 95000 becomes "000000095000".
    return std::string(e48.substr(0, head)) + ZeroLeftPad(std::to_string(bills), 12) +
           ZeroLeftPad(std::to_string(fees), 12) + std::string(e48.substr(head + 24));
}

std::string PilotPeriodsText(const std::vector<std::string>& periods) {
    std::string text;
    for (const std::string& p : periods)
        text += "\",\"" + p;
    return text + "\"";
}

bool IsPilotPoint(std::string_view pilotPoints, std::string_view idPP) {
    const std::string id = UpperCase(Trim(idPP));
    // An empty ID matches nothing, even when the list has empty entries.
    if (id.empty()) return false;
    for (const std::string& point : Explode(",", pilotPoints))
        if (UpperCase(Trim(point)) == id) return true;
    return false;
}

bool IsNewestOfGroup(const std::vector<int>& groups, int row) {
    if (row < 0 || row >= static_cast<int>(groups.size())) return false;
    const std::size_t r = static_cast<std::size_t>(row);
    // For groups {0,0,1}, row 1 is true because the next row is in group 1, and row 0 is false.
    return r + 1 == groups.size() || groups[r + 1] != groups[r];
}

int TelecomEndpointEntry(std::string_view productCode) {
    static constexpr struct {
        std::string_view code;
        int entry;
    } kTable[] = {
        {"520011", 4},  {"520021", 16}, {"550041", 30}, {"560031", 29},
        {"560061", 29}, {"550071", 24}, {"550081", 24},
    };
    for (const auto& row : kTable)
        if (row.code == productCode) return row.entry;
    return 0;
}

std::vector<std::string> TelecomProductEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> entries;
    for (const std::string& line : lines)
        entries.push_back(ReplaceAll(line, "|", std::string(150, ' ')));
    return entries;
}

std::optional<TelecomBill> ReadTelecomBill(std::string_view e4, std::string_view e48) {
    TColAJN columns;
    columns.ParseColumns(e48);
    TelecomBill bill;
    bill.number = CustomerOf(columns);
    bill.name = columns.CustomerName;
    bill.sheets = Trim(columns.Reference1);
    const std::optional<Money> total = AmountOf(e4);
    const std::optional<Money> fee = AmountOf(columns.AdminFee);
    // Requiring the fee to be no more than a positive total keeps Bill() from going negative.
    if (bill.number.empty() || !total || !fee || *fee > *total || *total <= 0)
        return std::nullopt;
    bill.total = *total;
    bill.fee = *fee;
    return bill;
}

}  // namespace tago
