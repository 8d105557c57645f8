#include "server/display_name.h"

#include <cstdint>
#include <vector>

namespace velmora::server {

namespace {

// Decodes one code point at `at`; 0 bytes on invalid UTF-8 (overlong, surrogate, too big).
size_t DecodeUtf8(std::string_view text, size_t at, uint32_t& cp) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length = 0;
  uint32_t minimum = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if ((lead & 0xe0) == 0xc0) {
    length = 2, cp = lead & 0x1f, minimum = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, cp = lead & 0x0f, minimum = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (byte(at + i) & 0x3f);
  }
  if (cp < minimum || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
  return length;
}

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == 0xa0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200b); }

bool IsControl(uint32_t cp) {
  return cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029 || cp == 0xfeff;
}

}  // namespace

std::optional<std::string> CleanDisplayName(std::string_view raw) {
  if (raw.size() > 200) return std::nullopt;
  struct Point {
    size_t at, length;
    uint32_t cp;
  };
  std::vector<Point> points;
  for (size_t at = 0; at < raw.size();) {
    uint32_t cp = 0;
    const size_t length = DecodeUtf8(raw, at, cp);
    if (length == 0 || IsControl(cp)) return std::nullopt;
    points.push_back({at, length, cp});
    at += length;
  }
  size_t first = 0, last = points.size();
  while (first < last && IsSpace(points[first].cp)) ++first;
  while (last > first && IsSpace(points[last - 1].cp)) --last;
  const size_t count = last - first;
  if (count < 3 || count > 20) return std::nullopt;
  const size_t begin = points[first].at;
  const size_t end = points[last - 1].at + points[last - 1].length;
  return std::string(raw.substr(begin, end - begin));
}

}  // namespace velmora::server
