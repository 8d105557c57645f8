#include "server/crypto.h"

#include <sodium.h>

#include <vector>

#include "server/encoding.h"

namespace velmora::server {

bool CryptoInit() { return sodium_init() >= 0; }

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return ToHex(digest, sizeof digest);
}

bool VerifySignature(std::string_view publicKeyHex, std::string_view signatureHex, std::string_view message) {
  const auto key = FromHex(publicKeyHex, crypto_sign_PUBLICKEYBYTES);
  const auto signature = FromHex(signatureHex, crypto_sign_BYTES);
  if (!key || !signature) return false;
  return crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key->data()) == 0;
}

std::string RandomHex(size_t bytes) {
  std::vector<uint8_t> buffer(bytes);
  randombytes_buf(buffer.data(), buffer.size());
  return ToHex(buffer.data(), buffer.size());
}

}  // namespace velmora::server
