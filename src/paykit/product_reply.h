// How a product screen reads and judges a host reply, and how it shows the host's text when
// the reply is a refusal. Every product screen judges its replies itself: element 39 "00",
// MTI "0210" and the processing code it expects.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"
#include "host/iso8583.h"

namespace tago {

class OperatorUi;

inline constexpr std::string_view kInquiryCode = "380000";
inline constexpr std::string_view kPaymentCode = "180000";
inline constexpr std::string_view kFollowUpCode = "170000";
// Joins the main part and the stub of a two-part receipt.
inline constexpr std::string_view kStubMarker = "[*-*]";

// The area of a screen's operator messages: "U02" on product screens, "F20" on collective ones.
inline constexpr std::string_view kProductArea = "U02";
inline constexpr std::string_view kCollectiveArea = "F20";
// The area + ":" + kind ('I', 'W', 'C', 'E') + "-TR".
std::string MessageCode(std::string_view area, char kind);

// One exchange's reply, unpacked.
struct ProductReply {
    bool replied = false;  // false: the exchange failed (the lower layers said why)
    std::string body;      // the reply without its two placeholder characters, MTI first
    TIsoAJN message;

    const std::string& Mti() const { return message.GetBit(0); }
    const std::string& Element(int k) const { return message.GetBit(k); }
};

// An exchange result ("XX" + body, or empty after a failure) unpacked.
ProductReply ReadReply(std::string_view response);

// Element 39 "00", MTI "0210" and the expected processing code.
bool Succeeded(const ProductReply& reply, std::string_view processingCode);

// " 0." + MTI + " 3." + element 3 + " 39." + element 39: the tail of the log lines of a reply.
std::string ResponseKeys(const ProductReply& reply);

// Element 62 + "[*-*]" + element 63: the receipt of a payment whose host sends a stub.
std::string ReceiptWithStub(const ProductReply& reply);

// Further receipt sheets the reply announces in element 120, the reply's own included: at
// least 1.
int SheetCount(const ProductReply& reply);

// A digit text (element 4, a column of the record) as whole rupiah; 0 when it is not one.
Money DigitsAmount(std::string_view text);

// How a screen shapes the host's text before showing it.
enum class LineBreaks {
    Keep,        // "|" stays
    Cr,          // "|" becomes CR
    CrLf,        // "|" becomes CR LF
    CrShiftOut,  // "|" becomes CR followed by byte 14
};
struct HostTextShape {
    bool removeStubMarker = false;  // every "[*-*]" removed first
    LineBreaks breaks = LineBreaks::Keep;
};
std::string ShapeHostText(std::string_view text, HostTextShape shape);

// Shows the host's text (area ":I-TR", 100) shaped, or the fallback when nothing is left of
// it. The channel has already closed the exchange's connection and put its busy indicator away,
// so the display is all that is left to do.
void ShowHostText(OperatorUi& ui, std::string_view text, std::string_view fallback,
                  HostTextShape shape, std::string_view area = kProductArea);

// Line `index` (0 first) of a details text whose lines end in LF or CR LF; "" when the text
// has fewer lines. Screens read fixed lines of the host's details ("line 2") through this.
std::string DetailsLine(std::string_view details, int index);

}  // namespace tago
