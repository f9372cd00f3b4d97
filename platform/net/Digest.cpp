/*
 * Hashes the bytes in one OpenSSL call and spells the digest in hex, returning an empty string if
 * that call fails.
 */
#include "platform/net/Digest.h"

#include <openssl/evp.h>

namespace engine {

std::string Digest::hex(std::string_view bytes, Algorithm algorithm) {
    const EVP_MD* kind = algorithm == Algorithm::Md5 ? EVP_md5() : EVP_sha256();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr) != 1) return {};
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::size_t{length} * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3f gives 3, then f.
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 0xf];
    }
    return out;
}

} // namespace engine
