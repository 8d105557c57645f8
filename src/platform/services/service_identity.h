#pragma once
// The player's identity on the online game service: an ed25519 key pair (libsodium), created
// on first use and kept in one file that only its owner may read (mode 0600):
//   <persistent data>/service/identity.key      "velmora-identity 1\n<64 hex of the seed>\n"
// The secret never leaves this class: it is not logged, shown or written anywhere else. A
// file that does not decode is moved aside (never overwritten) and a new identity is made.
//
//   std::string error;
//   std::optional<ServiceIdentity> me = ServiceIdentity::loadOrCreate(path, &error);
//   std::string signature = me->signHex(text);   // 128 lowercase hex characters

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// <persistent data>/service, the online service's folder (the key and the outbox).
std::filesystem::path OnlineServiceDataPath();

class ServiceIdentity {
 public:
  // Reads the key file, or creates it (and its folder) when there is none. Nothing, with
  // *error set, when it can be neither read nor made (a file that exists but cannot be read
  // is left as it is).
  static std::optional<ServiceIdentity> loadOrCreate(const std::filesystem::path& file, std::string* error = nullptr);
  // A key from a 32-byte seed, for tests.
  static ServiceIdentity fromSeed(const std::array<unsigned char, 32>& seed);

  ServiceIdentity(const ServiceIdentity& other);
  ServiceIdentity& operator=(const ServiceIdentity& other);
  ~ServiceIdentity();

  // 64 lowercase hex characters.
  const std::string& publicKeyHex() const { return publicHex_; }
  // The detached ed25519 signature of `message`, in 128 lowercase hex characters.
  std::string signHex(std::string_view message) const;

 private:
  ServiceIdentity() = default;
  std::array<unsigned char, 64> secret_{};  // libsodium's secret key: seed and public key
  std::string publicHex_;
};


}  // namespace platform
