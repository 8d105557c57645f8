/*
 * Reads request text strictly, giving nothing for bad input, and makes outside text printable for
 * the log.
 */
#include "server/json_reply.h"

namespace velmora::server {

std::optional<int64_t> ParseDecimal(const std::string& text) {
  // Eighteen nines stay below the int64_t limit of about 9.22e18, so the loop cannot overflow.
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<nlohmann::json> ParseObject(const std::string& body) {
  // Malformed text parses to a discarded value, which is_object() also rejects.
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  return j;
}

std::string ForLog(const std::string& text, size_t cap) {
  std::string out;
  for (char c : text) {
    if (out.size() >= cap) {
      out += "...";
      break;
    }
    out += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) ? '?' : c;
  }
  return out;
}

}  // namespace velmora::server
