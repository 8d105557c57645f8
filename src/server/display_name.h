#pragma once
// Display names: trimmed of spaces at both ends, then 3-20 characters (code points) of valid
// UTF-8 with no control characters (C0, DEL, C1) and no line or paragraph separators.

#include <optional>
#include <string>
#include <string_view>

namespace velmora::server {

// The name as it is kept, or nothing when it breaks a rule.
std::optional<std::string> CleanDisplayName(std::string_view raw);

}  // namespace velmora::server
