#pragma once
#include <string>

namespace engine {

/// HMAC-SHA-512 of `message` under `key`, as 128 lowercase hexadecimal characters.
std::string hmacSha512Hex(const std::string& key, const std::string& message);

} // namespace engine
