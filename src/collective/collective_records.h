// What the three kinds of collective (electricity, multi-biller, BPJS health) differ in, and
// the widget-free pieces of their group and batch screens: member keys, endpoints by product,
// the inquiry's customer data, texts read from replies, the printed bill list and the batch
// summary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QDate>

#include "core/text.h"

namespace tago {

enum class CollectiveKind { Electricity, MultiBiller, Bpjs };

// One kind's table of differences.
struct CollectiveVariant {
    CollectiveKind kind;
    const char* groupClass;
    const char* batchClass;
    const char* groupHeader;
    const char* batchHeader;
    std::string_view collectorCode;  // pcode of its collectors
    // Service list entry of every exchange; 0: chosen by each member's product.
    int endpointEntry;
    // The batch payment's inquiry: "01" for BPJS; otherwise the receipt choice + "0".
    bool fixedPaymentSuffix;
    std::vector<std::string> acceptedCodes;  // of a new member's inquiry
    std::vector<std::string> removalCodes;   // the bill list unregisters the member at the host
    const char* blankMemberText;             // a member added without its data
    const char* extraColumn;                 // the grids' fourth column; empty: none
};

const CollectiveVariant& VariantOf(CollectiveKind kind);

inline constexpr std::string_view kElectricityCode = "100301";
inline constexpr std::string_view kBpjsCode = "900001";
inline constexpr int kBpjsKeyLength = 11;

// The member key of a typed customer: for BPJS the last 11 characters of the trimmed virtual
// account number (a shorter number is its own key); otherwise the trimmed text.
std::string MemberKey(CollectiveKind kind, std::string_view typed);

// Service list entry of a multi-biller member's product; 0: the endpoint stays as it was.
int MultiBillerEntry(std::string_view productCode);

// Element 48's customer part: the customer filled (or cut) to 20, then the two-character suffix.
std::string CollectiveCustomerData(std::string_view customer, std::string_view suffix);

// n characters of element 48 from position 44: the customer's name in a bill record.
std::string NameOfRecord(std::string_view element48, int n);

// "first-last" of a text split at ",".
std::string MonthSpan(std::string_view text);

// Element 48 of the removal of a member at the host ("005" request).
std::string RemovalData(std::string_view pcode, std::string_view collectorId,
                        std::string_view customer);

// The collector ID and name of a chooser entry "id-nama": the text before the first "-" and
// the text between the first and the second.
std::string CollectorIdOfEntry(std::string_view entry);
std::string CollectorNameOfEntry(std::string_view entry);

// One member's line in the bill list's work table.
struct BillListRow {
    std::string code;  // element 39, "17" without a reply
    std::string customer;
    std::string name;  // the error text when code is not "00"
    std::string months;
    Money amount = 0;
    Money admin = 0;
    Money total = 0;
};

struct BillListHead {
    std::string version;         // the program's four-part version
    std::string collectorEntry;  // "id-nama"
    std::string idPP;
    std::string ppName;
    std::string ppCity;
    std::string userId;
    std::string day;  // two digits
    int month = 1;
    std::string year;  // four digits
};

// The printed list of a collector's members and their bills, line by line.
std::vector<std::string> BillListLines(CollectiveKind kind, const BillListHead& head,
                                       const std::vector<BillListRow>& rows);

// The batch run's summary, line by line.
std::vector<std::string> BatchSummaryLines(int paid, Money paidSum, int failed, Money failedSum);

}  // namespace tago
