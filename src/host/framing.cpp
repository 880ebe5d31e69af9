/*
 * Converts message text to and from its wire form: a byte-for-byte substitution through a
 * 256-entry table, and a two-byte big-endian length header that counts its own two bytes.
 */
#include "host/framing.h"

namespace tago {
namespace {

std::string Substitute(std::string_view text, const ByteTable& table) {
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
    return out;
}

}  // namespace

std::string Scramble(std::string_view text, const ByteTable& scrambleTable) {
    return Substitute(text, scrambleTable);
}

std::string Unscramble(std::string_view text, const ByteTable& unscrambleTable) {
    return Substitute(text, unscrambleTable);
}

std::string LengthHeader(std::size_t bodySize) {
    if (bodySize > 65533) return {};
    // Example: a 300-byte body gives n = 302, sent as bytes 1 and 46; the 65533 limit keeps n at
    // most 65535, the largest two bytes can hold.
    const std::size_t n = bodySize + 2;
    return std::string{static_cast<char>(n / 256), static_cast<char>(n % 256)};
}

int HeaderLength(std::string_view header) {
    if (header.size() < 2) return -1;
    return static_cast<unsigned char>(header[0]) * 256 + static_cast<unsigned char>(header[1]);
}

}  // namespace tago
