#pragma once
// Autoplay sessions on fresh data directories, with the version check sent to a closed port.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/autoplay_session.h"
#include "support/local_server.h"
#include "support/test_engine.h"
#include "platform/services/paths.h"

namespace velmora::test {

inline AutoplayOptions SessionOptions(int runs, uint64_t seed) {
  AutoplayOptions o;
  o.runs = runs;
  o.seed = seed;
  o.maxFlightSeconds = 12;  // short runs keep the tests quick
  o.versionURL = "http://127.0.0.1:" + std::to_string(closedPort()) + "/version.txt";
  return o;
}

// A session on dir (the data root while it runs).
inline AutoplayResult Session(const std::filesystem::path& dir, const AutoplayOptions& o) {
  platform::Paths::setDataRoot(dir);
  AutoplayResult r = RunAutoplay(o);
  return r;
}

// The report without the two wall-clock readings.
inline nlohmann::ordered_json Pure(nlohmann::ordered_json report) {
  report.erase("wallSeconds");
  report.erase("frameMs");
  return report;
}

}  // namespace velmora::test
