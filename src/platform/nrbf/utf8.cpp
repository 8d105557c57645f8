#include "platform/nrbf/utf8.h"

#include <cstddef>
#include <cstdint>

namespace platform::nrbf {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence or maximal subpart that starts at text[i], and whether
// it is well-formed. The ranges are those of the Unicode table of well-formed byte sequences:
// the second byte's range depends on the lead, the others are plain continuation bytes.
struct Sequence {
  size_t length;
  bool valid;
};

Sequence sequenceAt(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  if (lead < 0x80) return {1, true};
  size_t need;
  uint8_t low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) need = 2;
  else if (lead == 0xE0) need = 3, low = 0xA0;
  else if (lead == 0xED) need = 3, high = 0x9F;  // no surrogates
  else if (lead >= 0xE1 && lead <= 0xEF) need = 3;
  else if (lead == 0xF0) need = 4, low = 0x90;
  else if (lead == 0xF4) need = 4, high = 0x8F;  // nothing past U+10FFFF
  else if (lead >= 0xF1 && lead <= 0xF3) need = 4;
  else return {1, false};  // a continuation byte, C0, C1 or F5..FF
  size_t n = 1;
  for (; n < need && i + n < text.size(); ++n) {
    uint8_t b = byte(i + n);
    if (n == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) break;
  }
  return {n, n == need};
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    Sequence s = sequenceAt(text, i);
    if (!s.valid) return false;
    i += s.length;
  }
  return true;
}

std::string toValidUtf8(std::string_view text) {
  if (isValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 2 * kReplacement.size());
  for (size_t i = 0; i < text.size();) {
    Sequence s = sequenceAt(text, i);
    if (s.valid) out.append(text.substr(i, s.length));
    else out.append(kReplacement);
    i += s.length;
  }
  return out;
}

}  // namespace platform::nrbf
