#pragma once
// Small helpers the handlers share: JSON answers and strict readings of request parts.

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora::server {

inline void ReplyJson(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

// A decimal integer of at most 18 digits (no sign, no spaces), or nothing.
std::optional<int64_t> ParseDecimal(const std::string& text);
// The body as a JSON object, or nothing.
std::optional<nlohmann::json> ParseObject(const std::string& body);
// A printable, bounded form of outside text for the log.
std::string ForLog(const std::string& text, size_t cap = 120);

}  // namespace velmora::server
