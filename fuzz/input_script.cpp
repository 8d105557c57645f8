// Fuzzes the parser of `--input` scripts. A refused script always names its line; an
// accepted one has its events in frame order, each on a line of the text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/automation/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = platform::InputScript::parse(text, &error);
  if (!script) {
    if (error.empty()) std::abort();
    return 0;
  }
  int lines = 1;
  for (char c : text) lines += c == '\n';
  uint64_t frame = 0;
  for (const platform::ScriptEvent& e : script->events()) {
    if (e.line < 1 || e.line > lines) std::abort();
    if (e.frame < frame) std::abort();
    frame = e.frame;
  }
  return 0;
}
