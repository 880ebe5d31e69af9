// The wire form of a message: byte substitution and the two-byte length header.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tago {

using ByteTable = std::array<std::uint8_t, 256>;

// Every byte replaced by its table entry; the length is kept.
std::string Scramble(std::string_view text, const ByteTable& scrambleTable);
std::string Unscramble(std::string_view text, const ByteTable& unscrambleTable);

// Header for a body of that many bytes: N = body + 2 as two big-endian bytes. Bodies longer than
// 65533 bytes cannot be framed: empty result.
std::string LengthHeader(std::size_t bodySize);
// The length a header announces (it counts itself); -1 when fewer than two bytes are given.
int HeaderLength(std::string_view header);

}  // namespace tago
