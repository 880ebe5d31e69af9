/*
 * Turns the multi-payment screen's product lists and host replies into plain values: product
 * lines, service entries, inquiry data, announced bill parts, list rows, the payment body and
 * escaped HTML texts. Everything works on strings and parsed ISO or column records, with no
 * widget, so the screen only calls in and shows the results. A reply passes through ReadBillParts
 * and ReadMultiPaymentRows when it arrives, and its stored body later through RowHintHtml and
 * MultiPaymentBody; SummaryHtml closes a run. Input that cannot be read gives nothing or an empty
 * string rather than an error.
 */
#include "products/multi_payment_records.h"

#include <cctype>

#include "core/payment_journal.h"
#include "host/iso8583.h"
#include "products/water_telecom_records.h"
#include "txn/column_record.h"

namespace tago {
namespace {

// Blanks between a caption and its code: enough to keep the code out of sight.
constexpr int kEntryBlanks = 150;

// A digit text of at most 15 digits as whole rupiah; nothing when it is not one.
std::optional<Money> AmountOf(std::string_view text) {
    // The text is trimmed first, so "  500" gives 500, while "", "5,00" or any sixteen-digit text
    // give nothing.
    const std::string digits = Trim(text);
    if (digits.empty() || digits.size() > 15 || !IsAllDigits(digits)) return std::nullopt;
    return ParseRupiah(digits);
}

std::string CustomerOf(const TColAJN& columns) {
    std::string number = Trim(columns.GetBit(2));
    // Falls back to the third column only when the second is blank and UniqueCount is above 1; a
    // blank result makes ReadMultiPaymentRows reject the reply.
    if (number.empty() && columns.UniqueCount > 1) number = Trim(columns.GetBit(3));
    return number;
}

bool StartsWith(std::string_view text, std::string_view head) {
    // substr from 0 clamps to the text's length, so a text shorter than head compares unequal
    // instead of throwing, and an empty head always matches.
    return text.substr(0, head.size()) == head;
}

}  // namespace

const std::vector<std::string>& MultiPaymentCategories() {
    // Function-local static: built on first call, and the returned reference stays valid for the
    // rest of the program.
    static const std::vector<std::string> categories = {"PLN", "MULTIFINANCE", "TELKOMUNIKASI",
                                                        "TELEVISI", "PDAM"};
    return categories;
}

std::string MultiPaymentInquiryData(std::string_view number) {
    // For a number shorter than 20 characters the marker lands after twenty characters, e.g.
    // "12345" gives "12345", fifteen blanks, then "MP".
    return SpaceRightPad(number, 20) + "MP";
}

bool DigitsOnlyProduct(std::string_view productCode) {
    static constexpr std::string_view kCodes[] = {"100301", "100311", "212111", "212121", "206121",
                                                  "204111", "520011", "520021", "550041", "550051"};
    // Exact match only; any code absent from the list gives false.
    for (const std::string_view code : kCodes)
        if (code == productCode) return true;
    return false;
}

std::string DigitsOf(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    return digits;
}

int MultiPaymentEndpointEntry(std::string_view productCode) {
    static constexpr struct {
        std::string_view code;
        int entry;
    } kTable[] = {
        {"100301", 1},  {"100311", 3},  {"204111", 9},  {"212111", 8},  {"206111", 10},
        {"206121", 10}, {"520081", 10}, {"520091", 10}, {"212121", 22}, {"208021", 22},
        {"208041", 22}, {"212131", 29}, {"201111", 29}, {"560031", 29}, {"560051", 29},
        {"520011", 4},  {"104111", 4},  {"520021", 16}, {"520031", 25}, {"520041", 17},
        {"520051", 17}, {"520061", 17}, {"540011", 23}, {"560041", 23}, {"540021", 24},
        {"550041", 30}, {"550011", 28}, {"550021", 28}, {"550051", 28},
    };
    // The first exact match wins, and each code appears once, so the table's order does not
    // matter. Codes not listed that start with "4" share entry 5; every other code gives 0.
    for (const auto& row : kTable)
        if (row.code == productCode) return row.entry;
    // "209111" has no entry of its own: it keeps the one chosen before, like any other code.
    return StartsWith(productCode, "4") ? 5 : 0;
}

std::string MultiProductEntry(std::string_view caption, std::string_view code) {
    // The 150 blanks push the code past the first 50 characters that CaptionOfEntry reads, so the
    // caption can be cut back out; e.g. "ABC" and "123456" give 3 + 150 + 6 = 159 characters.
    return std::string(caption) + std::string(kEntryBlanks, ' ') + std::string(code);
}

std::vector<std::string> PlnProductEntries(std::string_view menuRights) {
    std::vector<std::string> entries;
    // Rights are read by position, and a rights text too short to reach a position just leaves
    // that product out, so "1" gives only postpaid.
    if (!menuRights.empty() && menuRights[0] == '1')
        entries.push_back(MultiProductEntry("PLN POSTPAID", "100301"));
    if (menuRights.size() > 2 && menuRights[2] == '1')
        entries.push_back(MultiProductEntry("PLN NON TAGLIST", "100311"));
    return entries;
}

std::vector<std::string> CatalogueProductEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> entries;
    for (const std::string& line : lines) {
        const TExplodeArray f = Explode("|", line);
        // The code must be exactly six characters after trimming; a line with fewer than two
        // fields or another code length, such as "X|12345", is skipped. The caption is kept
        // untrimmed.
        if (f.size() < 2 || Trim(f[1]).size() != 6) continue;
        entries.push_back(MultiProductEntry(f[0], Trim(f[1])));
    }
    return entries;
}

