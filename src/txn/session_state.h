// The session record: what a successful login leaves behind, read by every later request and
// screen. Empty at start; the login fills it, logout and restart clear it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/text.h"

namespace tago {

// One entry of the price table received at login (code "626"): a product code and its amount
// as the host wrote it.
struct TMap {
    std::string Code;
    std::string Amount;
};

struct SessionState {
    // The operator, as typed at login (the password lower-cased).
    std::string UserId;
    std::string Password;
    bool LoggedIn = false;
    bool ConfigOnly = false;  // the console was opened with "&Setting"

    // From the login reply; carried by every later request.
    std::string SessionToken;  // element 61
    std::string TerminalId;    // element 41
    std::string MerchantType;  // element 18 of ordinary inquiries; "5111" after a login
    std::string DownloadToken;

    // The payment point.
    std::string PPName;  // receipt headers; element 43 of payments
    std::string PPCity;
    std::string DepositBank;
    std::string DepositAccountNo;
    std::string DepositAccountName;
    bool PPKind2 = false;

    // Limits, flags and pointers from the login reply.
    Money InsuranceValue = 0;
    int MaxInquiriesWithoutPayment = 5;
    bool SyncWhenIdle = false;
    bool InsuranceDefault = false;
    bool DepositPopup = false;
    std::array<bool, 7> ProductFlags{};  // login fields 26 to 32
    std::string AdImages;
    std::string MessagePartners;
    std::string BlockStatus;
    std::string BlockInfo;
    std::string InfoPageUrl;
    std::string InfoKey;
    std::string InfoLink;
    std::string InfoCaption;
    std::string VersionGrace;
    // Element 63 of the location answer at login: the console shows its info panel for some
    // partners only when this is longer than 10 characters.
    std::string LocationInfo;
    bool SecurityLoginChecked = false;
    int AutoLogoffMinutes = 0;
    std::vector<TMap> ProductPrices;

    // Cleared by the daily payment cut-off; a restart makes it true again.
    bool TransactionsAllowed = true;

    // The electricity screens' guard: inquiries in a row without a payment; once the limit is
    // reached the counter stays blocked until the program starts again.
    int InquiryCounter = 0;
    bool InquiriesAllowed = true;

    // The deposit as the last balance refresh left it, kept for the main window.
    Money DepositBalance = 0;
    Money QrisBalance = 0;
    bool LowBalanceWarning = false;
    std::string LowBalanceText;
};

}  // namespace tago
