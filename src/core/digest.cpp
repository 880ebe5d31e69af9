/*
 * Hashes bytes with OpenSSL's one-shot EVP_Digest and spells the result as two hex digits per
 * byte; the public functions only pick the algorithm and the letter case.
 */
#include "core/digest.h"

#include <openssl/evp.h>

namespace tago {
namespace {

std::string HexDigest(const EVP_MD* md, std::string_view bytes, bool upper) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // OpenSSL sets length: 16, 20 or 32 bytes, hence 32, 40 or 64 hex digits.
    EVP_Digest(bytes.data(), bytes.size(), out, &length, md, nullptr);
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[out[i] >> 4];
        hex += digits[out[i] & 15u];
    }
    return hex;
}

}  // namespace

std::string Md5HexUpper(std::string_view bytes) {
    return HexDigest(EVP_md5(), bytes, true);
}
std::string Sha1Hex(std::string_view bytes) {
    return HexDigest(EVP_sha1(), bytes, false);
}
std::string Sha256Hex(std::string_view bytes) {
    return HexDigest(EVP_sha256(), bytes, false);
}

}  // namespace tago
