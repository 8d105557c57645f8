#include "platform/core/log.h"
#include "platform/services/log_file.h"
#include "services_fixture.h"

using namespace platform;
using velmora::test::namesIn;
using velmora::test::readAll;
using velmora::test::writeAll;
using velmora::test::ServicesTest;

namespace {

class LogFileTest : public ServicesTest {
 protected:
  void TearDown() override { closeLogFile(); }
};

TEST_F(LogFileTest, LinesAreWrittenAsGivenAndEachStartBeginsAFreshFile) {
  openLogFile();
  auto file = Paths::temporaryCachePath() / "velmora.log";
  EXPECT_EQ(logFilePath(), file);
  Log::line("Current Screen Refresh Rate :: 60");
  Log::warning("disk slow");
  Log::error("x: Error: boom");
  EXPECT_EQ(readAll(file), "Current Screen Refresh Rate :: 60\nwarning: disk slow\nerror: x: Error: boom\n");

  openLogFile();
  Log::line("second start");
  EXPECT_EQ(readAll(file), "second start\n");
  EXPECT_EQ(readAll(file.string() + ".1"), "Current Screen Refresh Rate :: 60\nwarning: disk slow\nerror: x: Error: boom\n");

  closeLogFile();
  Log::line("after close");
  EXPECT_EQ(readAll(file), "second start\n");
  EXPECT_TRUE(logFilePath().empty());
}

}  // namespace