std::string CaptionOfEntry(std::string_view entry) {
    // Copy starts at the first character here; the trim removes the blanks MultiProductEntry
    // added, and a caption longer than 50 characters comes back cut.
    return Trim(Copy(entry, 1, 50));
}

std::optional<BillParts> ReadBillParts(std::string_view e120) {
    // Only the first and last three characters must be digits; the middle three are not checked,
    // so "002xxx005" gives part 2 of 5. Any length other than nine gives nothing.
    if (e120.size() != 9) return std::nullopt;
    const std::string_view first = e120.substr(0, 3);
    const std::string_view last = e120.substr(6, 3);
    if (!IsAllDigits(first) || !IsAllDigits(last)) return std::nullopt;
    return BillParts{ToIntOrZero(first), ToIntOrZero(last)};
}

RowLayout LayoutOf(std::string_view productCode) {
    // Only the exact code "100301" takes the electricity layout; every code starting with "4" is
    // read as water and the rest as general.
    if (productCode == "100301") return RowLayout::Electricity;
    if (StartsWith(productCode, "4")) return RowLayout::Water;
    return RowLayout::General;
}

std::optional<std::vector<MultiPaymentRow>> ReadMultiPaymentRows(RowLayout layout,
                                                                 std::string_view productCode,
                                                                 std::string_view e4,
                                                                 std::string_view e48,
                                                                 std::string_view e62) {
    std::vector<MultiPaymentRow> rows;
    // Water replies give one row per month from ReadPdamBill: the row's bill is the month's bill
    // plus its penalty, and its code is the first six characters of element 48, not productCode.
    if (layout == RowLayout::Water) {
        // The fee is spread in whole rupiah, so the months add up to element 4 exactly.
        const std::optional<PdamBill> bill = ReadPdamBill(e4, e48, e62);
        if (!bill) return std::nullopt;
        for (const PdamMonth& month : bill->months)
            rows.push_back(MultiPaymentRow{bill->number, bill->name, "1", month.period,
                                           month.bill + month.penalty, month.fee, month.Total(),
                                           Copy(e48, 1, 6)});
        return rows;
    }
    // All other layouts read element 48 as columns; a blank customer, or a total or fee that is
    // not a whole-rupiah digit text, rejects the whole reply.
    TColAJN columns;
    columns.ParseColumns(e48);
    MultiPaymentRow row;
    row.customer = CustomerOf(columns);
    row.name = columns.CustomerName;
    row.productCode = std::string(productCode);
    const std::optional<Money> total = AmountOf(e4);
    const std::optional<Money> fee = AmountOf(columns.AdminFee);
    if (row.customer.empty() || !total || !fee) return std::nullopt;
    row.total = *total;
    row.fee = *fee;
    if (layout == RowLayout::Electricity) {
        // Sheets are the third "|" piece of Reference2, blank when there are fewer pieces. The
        // bill is derived as total minus fee, e.g. total 152500 and fee 2500 give 150000; a
        // negative result rejects the reply.
        const TExplodeArray pieces = Explode("|", columns.Reference2);
        row.sheets = pieces.size() > 2 ? Trim(pieces[2]) : std::string();
        row.period = std::string(e62);
        row.bill = *total - *fee;
        if (row.bill < 0) return std::nullopt;
    } else {
        const std::optional<Money> amount = AmountOf(columns.Amount);
        if (!amount) return std::nullopt;
        row.bill = *amount;
        // Language picks how sheets and period are filled. BuyFlag and JenisPay are joined as text
        // and read as one number, so "0" and "3" give "03" and then sheets "3". Any letter other
        // than M, N or O leaves period empty with sheets "0".
        const std::string& language = columns.Language;
        const std::string kindSheets =
            std::to_string(ToIntOrZero(columns.BuyFlag + columns.JenisPay));
        if (language == "M") {
            row.sheets = kindSheets;
            row.period = Trim(columns.Reference1);
        } else if (language == "N") {
            row.sheets = kindSheets;
            row.period = "-";
        } else if (language == "O") {
            row.sheets = "1";
            row.period = "-";
        } else {
            row.sheets = "0";
        }
    }
    rows.push_back(std::move(row));
    return rows;
}

