#pragma once
// Hex and base64 for the online service's wire, spoken by the game and by the server alike:
// strict decoders that say no rather than guess.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::wire {

std::string ToHex(const uint8_t* bytes, size_t size);
// Lowercase hex of exactly `bytes` bytes, or nothing.
std::optional<std::vector<uint8_t>> FromHex(std::string_view text, size_t bytes);
bool IsLowerHex(std::string_view text, size_t length);

// Standard base64 with padding. Nothing when a character is outside the alphabet, the padding
// is wrong or the decoded size would pass maxBytes (checked before decoding).
enum class Base64Error { None, Malformed, TooLarge };
Base64Error DecodeBase64(std::string_view text, size_t maxBytes, std::vector<uint8_t>& out);
std::string EncodeBase64(const uint8_t* bytes, size_t size);

}  // namespace velmora::wire
