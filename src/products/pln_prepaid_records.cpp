/*
 * Builds and reads the fixed-width texts of the prepaid electricity screen. Amounts go into
 * records as twelve zero-padded digits, and identifiers and references as space-padded columns.
 * The purchase record copies the inquiry reply's element 48 columns back to the host. Reply
 * parsing splits elements 62 and 122 at "|" and drops pieces that do not fit.
 */
#include "products/pln_prepaid_records.h"

#include "txn/column_record.h"

namespace tago {
namespace {

// Trims the text and gives 0 for empty text, more than 15 characters, or any non-digit. So " 2500
// " becomes 2500, but "2.500" becomes 0 because of the dot.
Money AmountOfDigits(std::string_view text) {
    const std::string digits = Trim(text);
    if (digits.empty() || digits.size() > 15 || !IsAllDigits(digits)) return 0;
    return ParseRupiah(digits);
}

// A negative amount is written as 0, so a record never carries a minus sign. The amount is then
// padded on the left to twelve characters.
std::string Zeros12(Money amount) {
    return ZeroLeftPad(std::to_string(amount < 0 ? 0 : amount), 12);
}

}  // namespace

// A function-local static, built once on first use; its order is the order the choice box lists.
const std::vector<std::string>& TokenDenominations() {
    static const std::vector<std::string> denominations = {
        "20.000",    "50.000",    "100.000",    "200.000",   "500.000",
        "1.000.000", "5.000.000", "10.000.000", "50.000.000"};
    return denominations;
}

// Twenty characters of number, a blank twenty-character second identifier, then "00": 42
// characters in all.
std::string TokenInquiryData(std::string_view number) {
    return SpaceRightPad(number, 20) + RepeatChar(' ', 20) + "00";
}

std::string NonBillInquiryData(std::string_view registration) {
    return SpaceRightPad(Trim(registration), 20) + "00";
}

std::string PrepaidIdentifiers(std::string_view number) {
    // Only the length decides the column: any number that is not 12 characters long, including an
    // empty one, goes in the second identifier.
    const bool idpel = number.size() == 12;
    return SpaceRightPad(idpel ? number : std::string_view(), 20) +
           SpaceRightPad(idpel ? std::string_view() : number, 20);
}

std::string TokenPurchaseRecord(const TokenPurchase& purchase,
                                std::string_view inquiryElement48) {
    // The inquiry columns are parsed again at purchase time. The admin fee passes through
    // AmountOfDigits, so a fee that is not plain digits is sent as twelve zeros.
    TColAJN inquiry;
    inquiry.ParseColumns(inquiryElement48);
    return std::string(kPrepaidCode) + "0" + PrepaidIdentifiers(purchase.number) +
           (purchase.unsoldOffered ? "1" : "0") + (purchase.unsoldTaken ? "1" : "0") +
           RightPad(' ', inquiry.TxDate, 8) + RightPad(' ', inquiry.TxTime, 6) +
           SpaceRightPad(Trim(inquiry.CustomerName), 30) + Zeros12(purchase.denomination) +
           Zeros12(AmountOfDigits(inquiry.AdminFee)) +
           SpaceRightPad(Trim(inquiry.Reference1), 32) +
           SpaceRightPad(Trim(inquiry.Reference2), 32) + "0000000001";
}

std::string ManualAdviceRecord(std::string_view number, const QDateTime& now) {
    return std::string(kPrepaidCode) + "0" + PrepaidIdentifiers(number) + "3" + "P" +
           now.toString("ddMMyyyy").toStdString() + now.toString("HHmmss").toStdString() +
           RepeatChar(' ', 30) + RepeatChar('0', 12) + RepeatChar('0', 12) +
           RepeatChar(' ', 32) + RepeatChar(' ', 32) + "0000000001";
}

// Two characters or fewer give no lines. For example, "01LINE1|00|LINE2" drops "01" and gives
// {"LINE1", "LINE2"}. Empty pieces are kept, because only "00" is left out.
std::vector<std::string> DetailsLines(std::string_view element62) {
    std::vector<std::string> lines;
    if (element62.size() <= 2) return lines;
    for (std::string& piece : Explode("|", element62.substr(2)))
        if (piece != "00") lines.push_back(std::move(piece));
    return lines;
}

std::vector<Money> UnsoldAmounts(std::string_view element122) {
    std::vector<Money> amounts;
    const TExplodeArray pieces = Explode("|", element122);
    // The condition i + 1 < size skips the last piece. For example, "20000|50000|X" gives 20000
    // and 50000, and "20000" alone gives nothing.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const Money amount = AmountOfDigits(pieces[i]);
        if (amount > 0) amounts.push_back(amount);
    }
    return amounts;
}

std::string UnsoldItemText(Money amount) {
    return FormatRupiah(amount) + std::string(kUnsoldSuffix);
}

Money DenominationOfItem(std::string_view item) {
    // Given "20.000 (UNSOLD)", this strips the suffix to "20.000" and then the dots to "20000",
    // which is 20000. A plain "1.000.000" gives 1000000.
    const std::string amount = Trim(ReplaceAll(item, kUnsoldSuffix, ""));
    return AmountOfDigits(ReplaceAll(amount, ".", ""));
}

bool UnsoldTokenInDetails(const std::vector<std::string>& lines, Money denomination) {
    const std::string wanted = std::to_string(denomination);
    for (const std::string& line : lines) {
        if (Copy(line, 1, 17) != "TOKEN UNSOLD : Rp" && Copy(line, 1, 14) != "TOKEN AVAIL1 :" &&
            Copy(line, 1, 14) != "TOKEN AVAIL2 :")
            continue;
        // Only the text between the first and second "Rp" is compared, trimmed and without dots.
        // So "TOKEN UNSOLD : Rp 20.000" matches 20000, while a line with no "Rp" gives one piece
        // and never matches.
        const TExplodeArray pieces = Explode("Rp", line);
        if (pieces.size() > 1 && Trim(ReplaceAll(pieces[1], ".", "")) == wanted) return true;
    }
    return false;
}

}  // namespace tago
