/*
 * Renders the score one sample at a time: bar lines choose the arrangement, due notes take voices,
 * and the mix gets reverb, level and duck before the soft ceiling. The setters only leave requests
 * in atomics; startBar and duckGain pick them up from inside render. prepare resets the playback
 * state, and the constructor calls it so that a score exists before the first render.
 */
#include "flow/music_player.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {
// The mix's ceiling: a soft knee from 0.55 that never passes 0.8 (-1.9 dBFS), so even the
// loudest moment keeps its true peak under -1 dBTP.
constexpr float kKnee = 0.55f, kCeiling = 0.8f;
// The curve leaves the knee with slope 1, so there is no corner to hear. An input of 0.8 gives
// 0.55 + 0.25 x tanh(1), about 0.74.
float soften(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float range = kCeiling - kKnee;
  return std::copysign(kKnee + range * std::tanh((a - kKnee) / range), x);
}
constexpr float kReverbLevel = 0.9f;
}  // namespace

MusicPlayer::MusicPlayer(int sampleRate) { prepare(sampleRate); }

double MusicPlayer::LoopSeconds() { return MusicScore::kBars * MusicScore::BarSeconds(); }

void MusicPlayer::setIntensity(int level) {
  // Clamped because startBar adds 1 to it to choose a run arrangement.
  wantLevel_.store(std::clamp(level, 0, MusicScore::kRunLevels - 1), std::memory_order_relaxed);
}

void MusicPlayer::duck(float decibels, float seconds) {
  // The sign is ignored: 6 and -6 both give about 0.5.
  duckDepth_.store(std::pow(10.0f, -std::fabs(decibels) / 20.0f), std::memory_order_relaxed);
  duckSeconds_.store(std::max(seconds, 0.0f), std::memory_order_relaxed);
  // Raised last, with release order, so that a render that sees the new serial also sees its depth
  // and length.
  duckSerial_.fetch_add(1, std::memory_order_release);
}

void MusicPlayer::prepare(int sampleRate) {
  if (!score_ || score_->sampleRate() != sampleRate) score_ = std::make_unique<MusicScore>(sampleRate);
  reverb_.prepare(score_->sampleRate(), {.roomSize = 0.72f, .damping = 0.5f, .width = 0.85f});
  for (auto& v : voices_) v = {};
  position_ = 0;
  // With the bar at -1, a next bar line at 0 makes the first rendered sample start bar 0.
  nextBarAt_ = 0;
  barAt_ = 0;
  notes_ = nullptr;
  nextNote_ = 0;
  noteSeed_ = 0;
  bar_.store(-1, std::memory_order_relaxed);
  duck_ = duckTarget_ = 1;
  duckHold_ = 0;
  // Ducks asked for before this point count as handled.
  duckSeen_ = duckSerial_.load(std::memory_order_acquire);
  gain_ = targetGain_ = MusicScore::Gain(wantRun_.load() ? 1 + wantLevel_.load() : MusicScore::kMenu);
  gainStep_ = 0;
}

void MusicPlayer::startBar() {
  const int next = (bar_.load(std::memory_order_relaxed) + 1) % MusicScore::kBars;
  // Sounding voices are not touched, so their tails cross the loop point.
  if (next == 0) position_ = 0;  // the top of the loop again
  const int arrangement = wantRun_.load(std::memory_order_relaxed) ? 1 + wantLevel_.load(std::memory_order_relaxed)
                                                                    : MusicScore::kMenu;
  arrangement_.store(arrangement, std::memory_order_relaxed);
  bar_.store(next, std::memory_order_relaxed);
  barAt_ = score_->barStart(next);
  nextBarAt_ = score_->barStart(next + 1);
  notes_ = &score_->bar(arrangement, next);
  nextNote_ = 0;
  // A new level eases in over a tenth of a second rather than stepping.
  targetGain_ = MusicScore::Gain(arrangement);
  gainStep_ = (targetGain_ - gain_) / (0.1f * static_cast<float>(score_->sampleRate()));
}

void MusicPlayer::startNote(const ScoreNote& n) {
  platform::SynthVoice* free = nullptr;
  for (auto& v : voices_)
    if (!v.active()) {
      free = &v;
      break;
    }
  if (!free) {  // all busy: the quietest gives way
    free = &voices_[0];
    for (auto& v : voices_)
      if (v.level() < free->level()) free = &v;
  }
  const float frequency = platform::NoteFrequency(n.midi);
  // The growing seed gives successive notes different values.
  free->start(MusicScore::Patch(n.instrument), frequency, n.velocity,
              static_cast<float>(n.beats * MusicScore::BeatSeconds()), n.pan, score_->sampleRate(), ++noteSeed_);
}

// Advances the duck by one sample, so it must run exactly once per frame.
float MusicPlayer::duckGain() {
  const uint32_t serial = duckSerial_.load(std::memory_order_acquire);
  const float rate = static_cast<float>(score_->sampleRate());
  if (serial != duckSeen_) {
    duckSeen_ = serial;
    duckTarget_ = duckDepth_.load(std::memory_order_relaxed);
    duckHold_ = static_cast<uint64_t>(duckSeconds_.load(std::memory_order_relaxed) * rate);
  }
  if (duckHold_ > 0) {
    if (--duckHold_ == 0) duckTarget_ = 1;
  }
  // Down in ~30 ms, back up in ~500 ms.
  const float speed = duckTarget_ < duck_ ? 1.0f / (0.03f * rate) : 1.0f / (0.5f * rate);
  // The speeds are for the full range: a duck to 0.5 gets there in about 15 ms and returns in
  // about 250 ms.
  if (duck_ < duckTarget_) duck_ = std::min(duckTarget_, duck_ + speed);
  else if (duck_ > duckTarget_) duck_ = std::max(duckTarget_, duck_ - speed);
  return duck_;
}

void MusicPlayer::render(float* out, size_t frames) {
  if (!score_) {
    std::fill(out, out + 2 * frames, 0.0f);
    return;
  }
  for (size_t i = 0; i < frames; ++i) {
    // Checked before the notes, so a note at offset 0 starts on the bar line itself.
    if (position_ >= nextBarAt_) startBar();
    // A loop, because the notes of a chord share an offset; it relies on the bar's notes being
    // sorted by offset.
    while (notes_ && nextNote_ < notes_->size() && barAt_ + (*notes_)[nextNote_].offset <= position_)
      startNote((*notes_)[nextNote_++]);
    float l = 0, r = 0, sendL = 0, sendR = 0;
    for (auto& v : voices_)
      if (v.active()) v.render(l, r, sendL, sendR);
    float wetL, wetR;
    // Runs even when no voice is active, so that the room can ring out.
    reverb_.process(sendL, sendR, wetL, wetR);
    l += kReverbLevel * wetL;
    r += kReverbLevel * wetR;
    if (gain_ != targetGain_) {
      gain_ += gainStep_;
      // Rounding can carry the ramp past its target, so it is pinned there.
      if ((gainStep_ > 0 && gain_ > targetGain_) || (gainStep_ < 0 && gain_ < targetGain_) || gainStep_ == 0) gain_ = targetGain_;
    }
    const float g = gain_ * duckGain();
    out[2 * i] = soften(l * g);
    out[2 * i + 1] = soften(r * g);
    ++position_;
  }
}

}  // namespace velmora
