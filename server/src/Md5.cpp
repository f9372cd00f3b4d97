/*
 * Computes MD5 as hex text through OpenSSL's EVP interface and compares two such texts in constant
 * time.
 */
#include "Md5.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

namespace miraserver {

std::string Md5::hexDigest(std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The steps run left to right and stop at the first failure, so the digest is read only after
    // a successful final step. The unique_ptr frees the context on both paths.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(std::size_t{length} * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x0f becomes "0f".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

bool Md5::equalConstantTime(std::string_view a, std::string_view b) {
    // The length of a sign is public (32); only the content must not leak through timing.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace miraserver