std::string MultiPaymentBody(std::string_view storedResponse) {
    TIsoAJN message;
    message.Unpack(storedResponse);
    const std::string& mti = message.GetBit(0);
    // An MTI that is not four digits gives an empty body before the message is changed.
    if (mti.size() != 4 || !IsAllDigits(mti)) return {};
    // Element 18 is set to "0001" and the message packed again as "0200"; the first two characters
    // of Pack's result are dropped, and a result of two characters or fewer gives an empty body.
    message.SetBit(18, "0001");
    const std::string packed = message.Pack(1, "0200");
    return packed.size() > 2 ? packed.substr(2) : std::string();
}

std::string EscapeHtml(std::string_view text) {
    // reserve is only a first guess, since each escaped character grows the output, e.g. "a<b"
    // becomes "a&lt;b". Single quotes pass unchanged; "&" is escaped too, so a text already
    // holding "&amp;" is shown as written.
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string RowHintHtml(std::string_view storedResponse) {
    TIsoAJN message;
    message.Unpack(storedResponse);
    // Only a reply with element 39 "00" gets a hint. Element 62 loses its first two characters and
    // every "|" piece becomes a bold fixed-face line, so "12A|B" gives the lines "A" and "B".
    if (message.GetBit(39) != "00") return {};
    const std::string& e62 = message.GetBit(62);
    std::string hint;
    for (const std::string& piece : Explode("|", e62.size() > 2 ? e62.substr(2) : std::string()))
        hint +=
            "<FONT face=\"Courier New\" size=\"10\"><B>" + EscapeHtml(piece) + "</B></FONT><BR>";
    return hint;
}

std::string SummaryHtml(const std::vector<SummaryEntry>& entries) {
    // Four passes over the same entries fix the order, whatever order the entries came in. Each
    // entry lands in exactly one pass: a paid entry shows as success whatever its note, and the
    // three notes are distinct. With no entries the result is "<p></p>".
    std::string html = "<p>";
    for (const SummaryEntry& e : entries)
        if (e.paid)
            html += " IDPEL <font color=\"#115f07\"><b>" + EscapeHtml(e.customer) +
                    "</b></font>, PERIODE " + EscapeHtml(e.period) + " BERHASIL<br>";
    for (const SummaryEntry& e : entries)
        if (!e.paid && e.note == SummaryEntry::SheetToPrintAgain)
            html += " IDPEL <font color=\"#115f07\"><b>" + EscapeHtml(e.customer) +
                    "</b></font>, PERIODE " + EscapeHtml(e.period) + " BERHASIL, STRUK LEMBAR " +
                    std::to_string(e.sheet) + " BELUM TERCETAK [<b>" +
                    EscapeHtml(e.hostText.empty() ? "TIDAK MENDAPAT RESPONSE" : e.hostText) +
                    "</b>] - CETAK ULANG LEMBAR INI<br>";
    for (const SummaryEntry& e : entries)
        if (!e.paid && e.note == SummaryEntry::Unknown)
            html += " IDPEL <font color=\"#c05800\"><b>" + EscapeHtml(e.customer) +
                    "</b></font>, PERIODE " + EscapeHtml(e.period) +
                    " STATUS TIDAK DIKETAHUI [<b>JANGAN DIBAYAR ULANG, SELESAIKAN DI MENU " +
                    std::string(kSettleMenuItem) + "</b>]<br>";
    for (const SummaryEntry& e : entries)
        if (!e.paid && e.note == SummaryEntry::None)
            html += " IDPEL <font color=\"#FF0000\"><b>" + EscapeHtml(e.customer) +
                    "</b></font>, PERIODE " + EscapeHtml(e.period) + " GAGAL [<b>" +
                    EscapeHtml(e.hostText.empty() ? "TIDAK MENDAPAT RESPONSE" : e.hostText) +
                    "</b>]<br>";
    return html + "</p>";
}

}  // namespace tago
