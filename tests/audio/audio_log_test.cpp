// The headless backend's log over a long session: exact counts, a bounded list of the latest.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"

using namespace platform;

namespace {

TEST(AudioLog, ALongSessionKeepsExactCountsAndOnlyTheLatestEvents) {
  HeadlessAudio audio;
  const AudioClipPtr hit = AudioClip::silent("hit", 0.1);
  const AudioClipPtr coin = AudioClip::silent("coin", 0.1);
  const int plays = 20000;  // an autoplay session's worth of sounds
  size_t capacityAtBound = 0;
  for (int i = 0; i < plays; ++i) {
    audio.advance(1.0f / 60.0f, static_cast<uint64_t>(i));
    audio.play({1, i % 4 == 0 ? coin : hit, 1.0f, false, true, "Source"});
    if (i % 2 == 0) audio.vibrate();
    audio.hapticTick();
    if (i == plays / 2) capacityAtBound = audio.log().plays.capacity();
  }
  const AudioLog& log = audio.log();
  EXPECT_EQ(log.playsOf("coin"), plays / 4);
  EXPECT_EQ(log.playsOf("hit"), plays - plays / 4);
  EXPECT_EQ(log.playsOf("never"), 0);
  EXPECT_EQ(log.hapticsOf(HapticKind::Vibration), plays / 2);
  EXPECT_EQ(log.hapticsOf(HapticKind::Tick), plays);

  EXPECT_GE(log.plays.size(), AudioLog::kKept);
  EXPECT_LE(log.plays.size(), 2 * AudioLog::kKept);
  EXPECT_LE(log.haptics.size(), 2 * AudioLog::kKept);
  EXPECT_EQ(log.plays.capacity(), capacityAtBound) << "the list stopped growing";
  // Oldest first, the latest last, none missing in between.
  EXPECT_EQ(log.plays.back().frame, static_cast<uint64_t>(plays - 1));
  for (size_t i = 1; i < log.plays.size(); ++i) ASSERT_EQ(log.plays[i].frame, log.plays[i - 1].frame + 1);

  audio.log().clear();
  EXPECT_EQ(audio.log().playsOf("hit"), 0);
  EXPECT_EQ(audio.log().hapticsOf(HapticKind::Tick), 0);
  EXPECT_TRUE(audio.log().plays.empty());
}

}  // namespace
