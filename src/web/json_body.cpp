/*
 * Builds the JSON text of catalogue requests by hand: JsonString quotes and escapes each string,
 * and CatalogueBody joins the fixed keys with the extra pairs.
 */
#include "web/json_body.h"

namespace tago {

std::string JsonString(std::string_view value) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20) {
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0x0F];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string CatalogueBody(std::string_view rrn, const WebSession& session, const JsonPairs& extra) {
    std::string body = "{\"rrn\":" + JsonString(rrn) + ",\"request\":{";
    body += "\"merchantID\":" + JsonString(session.IdPP);
    body += ",\"accountID\":" + JsonString(session.UserId);
    body += ",\"counterID\":" + JsonString(session.TerminalId);
    // Extra pairs follow counterID in the given order. Duplicate keys are not merged, and every
    // value is written as a string, so {"idProv","12"} adds ,"idProv":"12".
    for (const auto& [key, value] : extra)
        body += "," + JsonString(key) + ":" + JsonString(value);
    body += "}}";
    return body;
}

}  // namespace tago
