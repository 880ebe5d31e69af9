// Requests and replies of the multi-payment screen, without widgets: the product lists and each
// product's service entry, the inquiry data, the parts a reply announces, the bill rows of a
// reply (electricity, water and general layouts), the payment body of a customer group, and the
// texts shown from host replies (row hint, summary), which are escaped so that a host text is
// always shown as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace tago {

// The list holds at most this many bill rows.
inline constexpr int kMaxMultiPaymentRows = 100;
inline constexpr std::string_view kMaxRowsText = "MAKSIMUM PEMBAYARAN ADALAH 100 NOMOR TAGIHAN";

// The categories of the product box, in order.
const std::vector<std::string>& MultiPaymentCategories();

// The customer data of an inquiry: the number blank-padded to 20, then "MP" (the engine's
// multi-payment mode).
std::string MultiPaymentInquiryData(std::string_view number);
// Products whose customer number is sent as its digits only.
bool DigitsOnlyProduct(std::string_view productCode);
std::string DigitsOf(std::string_view text);

// The service entry a product is asked and paid on; 0 keeps the entry chosen before.
int MultiPaymentEndpointEntry(std::string_view productCode);

// Product lines: the caption, a long run of blanks, the six-character code last.
std::string MultiProductEntry(std::string_view caption, std::string_view code);
// The electricity products the menu rights allow: postpaid by the first character, non-bill
// by the third.
std::vector<std::string> PlnProductEntries(std::string_view menuRights);
// Catalogue "CAPTION|CODE[|...]" lines as product lines; lines without a code are left out.
std::vector<std::string> CatalogueProductEntries(const std::vector<std::string>& lines);
// The caption of a product line: its first 50 characters, trimmed.
std::string CaptionOfEntry(std::string_view entry);

// Element 120 of nine characters announcing parts: the part sent (first three digits) and the
// number of parts (last three). Nothing when the text is not such a one.
struct BillParts {
    int part = 0;
    int count = 0;
};
std::optional<BillParts> ReadBillParts(std::string_view e120);

enum class RowLayout { Electricity, Water, General };
RowLayout LayoutOf(std::string_view productCode);

// One bill row as the list shows it.
struct MultiPaymentRow {
    std::string customer;
    std::string name;
    std::string sheets;  // "LEMBAR"
    std::string period;
    Money bill = 0;
    Money fee = 0;
    Money total = 0;
    std::string productCode;  // water: the record's own code
};
// The rows of an inquiry reply; nothing when the reply cannot be listed (no customer, amounts
// that are not whole rupiah, a bill below zero, water months that do not add up).
std::optional<std::vector<MultiPaymentRow>> ReadMultiPaymentRows(RowLayout layout,
                                                                 std::string_view productCode,
                                                                 std::string_view e4,
                                                                 std::string_view e48,
                                                                 std::string_view e62);

// The payment body of a customer group: the group's first stored reply with element 18
// "0001", packed again as "0200" (MTI first, no length header). Empty when it cannot be packed.
std::string MultiPaymentBody(std::string_view storedResponse);

// Host text as HTML text: "&", "<", ">" and '"' as entities.
std::string EscapeHtml(std::string_view text);

// The hint of a row whose stored reply succeeded: element 62 without its first two characters,
// every "|" piece on its own line in a fixed face; empty for any other reply.
std::string RowHintHtml(std::string_view storedResponse);

// One line of the run's summary.
struct SummaryEntry {
    enum Note {
        None,
        Unknown,           // the group's payment may have been carried out: never "GAGAL"
        SheetToPrintAgain  // the group is paid; only this further sheet did not come
    };
    bool paid = false;
    std::string customer;
    std::string period;
    std::string hostText;  // failures: element 62 of the reply, empty when none came
    Note note = None;
    int sheet = 0;  // of SheetToPrintAgain: the sheet's number, from 1
};
// "<p>", the successes, the sheets to print again, the unknown outcomes, then the failures,
// each line ending in "<br>", then "</p>".
std::string SummaryHtml(const std::vector<SummaryEntry>& entries);

}  // namespace tago
