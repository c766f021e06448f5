/*
 * Computes a keyed SHA-512 digest with OpenSSL and spells it out as text, two characters per byte.
 * An empty string means that the HMAC call failed, so a caller must tell that apart from a digest.
 */
#include "engine/system/digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace engine {

std::string hmacSha512Hex(const std::string& key, const std::string& message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLength = 0;
    // The one-shot HMAC call is the simplest form OpenSSL 3 still offers undeprecated.
    const unsigned char* result = HMAC(EVP_sha512(), key.data(), static_cast<int>(key.size()),
                                       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &macLength);
    if (result == nullptr) {
        return {};
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(macLength * 2);
    for (unsigned int i = 0; i < macLength; ++i) {
        // High half first: the byte 0x3a becomes '3' and then 'a'.
        hex.push_back(kDigits[mac[i] >> 4]);
        hex.push_back(kDigits[mac[i] & 0x0f]);
    }
    return hex;
}

} // namespace engine
