/*
 * Builds the text that a request signature covers, along with the SHA-256 and random hex helpers.
 */
#include "wire/signing.h"

#include <sodium.h>

#include <cstdint>
#include <vector>

#include "wire/encoding.h"

namespace velmora::wire {

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return ToHex(digest, sizeof digest);
}

// The result has two characters per byte, so 16 bytes give 32.
std::string RandomHex(size_t bytes) {
  std::vector<uint8_t> buffer(bytes);
  randombytes_buf(buffer.data(), buffer.size());
  return ToHex(buffer.data(), buffer.size());
}

std::string SigningText(std::string_view method, std::string_view target, std::string_view time,
                        std::string_view nonce, std::string_view body) {
  std::string text = "velmora-v1\n";
  // A newline closes each part, so "ab" then "c" differs from "a" then "bc".
  for (std::string_view part : {method, target, time, nonce}) {
    text += part;
    text += '\n';
  }
  // The body enters as its 64-digit hash, whatever its size, with no newline after it.
  return text + Sha256Hex(body);
}

}  // namespace velmora::wire
