#include "platform/net/Md5.h"

#include "platform/net/Digest.h"

#include <openssl/crypto.h>

namespace engine {

std::string Md5::hex(std::string_view bytes) {
    return Digest::hex(bytes, Digest::Algorithm::Md5);
}

bool Md5::equalConstantTime(std::string_view a, std::string_view b) {
    // The length of a sign is public (32); only the content must not leak through timing.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace engine
