// The game's track: its loudness and ceiling in every arrangement, a loop with no seam, no
// repetition inside its ninety-odd seconds, changes that wait for the bar line, the duck, and
// the arrangements related but different.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "flow/music_player.h"
#include "platform/audio/loudness.h"
#include "sound_measures.h"

namespace velmora::test {
namespace {

constexpr double kTargetLufs = -16;
constexpr double kTruePeakCeiling = -1;  // dBTP

std::unique_ptr<MusicPlayer> Arranged(int rate, int arrangement) {
  auto p = std::make_unique<MusicPlayer>(rate);
  p->setRun(arrangement != MusicScore::kMenu);
  p->setIntensity(arrangement - 1);
  return p;
}

const char* NameOf(int arrangement) {
  static const char* const names[] = {"menu", "run 0", "run 1", "run 2", "run 3"};
  return names[arrangement];
}

// A whole loop and a little more of each arrangement: the loudness over the loop, nothing
// near full scale, and a loop point no rougher than the track itself.
TEST(Music, EachArrangementIsAtTheGamesLoudnessUnderTheCeilingAndLoopsWithoutASeam) {
  constexpr int kRate = 22050;
  const auto loop = static_cast<size_t>(MusicScore(kRate).barStart(MusicScore::kBars));
  for (int a = 0; a < MusicScore::kArrangements; ++a) {
    SCOPED_TRACE(NameOf(a));
    auto p = Arranged(kRate, a);
    const std::vector<float> s = Render(*p, static_cast<double>(loop) / kRate + 0.5);
    const platform::LoudnessReport r = platform::MeasureLoudness(s.data(), loop, kRate);
    EXPECT_NEAR(r.integrated, kTargetLufs, 1.0);
    EXPECT_LT(r.truePeak, kTruePeakCeiling);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.89f) << "no sample at (or near) full scale";
    for (int channel = 0; channel < 2; ++channel) {
      const float own = std::max(LargestStep(s, 1, loop - 1, channel), LargestStep(s, loop + 1, s.size() / 2, channel));
      const float seam = LargestStep(s, loop - 1, loop + 1, channel);
      EXPECT_LE(seam, own) << "channel " << channel << ": the step across the loop point";
    }
    EXPECT_EQ(p->bar(), 0) << "the top of the loop again";
  }
}

// Two loops of the track, low-passed to 1 kHz: the track is most like itself only a whole
// loop later; the same measure finds the period of a track that repeats every ten seconds.
TEST(Music, TheTrackDoesNotRepeatWithinNinetySeconds) {
  constexpr int kRate = 8000;
  constexpr size_t kEvery = 4;
  constexpr double rate = static_cast<double>(kRate) / kEvery;
  for (int a : {MusicScore::kMenu, MusicScore::kArrangements - 1}) {
    SCOPED_TRACE(NameOf(a));
    auto p = Arranged(kRate, a);
    const std::vector<double> x = MonoDecimated(Render(*p, 2 * MusicPlayer::LoopSeconds()), kEvery);
    // A beat repeats (the drums) and the themes come back varied: alike in part, never whole.
    const Repeat within = StrongestRepeat(x, rate, 1.0, 90.0);
    EXPECT_LT(within.correlation, 0.7) << "most alike " << within.lagSeconds << " s later";
    const Repeat loop = StrongestRepeat(x, rate, 90.0, MusicPlayer::LoopSeconds() + 1);
    EXPECT_NEAR(loop.lagSeconds, MusicPlayer::LoopSeconds(), 0.01);
    EXPECT_GT(loop.correlation, 0.85) << "the measure sees the loop itself (the second time with the first's tails)";
    EXPECT_GT(loop.correlation - within.correlation, 0.25);

    std::vector<double> tiled;
    const auto ten = static_cast<size_t>(10 * rate);
    while (tiled.size() < x.size()) tiled.insert(tiled.end(), x.begin() + static_cast<long>(ten), x.begin() + static_cast<long>(2 * ten));
    const Repeat short_ = StrongestRepeat(tiled, rate, 1.0, 90.0);
    EXPECT_GT(short_.correlation, 0.99);
    EXPECT_NEAR(std::fmod(short_.lagSeconds + 0.01, 10.0), 0.01, 0.02) << "a ten-second loop is found";
  }
}

// A change asked for in the middle of a bar leaves the rest of that bar exactly as it was.
TEST(Music, ChangesWaitForTheNextBarLine) {
  constexpr int kRate = 8000;
  struct Case {
    const char* what;
    int from;
    int to;
  };
  const Case cases[] = {{"menu to the run", MusicScore::kMenu, 1}, {"run 0 to run 3", 1, 4}, {"run 3 to the menu", 4, MusicScore::kMenu}};
  const MusicScore score(kRate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto kept = Arranged(kRate, c.from), changed = Arranged(kRate, c.from);
    // Half way into bar 5 (theme A), where every arrangement plays a full bar.
    const size_t asked = static_cast<size_t>(score.barStart(5) + (score.barStart(6) - score.barStart(5)) / 2);
    RenderFrames(*kept, asked);
    RenderFrames(*changed, asked);
    changed->setRun(c.to != MusicScore::kMenu);
    changed->setIntensity(c.to - 1);
    const std::vector<float> a = RenderFrames(*kept, asked), b = RenderFrames(*changed, asked);
    const size_t barLine = 2 * (static_cast<size_t>(score.barStart(6)) - asked);
    ASSERT_LT(barLine, a.size());
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<long>(barLine), b.begin())) << "the old bar plays out";
    EXPECT_FALSE(std::equal(a.begin() + static_cast<long>(barLine), a.end(), b.begin() + static_cast<long>(barLine)))
        << "the new arrangement from the bar line";
    EXPECT_EQ(changed->arrangement(), c.to);
  }
}

