#pragma once
// The few primitives the service needs, over libsodium.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::server {

// Call once before any other function here (libsodium's own initialisation; thread-safe).
bool CryptoInit();
// Lowercase hex of the SHA-256 of `bytes`.
std::string Sha256Hex(std::string_view bytes);
// Whether `signatureHex` (128 hex) is the ed25519 signature of `message` by `publicKeyHex` (64 hex).
bool VerifySignature(std::string_view publicKeyHex, std::string_view signatureHex, std::string_view message);
// `bytes` random bytes as lowercase hex.
std::string RandomHex(size_t bytes);

}  // namespace velmora::server
