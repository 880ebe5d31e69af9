/*
 * Unpacks an exchange's raw response into a ProductReply and reads judgements and texts out of it:
 * success, log keys, the receipt with its stub, the sheet count and amounts. ShapeHostText and
 * ShowHostText prepare the host's text for the operator, and DetailsLine picks one line out of a
 * details text.
 */
#include "paykit/product_reply.h"

#include "core/operator_messages.h"

namespace tago {

ProductReply ReadReply(std::string_view response) {
    ProductReply reply;
    // Two characters or fewer hold no body after the placeholder pair, so replied stays false and
    // the message is never unpacked.
    if (response.size() <= 2) return reply;
    reply.replied = true;
    reply.body = std::string(response.substr(2));
    reply.message.Unpack(reply.body);
    return reply;
}

bool Succeeded(const ProductReply& reply, std::string_view processingCode) {
    // All four checks must hold; e.g. "00" and "0210" with element 3 "380000" fails when "180000"
    // is expected.
    return reply.replied && reply.Element(39) == "00" && reply.Mti() == "0210" &&
           reply.Element(3) == processingCode;
}

std::string ResponseKeys(const ProductReply& reply) {
    return " 0." + reply.Mti() + " 3." + reply.Element(3) + " 39." + reply.Element(39);
}

std::string ReceiptWithStub(const ProductReply& reply) {
    return reply.Element(62) + std::string(kStubMarker) + reply.Element(63);
}

int SheetCount(const ProductReply& reply) {
    const int sheets = ToIntOrZero(reply.Element(120));
    // A missing or non-numeric element 120 gives 0, and anything below 1 becomes 1.
    return sheets < 1 ? 1 : sheets;
}

Money DigitsAmount(std::string_view text) {
    // Empty texts, texts over 18 characters and texts with a non-digit give 0 without being
    // parsed.
    if (text.empty() || text.size() > 18 || !IsAllDigits(text)) return 0;
    return ParseRupiah(text);
}

std::string ShapeHostText(std::string_view text, HostTextShape shape) {
    std::string shaped(text);
    if (shape.removeStubMarker) shaped = ReplaceAll(shaped, kStubMarker, "");
    switch (shape.breaks) {
        case LineBreaks::Keep:
            break;
        case LineBreaks::Cr:
            shaped = ReplaceAll(shaped, "|", "\r");
            break;
        case LineBreaks::CrLf:
            shaped = ReplaceAll(shaped, "|", "\r\n");
            break;
        case LineBreaks::CrShiftOut:
            shaped = ReplaceAll(shaped, "|", std::string("\r\x0e", 2));
            break;
    }
    return shaped;
}

void ShowHostText(OperatorUi& ui, std::string_view text, std::string_view fallback,
                  HostTextShape shape, std::string_view area) {
    std::string shaped = ShapeHostText(text, shape);
    // Only a trimmed copy is tested; a shaped text that is not blank is shown with its surrounding
    // blanks.
    if (Trim(shaped).empty()) shaped = std::string(fallback);
    ShowOperatorMessage(ui, MessageCode(area, 'I'), 100, shaped);
}

std::string MessageCode(std::string_view area, char kind) {
    return std::string(area) + ":" + kind + "-TR";
}

std::string DetailsLine(std::string_view details, int index) {
    if (index < 0) return {};
    std::size_t start = 0;
    for (int line = 0; start <= details.size(); ++line) {
        std::size_t end = details.find('\n', start);
        if (end == std::string_view::npos) end = details.size();
        // For "a\nb\n", index 0 is "a" and 1 is "b"; index 2 reaches the empty segment after the
        // last LF and returns "".
        if (line == index) {
            std::string_view text = details.substr(start, end - start);
            // Dropping a trailing CR makes CR LF lines read like LF ones.
            if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
            // The last line of a text that ends in a line break is no line.
            if (end == details.size() && text.empty() && start == details.size() && start > 0)
                return {};
            return std::string(text);
        }
        if (end == details.size()) break;
        start = end + 1;
    }
    return {};
}

}  // namespace tago
