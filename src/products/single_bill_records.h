// The single-bill screens: one bill per inquiry, a details text from the host, one payment.
// BPJS health contributions, BPJS penalties, gas, property tax and vehicle tax differ only in
// what this table says: their inputs, product code, endpoint, the customer data of the inquiry,
// the receipt and the success message. The request builders and reply readers here are
// widget-free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace tago {

class TIso8583;

enum class SingleBillKind { Bpjs, BpjsPenalty, Gas, PropertyTax, VehicleTax };

struct SingleBillMember {
    SingleBillKind kind;
    const char* screenName;  // the class name the console's action table uses
    const char* header;
    // The fixed product code; empty when it is the last six characters of the region entry.
    const char* productCode;
    // The service-list entry, selected by the screen's reset when resetSelectsEndpoint (else the
    // console selected it before the screen opened).
    int endpointEntry;
    bool resetSelectsEndpoint;
    const char* numberName;     // the first input's control: "txtIdpel", "txtKodeBayar"
    const char* numberCaption;  // its caption: "NO VA", "ID PELANGGAN", ...
    int numberMaxLength;
    // A first input of 0 or 1 characters: this text, then a reset (or, without one, the focus
    // in the second input).
    const char* wrongNumberText;
    bool wrongNumberResets;
    const char* secondCaption;  // "NO KTP", or nullptr without a second input
    int secondLength;           // the exact length the second input must have
    const char* wrongSecondText;
    bool monthBox;              // "JUMLAH PREMI"
    bool phone;                 // "NO HANDPHONE" when the host asks for it
    bool regionBox;             // "WILAYAH"
    bool regionFromCatalogue;   // the regional catalogue fills it (else one fixed entry)
    bool yearBox;               // "TAHUN"
    bool receiptWithStub;       // element 62 followed directly by 63; else 62 alone
    bool successFromElement120;  // the payment reply's element 120, when not empty
};

const SingleBillMember& SingleBillMemberOf(SingleBillKind kind);
const std::vector<SingleBillMember>& SingleBillMembers();

// What the operator typed and chose, as the inquiry takes it.
struct SingleBillInputs {
    std::string number;       // txtIdpel, or the payment code on the vehicle tax screen
    std::string second;       // the identity card number on the vehicle tax screen
    std::string monthEntry;   // "02 BULAN"
    std::string year;         // "2023"
    std::string productCode;  // of the inquiry
};

// The customer data the inquiry sends after the product code and its "0".
std::string SingleBillCustomerData(SingleBillKind kind, const SingleBillInputs& in);
// The activity-log line before the inquiry, and the customer part of the reply's line.
std::string SingleBillInquiryLog(SingleBillKind kind, const SingleBillInputs& in);
std::string SingleBillLogNumber(SingleBillKind kind, const SingleBillInputs& in);

// A successful inquiry reply as the screen shows it.
struct SingleBillInquiry {
    Money total = 0;     // element 4; 0 when it is not a whole amount
    Money adminFee = 0;  // the admin fee column of element 48
    std::string phone;   // reference 1, trimmed: the participant's phone as the host knows it
    bool phoneAsked = false;  // the buy flag and payment kind are not "XX"
    std::vector<std::string> details;  // element 62 + element 120 cut at "|", empty pieces kept
};
SingleBillInquiry ReadSingleBillInquiry(const TIso8583& reply);

// The receipt text of a successful payment and the message shown after it.
std::string SingleBillReceipt(SingleBillKind kind, const TIso8583& reply);
std::string SingleBillSuccessText(SingleBillKind kind, const TIso8583& reply);
inline constexpr std::string_view kSingleBillSuccess = "TRANSAKSI SUKSES";
inline constexpr const char* kWrongNumberText =
    "NOMOR YANG ANDA MASUKKAN SALAH, MOHON TELITI KEMBALI.";

// "01 BULAN" to "12 BULAN".
std::vector<std::string> PremiumMonthEntries();
// The current year first and each earlier year down to twenty years before it, "yyyy".
std::vector<std::string> TaxYearEntries(int currentYear);

// A regional catalogue line "NAME|CODE" as the region box holds it: the name blank-padded to
// 250, then the code. Empty for a line without a six-character code.
std::string RegionEntry(std::string_view line);
std::vector<std::string> RegionEntries(const std::vector<std::string>& lines);
// The vehicle tax screen's one region entry.
std::string VehicleTaxRegionEntry();
// The longest tax object number of a product: 40 for a code ending in "2" (two identifier
// columns), else 20.
int ObjectNumberLength(std::string_view productCode);

}  // namespace tago
