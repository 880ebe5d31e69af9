// Digests as hex texts (MD5 upper case; SHA-1 and SHA-256 lower case).
#pragma once

#include <string>
#include <string_view>

namespace tago {

std::string Md5HexUpper(std::string_view bytes);
std::string Sha1Hex(std::string_view bytes);
std::string Sha256Hex(std::string_view bytes);

}  // namespace tago
