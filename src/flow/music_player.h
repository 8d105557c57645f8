#pragma once
// Plays MusicScore as a stream: notes start on their sample, tails and the room ring on across
// bar lines and across the loop, so the track repeats without a seam. What the game asks for
// (the run's arrangement, its intensity) takes effect at the next bar line; a duck (under the
// crash, an unlock) at once, with a short fade each way.
//
// The setters are safe from the main thread while the audio thread renders.

#include <array>
#include <atomic>
#include <memory>

#include "flow/music_score.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/reverb.h"
#include "platform/audio/synth_voice.h"

namespace velmora {

class MusicPlayer final : public platform::AudioStream {
 public:
  explicit MusicPlayer(int sampleRate = 44100);

  // The loop's length: forty bars.
  static double LoopSeconds();

  void prepare(int sampleRate) override;
  void render(float* stereo, size_t frames) override;

  // The run's arrangement (true) or the menu's; intensity 0..3 for the run. From the next bar.
  void setRun(bool run) { wantRun_.store(run, std::memory_order_relaxed); }
  void setIntensity(int level);
  // The music drops by `decibels` within 30 ms, stays down for `seconds`, and comes back over
  // half a second.
  void duck(float decibels, float seconds);

  // What was asked for last (it plays from the next bar line).
  bool wantsRun() const { return wantRun_.load(std::memory_order_relaxed); }
  int wantedIntensity() const { return wantLevel_.load(std::memory_order_relaxed); }
  uint32_t ducks() const { return duckSerial_.load(std::memory_order_relaxed); }  // asked for so far

  // What plays now (tests, the render tool).
  int arrangement() const { return arrangement_.load(std::memory_order_relaxed); }
  int bar() const { return bar_.load(std::memory_order_relaxed); }
  uint64_t position() const { return position_; }  // samples since the top of the loop
  int sampleRate() const { return score_ ? score_->sampleRate() : 0; }

 private:
  void startBar();
  void startNote(const ScoreNote& note);
  float duckGain();

  std::unique_ptr<MusicScore> score_;
  std::array<platform::SynthVoice, 96> voices_;
  platform::Reverb reverb_;
  uint64_t position_ = 0, barAt_ = 0, nextBarAt_ = 0;
  size_t nextNote_ = 0;
  uint32_t noteSeed_ = 0;
  const std::vector<ScoreNote>* notes_ = nullptr;
  float gain_ = 1, gainStep_ = 0, targetGain_ = 1;
  std::atomic<int> arrangement_{MusicScore::kMenu}, bar_{0};
  std::atomic<bool> wantRun_{false};
  std::atomic<int> wantLevel_{0};
  // A duck: asked for by serial number so that a request during a render is never lost.
  std::atomic<uint32_t> duckSerial_{0};
  std::atomic<float> duckDepth_{1}, duckSeconds_{0};
  uint32_t duckSeen_ = 0;
  float duck_ = 1, duckTarget_ = 1;
  uint64_t duckHold_ = 0;
};

}  // namespace velmora
