// The steps product screens share between the inquiry and the end of a payment run: the
// inquiry itself, the cash check and the confirmations, the receipt of a reply, further receipt
// sheets, the bundled insurance bought after a bill, and the product choice entries.
#pragma once

#include <string>
#include <string_view>

#include <QDateTime>

class QWidget;

#include "core/text.h"
#include "paykit/payment_outcome.h"
#include "paykit/product_reply.h"

namespace tago {

class AppContext;
class OperatorUi;

inline constexpr std::string_view kInquiryTroubleText =
    "Proses Inquiry mengalami gangguan.\r\rSilahkan ulangi lagi !";

// How the inquiry step logs the reply and tells a missing one.
enum class InquiryStyle {
    // Bill lists: "Inquiry " + logId + " Resp 0.… 3.… 39.…"; no reply: area ":W-TR" 99.
    List,
    // One-bill screens: "Inquiry Resp " + logId + " 0.… 3.… 4.… 39.…" (element 4 too); no
    // reply: area ":I-TR" 100.
    Detail,
};

// One inquiry as a screen asks for it.
struct InquiryAsk {
    std::string customerData;  // element 48 after the product code and its "0"
    std::string productCode;
    std::string e121;
    std::string e120;
    std::string logId;  // "id.<number> pc.<code>": the log lines' key
    InquiryStyle style = InquiryStyle::List;
    HostTextShape refusalShape{};  // of the host's text when the step shows a refusal
    // What the operator is told when no reply came; empty: kInquiryTroubleText.
    std::string noReplyText{};
    // The log line of the reply, before its keys (0, 3, 39); empty: as the style says.
    std::string resultLog{};
};
struct InquiryResult {
    bool ok = false;  // "00", "0210", "380000"
    ProductReply reply;
};
// Sends the inquiry and logs its reply as the style says. No reply: kInquiryTroubleText as the
// style says. A reply that is not a success: the host's element 62 shaped, or
// kInquiryTroubleText, unless the caller judges refusals itself (showRefusal false).
InquiryResult InquiryStep(AppContext& ctx, const InquiryAsk& ask, bool showRefusal = true,
                          std::string_view area = kProductArea);

// Cash against the amount due: true when it covers it. Otherwise the operator is told
// "ANDA BELUM MEMASUKAN RUPIAH BAYAR" (no cash typed) or catalogue 13 with the total as shown.
bool CashCovers(OperatorUi& ui, Money cash, Money total, std::string_view totalText,
                std::string_view area = kProductArea);

// What the operator is told of a customer's payment that failed without a text of the host:
// "Ada kegagalan proses pelunasan, untuk Idpel: " + number and the advice to try once more or
// report the number.
std::string PaymentTroubleText(std::string_view number);

// area ":C-TR" 100 with the text: true only on "&Ya".
bool Confirmed(OperatorUi& ui, std::string_view text, std::string_view area = kProductArea);
inline constexpr std::string_view kConfirmPaymentText = "Yakin Akan melakukan pembayaran ?";
// The same for a question that asks the operator to check what was typed on the screen: the
// window stands beside the screen's shown input fields, not over them.
bool ConfirmedBesideFields(OperatorUi& ui, std::string_view text, const QWidget& screen,
                           std::string_view area = kProductArea);

// The confirmation of the bundled insurance of several customers of one product family.
std::string InsuranceConfirmText(int customers, std::string_view family, Money total);

// Prints a receipt of a reply as the first print ("ASLI"), checked by the reply's STAN
// (element 11) and reference number (element 37). False after a printer failure, which the
// operator has already seen; the caller carries on.
bool PrintReplyReceipt(AppContext& ctx, const ProductReply& reply, std::string_view text,
                       std::string_view productCode);

// An exchange on the payment route that moves no money: a further sheet, a status check, a
// manual advice asking how a purchase ended. Sent once with amount 0 from the body given (a
// stored inquiry reply or a custom request); the reply, or none.
ProductReply QueryOnce(AppContext& ctx, std::string_view body, std::string_view processingCode,
                       std::string_view e120 = {}, std::string_view newE48 = {});

// One further receipt sheet k of a paid bill: "170000" built from the stored inquiry reply,
// element 120 = k, and element 48 as the caller gives it.
ProductReply FetchSheet(AppContext& ctx, std::string_view inquiryBody, int k,
                        std::string_view element48);

// Sheets 1 to sheets - 1 of a bill whose payment reply announced them, each printed as it comes
// (element 62 + "[*-*]" + 63 when withStub, element 62 + 121 when with121, else 62). A refused
// sheet shows the host's text (or the failure text) without the stub marker and with "|" as
// refusalBreaks say; the next sheet is still asked for. Sheets move no money.
struct FurtherSheets {
    std::string inquiryBody;  // the stored inquiry reply, MTI first
    std::string element48;    // element 48 of the payment reply
    int sheets = 1;
    std::string productCode;  // of the receipts and the log lines
    std::string customer;     // of the log lines
    bool withStub = true;
    bool with121 = false;
    // Each sheet is asked with element 48 of the reply before it (the payment's for the first).
    bool chainElement48 = false;
    // The deposit is asked for again after every printed sheet.
    bool refreshBalance = false;
    // The log lines: empty, "Payment L pc.<code> id.<customer>" before (+ " 3.170000 L.<k>")
    // and after (+ " 39.<element 39>"); otherwise "Payment L id.<customer>" before and
    // resultLog + the reply's keys after.
    std::string resultLog{};
    // Told when a refused sheet has no text; empty: "Ada kegagalan proses pelunasan".
    std::string failureText{};
    // The receipts' product code is the first six characters of each sheet's element 48.
    bool codeFromReply = false;
    // false: the sheets are asked for and judged but not printed (the screen's receipts are off).
    bool print = true;
    LineBreaks refusalBreaks = LineBreaks::CrShiftOut;
};
void FetchFurtherSheets(AppContext& ctx, const FurtherSheets& run,
                        std::string_view area = kProductArea);

// An insurance bought on the insurance endpoint: the bundled one right after a customer's
// bill, an instalment's motor insurance, or a policy sold on its own.
struct AddOnInsurance {
    std::string productCode;    // "900041"
    std::string referenceText;  // "PLN_POSTPAID"
    std::string returnEndpoint;
    std::string customer;
    std::string name;
    Money price = 0;
    // Element 120; empty: the bundled holder text of a bill's customer.
    std::string holder{};
    // Width of the reference text that ends the record: 74 (171 characters) or 72 (169).
    int referenceWidth = 74;
    // The log line before the purchase; empty: "Payment pc.asbak id." + customer.
    std::string logLine{};
    // Told when the host refuses without a text; empty: its text as it came.
    std::string emptyRefusalText{};
};
inline constexpr int kInsuranceEndpointEntry = 37;
// The purchase record (element 48, 171 characters, or 169 with a reference width of 72).
std::string InsuranceRecord(const AddOnInsurance& purchase, const QDateTime& now);
// Selects the insurance endpoint, pays the insurance once, prints its receipt or shows the
// refusal (an unknown outcome is journaled and told), and always selects the return endpoint
// again. A price that is not above 0 buys nothing.
PaymentOutcome BuyAddOnInsurance(AppContext& ctx, const AddOnInsurance& purchase,
                                 std::string_view area = kProductArea);

// Product choice boxes: a name, a long run of blanks, and the six-character code at the end.
std::string ProductEntry(std::string_view name, std::string_view code, int blanks);
std::string ProductCodeOfEntry(std::string_view entry);

}  // namespace tago
