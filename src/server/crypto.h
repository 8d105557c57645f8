#pragma once
// The few primitives the service needs beyond the wire's own (wire/), over libsodium.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora::server {

// Call once before any other function here (libsodium's own initialisation; thread-safe).
bool CryptoInit();
// Whether `signatureHex` (128 hex) is the ed25519 signature of `message` by `publicKeyHex` (64 hex).
bool VerifySignature(std::string_view publicKeyHex, std::string_view signatureHex, std::string_view message);

}  // namespace velmora::server
