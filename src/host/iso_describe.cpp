/*
 * Turns a message into text for logs and support screens, replacing secret elements with their
 * length only.
 */
#include "host/iso_describe.h"

#include "core/text.h"

namespace tago {

bool IsSecretElement(const TIso8583& message, int element) {
    switch (element) {
        case 45:
        case 52:
        case 55:
        case 56:
        case 61:
            return true;
        // Element 48 is secret only when element 70, trimmed, carries one of these four codes, so
        // the same element may show in one message and be masked in another.
        case 48: {
            const std::string code = Trim(message.GetBit(70));
            return code == "001" || code == "505" || code == "622" || code == "629";
        }
        default:
            return false;
    }
}

std::string ShownValue(const TIso8583& message, int element) {
    if (!IsSecretElement(message, element)) return message.GetBit(element);
    return "[masked " + std::to_string(message.GetBit(element).size()) + "]";
}

std::string DescribeMessage(const TIso8583& message, bool withNames) {
    std::string out;
    for (int k = 0; k <= TIso8583::MaxBit; ++k) {
        if (!message.IsPresent(k)) continue;
        out += std::to_string(k);
        if (withNames) {
            out += ' ';
            out += message.Element(k).Name;
            out += ": ";
            out += ShownValue(message, k);
        } else {
            out += '=';
            out += message.GetBit(k);
        }
        out += '\n';
    }
    return out;
}

std::string SummaryLine(const TIso8583& message) {
    // The MTI is always written, even when element 0 is empty; the other elements appear only when
    // present, in this fixed order.
    std::string line = "MTI=" + message.GetBit(0);
    for (int k : {3, 39, 70, 48}) {
        if (!message.IsPresent(k)) continue;
        line += " " + std::to_string(k) + "=" + ShownValue(message, k);
    }
    return line;
}

}  // namespace tago
