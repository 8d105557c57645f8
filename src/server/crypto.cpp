#include "server/crypto.h"

#include <sodium.h>

#include <vector>

#include "wire/encoding.h"

namespace velmora::server {

bool CryptoInit() { return sodium_init() >= 0; }

bool VerifySignature(std::string_view publicKeyHex, std::string_view signatureHex, std::string_view message) {
  const auto key = wire::FromHex(publicKeyHex, crypto_sign_PUBLICKEYBYTES);
  const auto signature = wire::FromHex(signatureHex, crypto_sign_BYTES);
  if (!key || !signature) return false;
  return crypto_sign_verify_detached(signature->data(), reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key->data()) == 0;
}

}  // namespace velmora::server
