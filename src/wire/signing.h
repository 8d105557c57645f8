#pragma once
// What the game signs and the server checks on each signed request, in one place so the two
// cannot drift apart. Over libsodium, which the caller has initialised (sodium_init).

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::wire {

// Lowercase hex of the SHA-256 of `bytes`.
std::string Sha256Hex(std::string_view bytes);
// `bytes` random bytes as lowercase hex.
std::string RandomHex(size_t bytes);
// The text a request's ed25519 signature covers: "velmora-v1", the method, the path with its
// query, the time, the nonce and the body's SHA-256, a line each.
std::string SigningText(std::string_view method, std::string_view target, std::string_view time,
                        std::string_view nonce, std::string_view body);

}  // namespace velmora::wire
