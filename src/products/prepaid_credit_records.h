// What the prepaid phone-credit and data-package screen sends and reads, without widgets: the
// two kinds the console opens it with, the price list the catalogue service sends per kind, the
// denomination lines, the customer data of the price inquiry and the record of the status check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tago {

// The two kinds of the screen and the captions that follow them.
struct PrepaidKind {
    const char* code;        // "001" phone credit, "002" data packages
    const char* header;      // the header strip
    const char* tabCaption;  // the purchase tab
    const char* priceLabel;  // the caption of the price
};
// "002" is the data-package kind; every other code opens the phone-credit kind.
const PrepaidKind& PrepaidKindOf(std::string_view code);
inline constexpr std::string_view kPhoneCreditKind = "001";
inline constexpr std::string_view kDataPackageKind = "002";

// The provider whose purchases are served on a service entry of their own, may stay pending
// and can be checked afterwards.
inline constexpr std::string_view kWifiIdProvider = "WIFI ID";
inline constexpr int kWifiIdEndpointEntry = 29;
inline constexpr int kPrepaidEndpointEntry = 11;
// Service entry of a provider: 29 for "WIFI ID", 11 for every other one.
int PrepaidEndpointEntry(std::string_view provider);

// The price list of a kind on the catalogue service: POSTed with "param" = the kind.
inline constexpr const char* kPriceListPath = "/list/product/pulsa";
inline constexpr const char* kPriceListEmptyText =
    "GAGAL MENGAMBIL DAFTAR HARGA PULSA PRABAYAR,\r\nCOBA ULANGI KEMBALI.";
inline constexpr const char* kPriceListIncompleteText =
    "DAFTAR HARGA PULSA YANG DI TERIMA TIDAK LENGKAP,\r\nCOBA ULANGI KEMBALI.";
// A list whose denominations do not line up with their codes and details.
inline constexpr const char* kPriceListMalformedText =
    "DAFTAR HARGA PULSA YANG DI TERIMA TIDAK SESUAI,\r\nCOBA ULANGI KEMBALI.";

struct PrepaidDenomination {
    std::string caption;
    std::string code;  // six characters
    std::string detail;
};

struct PrepaidProvider {
    std::string name;
    std::vector<PrepaidDenomination> denominations;
};

enum class PriceListStatus {
    Complete,
    Incomplete,  // the "CHK" marker is missing
    Malformed,   // a provider entry whose parallel lists differ, or a code not six long
};

struct PriceList {
    PriceListStatus status = PriceListStatus::Incomplete;
    std::vector<PrepaidProvider> providers;
};

// Providers "name|captions|codes|details" separated by "#", the last piece the marker "CHK";
// captions, codes and details are "*"-separated lists in the same order. Line breaks anywhere
// in the reply are dropped first. Providers come only with a complete, well-formed list.
PriceList ParsePriceList(std::string_view reply);

// The line of the denomination box: caption, 200 blanks, code (the line's last six characters).
std::string DenominationLine(const PrepaidDenomination& denomination);

// The customer data of the price inquiry: the number blank-padded to 20, its first character,
// then "0" (22 characters for a number of up to 20 digits).
std::string PrepaidCustomerData(std::string_view phone);

// The status check of an earlier "WIFI ID" purchase: product "5XXX01", "0", the number
// blank-padded to 20, "00".
inline constexpr std::string_view kStatusCheckPrefix = "5XXX010";
std::string StatusCheckRecord(std::string_view phone);

// A phone number is priced by Enter only when it begins "08".
bool LooksLikeMobileNumber(std::string_view phone);

}  // namespace tago
