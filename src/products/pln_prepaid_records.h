// What the prepaid electricity screen sends and reads, without widgets: the customer data of the
// token and non-bill inquiries, the token purchase and manual advice records (element 48, the
// column layout of two identifiers), the host's unsold tokens and the details lines of a reply.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>

#include "core/text.h"

namespace tago {

inline constexpr const char* kPrepaidCode = "100302";
inline constexpr const char* kNonBillCode = "100311";
// A denomination the host offers from its unsold tokens reads "20.000 (UNSOLD)".
inline constexpr std::string_view kUnsoldSuffix = " (UNSOLD)";

// The nine standard token denominations, grouped as the choice box shows them.
const std::vector<std::string>& TokenDenominations();

// The customer data of a token inquiry (the engine puts "100302" and "0" in front): the number,
// meter or IDPEL alike, in the first identifier.
std::string TokenInquiryData(std::string_view number);
// The customer data of a non-bill inquiry: the registration number, trimmed, then "00".
std::string NonBillInquiryData(std::string_view registration);

// The two identifiers of a purchase or an advice: a 12-character number (IDPEL) is the first,
// any other (an 11-digit meter number) the second; the other one stays blank.
std::string PrepaidIdentifiers(std::string_view number);

struct TokenPurchase {
    std::string number;           // as typed: meter number or IDPEL
    Money denomination = 0;
    bool unsoldOffered = false;   // an unsold token of this amount is on offer: buyflag "1"
    bool unsoldTaken = false;     // the operator takes it: jenispay "1"
};
// The purchase record (191 characters) built from element 48 of the inquiry reply: its date,
// time, name, admin fee and references come back to the host as it sent them.
std::string TokenPurchaseRecord(const TokenPurchase& purchase, std::string_view inquiryElement48);

// The manual advice record (191 characters): the identifiers, "3", "P", the date "ddMMyyyy" and
// time "hhmmss" of now, and empty columns for the rest. It asks the host for the outcome of the
// last purchase; it carries no amount.
std::string ManualAdviceRecord(std::string_view number, const QDateTime& now);

// The details lines of an inquiry reply's element 62: its first two characters dropped, split
// at "|", every piece "00" left out.
std::vector<std::string> DetailsLines(std::string_view element62);

// The unsold amounts of element 122: every piece before the last "|"-piece that is an amount
// above zero (anything else the host put there is skipped).
std::vector<Money> UnsoldAmounts(std::string_view element122);
// "20.000 (UNSOLD)".
std::string UnsoldItemText(Money amount);
// The amount of a denomination item, with or without the unsold suffix; 0 when there is none.
Money DenominationOfItem(std::string_view item);

// Whether the host offers an unsold token of the denomination: a details line "TOKEN UNSOLD :
// Rp", "TOKEN AVAIL1 :" or "TOKEN AVAIL2 :" whose amount after "Rp" is the denomination.
bool UnsoldTokenInDetails(const std::vector<std::string>& lines, Money denomination);

}  // namespace tago
