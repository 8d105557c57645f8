/*
 * Reads the server's command line into ServerOptions and holds its usage text. ParseServerOptions
 * walks the arguments once from left to right; two small lambdas fetch the value after an option
 * and check number ranges, and the branches store the results in the settings. The first bad
 * option or value ends parsing with an error text. What depends on the whole line, the required
 * game binary and the scratch folder under the data folder, comes after the loop.
 */
#include "server/server_options.h"

#include <charconv>
#include <string_view>

namespace velmora::server {

const char* const kServerUsage =
    "usage: velmora-server --game-binary PATH [options]\n"
    "  --game-binary PATH        the velmora program that replays submitted runs (--verify-run)\n"
    "  --data-dir DIR            the server's folder: the SQLite database, scratch folders\n"
    "                            (default velmora-server-data)\n"
    "  --database URL            postgresql://user@host/db to share one database between servers,\n"
    "                            or a SQLite file (default DIR/velmora.db)\n"
    "  --host ADDRESS            address to listen on (default 127.0.0.1)\n"
    "  --port N                  port to listen on (default 8080)\n"
    "  --threads N               connections served at once (default 16)\n"
    "  --workers N               verification processes run at once (default 1)\n"
    "  --verifier-cpu-seconds N  CPU time one replay may use (default 30)\n"
    "  --verifier-memory-mb N    address space of one replay, 0 for no limit (default 1024)\n"
    "  --verifier-timeout N      wall-clock seconds before a replay is killed (default 120)\n"
    "  --trust-forwarded-for     take client addresses from X-Forwarded-For (behind a proxy only)\n"
    "  --no-time-check           do not compare a run's real time with its recording (tests only)\n"
    "  --help, --version\n";

namespace {

// The whole text must be a number: "80x" stops from_chars at the x and is refused, as is a value
// too big for int64_t. out may be overwritten even when the result is false, so use it only on
// true.
bool ParseInt(std::string_view text, int64_t low, int64_t high, int64_t& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

}  // namespace

std::optional<ServerOptions> ParseServerOptions(int argc, const char* const* argv, std::string& error) {
  ServerOptions o;
  bool haveBinary = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Taking a value moves i on, so the loop does not read it as an option; call this once per
    // option.
    const auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    const auto number = [&](int64_t low, int64_t high, int64_t& out) {
      const auto v = value();
      if (!v || !ParseInt(*v, low, high, out)) {
        error = std::string(arg) + " takes a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
      }
      return true;
    };
    int64_t n = 0;
    // Parsing goes on after --help, so a bad option later in the line still gives an error.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--no-time-check") {
      o.settings.timeCheck = false;
    } else if (arg == "--trust-forwarded-for") {
      o.settings.trustForwardedFor = true;
    } else if (arg == "--game-binary" || arg == "--data-dir" || arg == "--database" || arg == "--host") {
      const auto v = value();
      if (!v || v->empty()) {
        error = std::string(arg) + " takes a value";
        return std::nullopt;
      }
      // The comma keeps both assignments in this one branch; haveBinary is what the check after
      // the loop looks at.
      if (arg == "--game-binary") o.settings.verifier.gameBinary = std::filesystem::absolute(*v), haveBinary = true;
      else if (arg == "--data-dir") o.dataDir = std::filesystem::absolute(*v);
      else if (arg == "--database") o.database = *v;
      else o.settings.host = *v;
    } else if (arg == "--port") {
      if (!number(1, 65535, n)) return std::nullopt;
      o.settings.port = static_cast<int>(n);
    } else if (arg == "--threads") {
      if (!number(2, 1024, n)) return std::nullopt;
      o.settings.threads = static_cast<int>(n);
    } else if (arg == "--workers") {
      if (!number(0, 256, n)) return std::nullopt;
      o.settings.workers = static_cast<int>(n);
    } else if (arg == "--verifier-cpu-seconds") {
      if (!number(1, 3600, n)) return std::nullopt;
      o.settings.verifier.cpuSeconds = static_cast<int>(n);
    } else if (arg == "--verifier-memory-mb") {
      // 1 << 20 is 1048576, the highest limit taken.
      if (!number(0, 1 << 20, n)) return std::nullopt;
      o.settings.verifier.memoryMb = n;
    } else if (arg == "--verifier-timeout") {
      if (!number(1, 36000, n)) return std::nullopt;
      o.settings.verifier.wallSeconds = static_cast<double>(n);
    } else {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
  }
  // --help and --version work without a game binary.
  if (!o.help && !o.version && !haveBinary) {
    error = "--game-binary is needed: the program that replays submitted runs";
    return std::nullopt;
  }
  // The default folder is relative and has not been resolved yet; a path given with --data-dir is
  // already absolute and stays the same.
  o.dataDir = std::filesystem::absolute(o.dataDir);
  o.settings.verifier.scratchRoot = o.dataDir / "scratch";
  return o;
}

}  // namespace velmora::server
