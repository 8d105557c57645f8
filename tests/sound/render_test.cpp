// velmora --render-audio: the file a person listens to and a tool measures, measured with
// Debian's ffmpeg (its ebur128 filter) as a second opinion on our own meter.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "flow/audio_render.h"
#include "flow/game_sounds.h"
#include "support/child_process.h"
#include "support/test_engine.h"

namespace velmora::test {
namespace {

// Reads four bytes, lowest first, as RIFF stores its numbers; the caller makes sure they exist.
// Each char passes through unsigned char because a negative one would sign-extend and set the
// upper bits. Bytes 44 AC 00 00 in hex give 0xAC44 = 44100.
uint32_t Le32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) | static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 | static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

TEST(RenderAudio, TheProgramWritesTheMusicAndEveryEffectAtTheGamesLoudness) {
  TempDir dir;
  const std::string file = (dir.path() / "sound.wav").string();
  const ChildResult run = RunChild({BuiltProgram().string(), "--render-audio", file, "--seconds", "60"});
  ASSERT_TRUE(run.exited && run.code == 0) << run.out;
  for (auto name : EffectClipNames()) EXPECT_NE(run.out.find(std::string(name)), std::string::npos) << name << " in the list of parts";
  EXPECT_NE(run.out.find("menu music"), std::string::npos);
  EXPECT_NE(run.out.find("run music"), std::string::npos);

  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A plain PCM WAV header takes 44 bytes; having that many also makes the reads at offsets 24 and
  // 40 valid.
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // Offset 24 of the header holds the sample rate.
  EXPECT_EQ(Le32(bytes, 24), 44100u);
  // Offset 40 holds the size of the sample data: 2,646,000 frames of 4 bytes make 10,584,000.
  EXPECT_EQ(Le32(bytes, 40), 60u * 44100u * 4u) << "60 s of 16-bit stereo";

  const ChildResult measured =
      RunChild({"/usr/bin/ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", file, "-af", "ebur128=peak=true", "-f", "null", "-"});
  ASSERT_TRUE(measured.exited && measured.code == 0) << "ffmpeg (scripts/setup installs it): " << measured.out;
  std::smatch m;
  // The ebur128 filter also logs running values under similar labels, so only the text after the
  // last "Summary:" is searched.
  const size_t summary = measured.out.rfind("Summary:");
  ASSERT_NE(summary, std::string::npos) << measured.out;
  // A named string, because the matches in m point into it and are read after the search returns.
  const std::string out = measured.out.substr(summary);
  ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(I:\s+(-?[0-9.]+) LUFS)"))) << out;
  EXPECT_NEAR(std::stod(m[1]), -16.0, 1.0) << "integrated loudness";
  ASSERT_TRUE(std::regex_search(out, m, std::regex(R"(True peak:\s+Peak:\s+(-?[0-9.]+) dBFS)"))) << out;
  EXPECT_LT(std::stod(m[1]), -1.0) << "true peak";
}

TEST(RenderAudio, TheMusicSharesWhatTheEffectsLeaveAndTheEffectsFollowInTurn) {
  const AudioRender r = RenderGameAudio(30, 8000);
  ASSERT_GE(r.parts.size(), 2 + EffectClipNames().size());
  EXPECT_EQ(r.parts[0].what, "menu music");
  EXPECT_EQ(r.parts[1].what, "run music");
  EXPECT_NEAR(r.parts[0].end - r.parts[0].start, r.parts[1].end - r.parts[1].start, 1e-9);
  // Parts 0 and 1 are the music, so effect k sits at part k + 2. The first pass also checks that
  // the first effect waits for the run music to end.
  for (size_t i = 2; i < r.parts.size(); ++i) {
    EXPECT_EQ(r.parts[i].what, EffectClipNames()[i - 2]);
    EXPECT_GE(r.parts[i].start, r.parts[i - 1].end) << "one at a time";
  }
  EXPECT_EQ(r.stereo.size(), 2u * 30u * 8000u);
}

}  // namespace
}  // namespace velmora::test