double Rms(const std::vector<float>& s, double from, double to, int rate) {
  double sum = 0;
  const auto a = static_cast<size_t>(from * rate), b = static_cast<size_t>(to * rate);
  for (size_t i = 2 * a; i < 2 * b; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(2 * (b - a)));
}

TEST(Music, ADuckDipsTheMusicAtOnceAndItComesBack) {
  constexpr int kRate = 8000;
  auto plain = Arranged(kRate, 3), ducked = Arranged(kRate, 3);
  Render(*plain, 12);
  Render(*ducked, 12);
  ducked->duck(9, 0.6f);
  const std::vector<float> a = Render(*plain, 2.5), b = Render(*ducked, 2.5);
  const double under = 20 * std::log10(Rms(b, 0.05, 0.6, kRate) / Rms(a, 0.05, 0.6, kRate));
  EXPECT_NEAR(under, -9, 1.0) << "down within 50 ms and held";
  const double after = 20 * std::log10(Rms(b, 1.3, 2.5, kRate) / Rms(a, 1.3, 2.5, kRate));
  EXPECT_NEAR(after, 0, 0.2) << "back after its hold and fade";
  const double first = 20 * std::log10(Rms(b, 0, 0.004, kRate) / Rms(a, 0, 0.004, kRate));
  EXPECT_GT(first, -2) << "a fade, not a cut";
}

// The menu and the run share the tune and the chords; the run's levels add to each other.
TEST(Music, TheArrangementsShareTheTuneAndTheRunsLevelsBuildUp) {
  const MusicScore score(8000);
  auto tune = [&](int arrangement, Instrument voice) {
    std::vector<std::pair<uint32_t, int>> notes;
    for (int b = 4; b < MusicScore::kBars; ++b)
      for (const ScoreNote& n : score.bar(arrangement, b))
        if (n.instrument == voice) notes.push_back({static_cast<uint32_t>(b) * 1000000u + n.offset, n.midi});
    return notes;
  };
  const auto menuTune = tune(MusicScore::kMenu, Instrument::Bell), runTune = tune(1, Instrument::Lead);
  EXPECT_GT(menuTune.size(), 100u);
  EXPECT_EQ(menuTune, runTune) << "the menu's bell plays the run's lead line";
  size_t last = 0;
  std::set<Instrument> lastVoices;
  for (int a = 1; a < MusicScore::kArrangements; ++a) {
    SCOPED_TRACE(NameOf(a));
    size_t count = 0;
    std::set<Instrument> voices;
    for (int b = 0; b < MusicScore::kBars; ++b)
      for (const ScoreNote& n : score.bar(a, b)) ++count, voices.insert(n.instrument);
    EXPECT_GT(count, last) << "more notes at each level";
    EXPECT_TRUE(std::includes(voices.begin(), voices.end(), lastVoices.begin(), lastVoices.end())) << "and no voice dropped";
    last = count;
    lastVoices = voices;
  }
  std::set<Instrument> menuVoices;
  for (int b = 0; b < MusicScore::kBars; ++b)
    for (const ScoreNote& n : score.bar(MusicScore::kMenu, b)) menuVoices.insert(n.instrument);
  EXPECT_FALSE(menuVoices.count(Instrument::Lead) || menuVoices.count(Instrument::Snare)) << "the menu is the gentler one";
  for (Instrument i : {Instrument::Pad, Instrument::SoftBass, Instrument::Arp, Instrument::Bell, Instrument::Kick})
    EXPECT_TRUE(menuVoices.count(i)) << static_cast<int>(i);
}

TEST(Music, TheSameStartPlaysTheSameSamples) {
  auto a = Arranged(8000, 2), b = Arranged(8000, 2);
  EXPECT_EQ(Render(*a, 3), Render(*b, 3));
}

}  // namespace
}  // namespace velmora::test
