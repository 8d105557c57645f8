/*
 * Plays one note, a sample per call. start() turns the patch's times into per-sample steps and
 * factors; render() then advances the envelope, bends the pitch, sums the oscillators and noise,
 * filters, and adds the panned result to the caller's totals. The envelope level ties these
 * together: it scales the output, can move the low-pass cutoff, and decides when the voice goes
 * off. The patch is kept by address, so it must outlive the note.
 */
#include "platform/audio/synth_voice.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kSilent = 1e-4f;  // -80 dB: the note has ended
constexpr uint32_t kFilterEvery = 16;

// Smooths the jump of a saw or square at its wrap so it does not alias (poly-BLEP).
float blep(float t, float dt) {
  // Just after the wrap the result runs from -1 to 0, just before it from 0 to 1. A saw at phase 0
  // gives -1 - (-1) = 0 and near phase 1 gives 1 - 1 = 0, so both sides meet.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// The per-sample factor that brings a level down to 1/150 of itself in `seconds`.
float fall(float seconds, int rate) { return std::exp(-5.0f / std::max(seconds * static_cast<float>(rate), 1.0f)); }
}  // namespace

void SynthVoice::start(const VoicePatch& patch, float frequency, float velocity, float holdSeconds, float pan,
                       int sampleRate, uint32_t seed) {
  patch_ = &patch;
  rate_ = std::max(sampleRate, 1000);
  frequency_ = frequency;
  velocity_ = velocity;
  phase1_ = phase2_ = vibratoPhase_ = 0;
  level_ = 0;
  const auto rate = static_cast<float>(rate_);
  // At least one sample, so an attack of 0 gives a step of 1 and peaks on the first render.
  attackStep_ = 1.0f / std::max(patch.envelope.attack * rate, 1.0f);
  decayCoefficient_ = fall(patch.envelope.decay, rate_);
  releaseCoefficient_ = fall(patch.envelope.release, rate_);
  heldSamples_ = static_cast<uint32_t>(std::max(holdSeconds, 0.0f) * rate);
  age_ = 0;
  // Pan maps to 0..90 degrees, so the squares of the two gains sum to 1; the centre gives about
  // 0.707 each.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  panLeft_ = std::cos(angle);
  panRight_ = std::sin(angle);
  drop_ = patch.pitchDrop;
  dropCoefficient_ = fall(patch.pitchDropTime, rate_);
  noise_ = seed * 2654435761u + 0x9E3779B9u;
  lowpass_.reset();
  highpass_.reset();
  updateFilters();
  stage_ = Stage::Attack;
}

float SynthVoice::oscillator(Waveform wave, float phase, float increment) {
  switch (wave) {
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Waveform::Saw: return 2.0f * phase - 1.0f - blep(phase, increment);
    case Waveform::Square: {
      float v = phase < 0.5f ? 1.0f : -1.0f;
      v += blep(phase, increment);
      // The square also falls at phase 0.5; shifting by half a cycle puts that edge at blep's
      // wrap.
      float shifted = phase + 0.5f;
      shifted -= std::floor(shifted);
      return v - blep(shifted, increment);
    }
    case Waveform::Noise:
      noise_ = noise_ * 1664525u + 1013904223u;
      // The top 24 bits, 0..16777215, divided by 8388608 and less 1, span -1 up to just under 1.
      return static_cast<float>(noise_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  return 0;
}

void SynthVoice::updateFilters() {
  const VoicePatch& p = *patch_;
  if (p.cutoff > 0) lowpass_.set(p.cutoff + p.cutoffFromEnvelope * level_, p.resonance, rate_);
  if (p.highpass > 0) highpass_.set(p.highpass, 0.7f, rate_);
}

void SynthVoice::render(float& left, float& right, float& sendLeft, float& sendRight) {
  if (stage_ == Stage::Off) return;
  const VoicePatch& p = *patch_;
  switch (stage_) {
    case Stage::Attack:
      level_ += attackStep_;
      if (level_ >= 1.0f) level_ = 1.0f, stage_ = Stage::Decay;
      break;
    case Stage::Decay:
      level_ = p.envelope.sustain + (level_ - p.envelope.sustain) * decayCoefficient_;
      break;
    case Stage::Release:
      level_ *= releaseCoefficient_;
      if (level_ < kSilent) {
        stage_ = Stage::Off;
        return;
      }
      break;
    case Stage::Off: break;
  }
  // Checked in Attack too, so a short note releases from whatever level it has reached.
  if (stage_ != Stage::Release && age_ >= heldSamples_) stage_ = Stage::Release;
  if (stage_ == Stage::Decay && p.envelope.sustain <= 0 && level_ < kSilent) {
    stage_ = Stage::Off;
    return;
  }
  ++age_;
  float f = frequency_;
  if (drop_ > 0.001f) {
    f *= std::exp2(drop_ / 12.0f);
    drop_ *= dropCoefficient_;
  }
  if (p.vibratoHz > 0) {
    f *= 1.0f + p.vibratoDepth * std::sin(kTwoPi * vibratoPhase_);
    vibratoPhase_ += p.vibratoHz / static_cast<float>(rate_);
    vibratoPhase_ -= std::floor(vibratoPhase_);
  }
  const float increment = std::min(f / static_cast<float>(rate_), 0.49f);
  float v = oscillator(p.wave, phase1_, increment);
  phase1_ += increment;
  phase1_ -= std::floor(phase1_);
  if (p.level2 > 0) {
    // Built on the bent increment, so the second oscillator follows the pitch drop and vibrato;
    // 0.49 keeps it below half the sample rate.
    const float increment2 = std::min(increment * p.ratio2 * std::exp2(p.detuneCents / 1200.0f), 0.49f);
    v += p.level2 * oscillator(p.wave2, phase2_, increment2);
    phase2_ += increment2;
    phase2_ -= std::floor(phase2_);
  }
  if (p.noise > 0) v += p.noise * oscillator(Waveform::Noise, 0, 0);
  if (age_ % kFilterEvery == 0 && p.cutoffFromEnvelope > 0) updateFilters();
  if (p.cutoff > 0) v = lowpass_.lowpass(v);
  if (p.highpass > 0) v = highpass_.highpass(v);
  v *= level_ * velocity_ * p.gain;
  const float l = v * panLeft_, r = v * panRight_;
  left += l;
  right += r;
  sendLeft += l * p.reverbSend;
  sendRight += r * p.reverbSend;
}

}  // namespace platform
