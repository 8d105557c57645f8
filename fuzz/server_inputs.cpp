// The server's readers of outside text: a display name, a recording's base64, a verifier's
// report, a decimal. The first byte picks the reader; none may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/display_name.h"
#include "wire/encoding.h"
#include "server/json_reply.h"
#include "server/verifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      const auto name = velmora::server::CleanDisplayName(text);
      if (name && (name->size() > text.size() || text.find(*name) == std::string::npos)) __builtin_trap();
      break;
    }
    case 1: {
      std::vector<uint8_t> out;
      if (velmora::wire::DecodeBase64(text, 4096, out) == velmora::wire::Base64Error::None &&
          velmora::wire::EncodeBase64(out.data(), out.size()) != text)
        __builtin_trap();  // one text per byte string
      break;
    }
    case 2: (void)velmora::server::ParseVerifierReport(text); break;
    case 3: (void)velmora::server::ParseDecimal(text); break;
  }
  return 0;
}
