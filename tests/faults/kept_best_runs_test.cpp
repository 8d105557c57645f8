// A kept best-run recording (<data>/Replays/best-<difficulty>.txt) that gives no score at the
// end of an autoplay session: it cannot be read, it is empty, its score line is damaged or
// missing, or it is no file at all. The session ends as usual, the thing is kept as it was (no
// run of the session replaces it, nor the track beside it), and it is logged once.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/autoplay_fixture.h"
#include "faults_fixture.h"
#include "flow/flow_fixture.h"
#include "support/hostile_files.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

struct Kept {
  const char* what;
  std::optional<HostileKind> kind;  // else a file of this text
  const char* text;
};

const Kept kCases[] = {
    {"an empty file", std::nullopt, ""},
    {"a damaged score line", std::nullopt, "# velmora recording: the best run\n# score lots\n# seed 3\n"},
    {"no score line", std::nullopt, "# velmora recording\n# seed 3\n# frames 10\n"},
    {"a FIFO", HostileKind::Fifo, nullptr},
    {"a link to /dev/zero", HostileKind::LinkToZero, nullptr},
    {"a link to nothing", HostileKind::DanglingLink, nullptr},
    {"a directory", HostileKind::Directory, nullptr},
    {"a 1 GiB file", HostileKind::Oversize, nullptr},
};

TEST(KeptBestRuns, OneWithoutAReadableScoreIsKeptAndLoggedOnce) {
  const char* modes[] = {"easy", "normal", "hard"};
  // Three sessions of one run in each difficulty; each difficulty's kept file is one case.
  for (size_t first = 0; first < std::size(kCases); first += 3) {
    TempDir dir;
    const fs::path replays = dir.path() / "data" / "Replays";
    std::vector<std::string> before(3);
    for (size_t m = 0; m < 3 && first + m < std::size(kCases); ++m) {
      const Kept& c = kCases[first + m];
      const fs::path file = replays / (std::string("best-") + modes[m] + ".txt");
      if (c.kind) MakeHostile(*c.kind, file);
      else writeAll(file, c.text);
      before[m] = DescribeEntry(file);
    }
    const int status = InChildGuarded(300, [&] {
      LogCapture log;
      AutoplayResult r = Session(dir.path(), SessionOptions(3, 5));
      ASSERT_TRUE(r.ok) << r.error;
      for (size_t m = 0; m < 3 && first + m < std::size(kCases); ++m) {
        const fs::path file = replays / (std::string("best-") + modes[m] + ".txt");
        EXPECT_EQ(log.count("the kept best run " + file.string()), 1) << kCases[first + m].what << ": logged once";
      }
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session ended by " << DescribeStatus(status);
    for (size_t m = 0; m < 3 && first + m < std::size(kCases); ++m) {
      const Kept& c = kCases[first + m];
      SCOPED_TRACE(std::string(c.what) + " as best-" + modes[m] + ".txt");
      const fs::path file = replays / (std::string("best-") + modes[m] + ".txt");
      EXPECT_EQ(DescribeEntry(file), before[m]) << "the kept file was replaced";
      EXPECT_FALSE(fs::exists(replays / (std::string("best-") + modes[m] + ".ghost"))) << "a track of another run";
    }
  }
}

}  // namespace
}  // namespace velmora::test
