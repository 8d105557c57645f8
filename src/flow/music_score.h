#pragma once
// The game's music as notes: forty bars in A minor at 104 beats a minute (92 s before it
// repeats), in six sections, written out for the menu's arrangement and for four rising
// intensities of the run's. Made once; read by MusicPlayer, which plays it a bar at a time.
//
//   bars   section   chords
//    1-4   intro     Am F Dm E
//    5-12  theme A   Am F C G | Am F G E
//   13-20  theme B   F G Em Am | Dm G C E
//   21-28  bridge    Dm Bb F C | Dm Bb G E
//   29-36  theme A'  Am F C G | Am F G Am
//   37-40  turn      F G Dm E   (back to the intro)

#include <cstdint>
#include <vector>

#include "platform/audio/synth_voice.h"

namespace velmora {

enum class Instrument : uint8_t { Pad, Bass, SoftBass, Arp, Lead, Bell, Kick, Snare, Hat, OpenHat, Shaker, Crash, Count };

struct ScoreNote {
  uint32_t offset = 0;  // samples after the bar line (at MusicScore's rate)
  float beats = 1;      // held length in beats
  int midi = 69;
  Instrument instrument = Instrument::Pad;
  float velocity = 1;
  float pan = 0;        // -1 left .. 1 right
};

class MusicScore {
 public:
  static constexpr int kBars = 40;
  static constexpr double kTempo = 104;      // beats a minute
  static constexpr int kMenu = 0;            // arrangement index of the menu
  static constexpr int kRunLevels = 4;       // the run's intensities: arrangements 1..4
  static constexpr int kArrangements = 1 + kRunLevels;

  explicit MusicScore(int sampleRate);

  int sampleRate() const { return rate_; }
  static double BeatSeconds() { return 60.0 / kTempo; }
  static double BarSeconds() { return 4 * BeatSeconds(); }
  // Where bar n (0..kBars) begins, in samples from the top; kBars: the length of the loop.
  uint64_t barStart(int bar) const;
  // The bar's notes in the arrangement, in order of their offsets.
  const std::vector<ScoreNote>& bar(int arrangement, int bar) const;
  // The arrangement's level before the loudness normalisation (see music_player.cpp).
  static float Gain(int arrangement);
  static const platform::VoicePatch& Patch(Instrument instrument);
  static const char* SectionOf(int bar);

 private:
  void compose();
  int rate_;
  std::vector<std::vector<ScoreNote>> bars_;  // [arrangement * kBars + bar]
};

}  // namespace velmora
