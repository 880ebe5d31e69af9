// Requests and replies of the water (PDAM) and telecom bill screens, without widgets: the
// inquiry data, the utility and product lists, the water bill of one reply (months, penalties,
// the fee share of each month, the page it is), the one payment record of a customer group, the
// quoted periods of the pilot payment points, and the telecom product-to-endpoint table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace tago {

// The customer data of both inquiries: the number blank-padded to 20, then "00".
std::string BillInquiryData(std::string_view number);

// ---- Water ----

// One water utility of the catalogue: the name shown and the code sent.
struct PdamUtility {
    std::string name;
    std::string code;
};
// The catalogue's "NAME|CODE" lines in the order of the choice box: every name that begins with
// "PDAM KOTA" first, sorted, then every other name, sorted. A name listed twice stays twice.
std::vector<PdamUtility> OrderPdamUtilities(const std::vector<std::string>& lines);
// The code of the first utility whose name equals the text exactly; empty when none does.
std::string PdamCodeOf(const std::vector<PdamUtility>& utilities, std::string_view name);

// Element 120 of a paged reply: page number (three digits) and page count (three digits).
struct PdamPage {
    int page = 0;
    int count = 0;
};
// Nothing when the text is not six digits.
std::optional<PdamPage> ReadPdamPage(std::string_view e120);

// The administration fee of a reply spread over its months in whole rupiah: every month gets
// fee / months, the last one the remainder, so the shares add up to the fee exactly.
std::vector<Money> FeeShares(Money fee, int months);

struct PdamMonth {
    std::string period;
    Money bill = 0;
    Money penalty = 0;
    Money fee = 0;  // this month's share of the reply's fee
    Money Total() const { return bill + penalty + fee; }
};
struct PdamBill {
    std::string number;  // identifier 1, or identifier 2 when the first is blank; trimmed
    std::string name;    // as the record carries it
    Money adminFee = 0;
    Money total = 0;  // element 4
    std::vector<PdamMonth> months;
};
// The months of one inquiry reply: element 62 holds "BILL|PENALTY" per month, separated by
// "#"; the periods are Reference1 followed by Reference2 as one text, trimmed and cut at ","
// (a period may run on from one column into the other). Nothing when the
// reply does not add up: a record of another length than its layout, no customer, amounts that
// are not digits, periods that do not match the months one to one, or element 4 other than the
// bills, penalties and the fee together.
std::optional<PdamBill> ReadPdamBill(std::string_view e4, std::string_view e48,
                                     std::string_view e62);

// The payment record of one customer group: the inquiry record with its amount and fee columns
// (positions 74 to 85 and 86 to 97 for one identifier) holding the group's bills and penalties
// and the group's fees, twelve digits each. Empty when the record is not a whole one.
std::string PdamGroupRecord(std::string_view e48, Money bills, Money fees);

// Element 121 of a pilot payment point's payment: for every period a double quote, a comma and
// a double quote followed by the period; then one double quote.
std::string PilotPeriodsText(const std::vector<std::string>& periods);
// Whether the payment point is one of the comma-separated pilot points (whole IDs, blanks
// around them ignored, upper and lower case alike).
bool IsPilotPoint(std::string_view pilotPoints, std::string_view idPP);

// Whether a row may be deleted: its customer group has no row after it (the newest month of
// the customer). groups holds the group of every row in list order; a row outside is never.
bool IsNewestOfGroup(const std::vector<int>& groups, int row);

// ---- Telecom ----

// The service-list entry of a telecom product; 0 for a product that keeps the endpoint chosen
// before.
int TelecomEndpointEntry(std::string_view productCode);
// The catalogue's "NAME|CODE" lines as the product box shows them: the "|" replaced by 150
// blanks, so the code is the last six characters.
std::vector<std::string> TelecomProductEntries(const std::vector<std::string>& lines);

struct TelecomBill {
    std::string number;
    std::string name;
    std::string sheets;  // Reference1, trimmed
    Money total = 0;     // element 4
    Money fee = 0;
    Money Bill() const { return total - fee; }
};
// Nothing when the reply cannot be listed: no customer, or a fee above the total.
std::optional<TelecomBill> ReadTelecomBill(std::string_view e4, std::string_view e48);

}  // namespace tago
