/*
 * Turns bytes into hex and base64 text and back. The encoders accept any bytes; the decoders check
 * length and alphabet and accept one spelling per value, so decoding and encoding again gives the
 * same text.
 */
#include "wire/encoding.h"

namespace velmora::wire {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Uppercase digits give -1, so "3F" is refused where "3f" passes.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string ToHex(const uint8_t* bytes, size_t size) {
  std::string out(size * 2, '0');
  for (size_t i = 0; i < size; ++i) {
    // High half first: 0x3f becomes '3' and then 'f'.
    out[2 * i] = kHexDigits[bytes[i] >> 4];
    out[2 * i + 1] = kHexDigits[bytes[i] & 15];
  }
  return out;
}

// The length counts characters, so FromHex passes twice its byte count.
bool IsLowerHex(std::string_view text, size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (HexValue(c) < 0) return false;
  return true;
}

std::optional<std::vector<uint8_t>> FromHex(std::string_view text, size_t bytes) {
  if (!IsLowerHex(text, bytes * 2)) return std::nullopt;
  std::vector<uint8_t> out(bytes);
  // IsLowerHex has ruled out -1 for each digit, so the sum stays in a byte: "3f" gives 3 * 16 + 15
  // = 63.
  for (size_t i = 0; i < bytes; ++i)
    out[i] = static_cast<uint8_t>(HexValue(text[2 * i]) * 16 + HexValue(text[2 * i + 1]));
  return out;
}

Base64Error DecodeBase64(std::string_view text, size_t maxBytes, std::vector<uint8_t>& out) {
  out.clear();
  // Empty text passes and ends as None with no bytes.
  if (text.size() % 4 != 0) return Base64Error::Malformed;
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  // "TWE=" gives 4 / 4 * 3 - 1 = 2 bytes.
  const size_t decoded = text.size() / 4 * 3 - padding;
  if (decoded > maxBytes) return Base64Error::TooLarge;
  out.reserve(decoded);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // Only here does '=' count as zero bits. Anywhere else it reaches Base64Value and is refused
      // as malformed.
      if (c == '=' && last && k >= 4 - padding) {
        v[k] = 0;
        continue;
      }
      v[k] = Base64Value(c);
      // Bytes of earlier groups are already in `out` at this point, so its contents count only
      // when None is returned.
      if (v[k] < 0) return Base64Error::Malformed;
    }
    // "TWE=" has the values 19, 22, 4 and 0, which make 0x4d6100: bytes 0x4d and 0x61, with the
    // zero low byte left out.
    const uint32_t group = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    out.push_back(static_cast<uint8_t>(group >> 16));
    if (!(last && padding == 2)) out.push_back(static_cast<uint8_t>(group >> 8));
    if (!(last && padding >= 1)) out.push_back(static_cast<uint8_t>(group));
    // Bits under the padding must be zero, or two texts would decode alike.
    if (last && padding == 2 && (group & 0xffff) != 0) return Base64Error::Malformed;
    if (last && padding == 1 && (group & 0xff) != 0) return Base64Error::Malformed;
  }
  return Base64Error::None;
}

std::string EncodeBase64(const uint8_t* bytes, size_t size) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((size + 2) / 3 * 4);
  for (size_t i = 0; i < size; i += 3) {
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (i + 1 < size) group |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < size) group |= bytes[i + 2];
    out.push_back(kBase64[(group >> 18) & 63]);
    out.push_back(kBase64[(group >> 12) & 63]);
    // A group of one byte ends in "==", a group of two in "=".
    out.push_back(i + 1 < size ? kBase64[(group >> 6) & 63] : '=');
    out.push_back(i + 2 < size ? kBase64[group & 63] : '=');
  }
  return out;
}

}  // namespace velmora::wire
