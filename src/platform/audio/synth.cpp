#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/filter.h"

namespace platform {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float envelopeAt(const SynthEnvelope& e, float t, float length) {
  if (t < 0) return 0;
  float level;
  if (t < e.attack) level = e.attack > 0 ? t / e.attack : 1.0f;
  else if (t < e.attack + e.decay) level = 1.0f - (1.0f - e.sustain) * ((t - e.attack) / std::max(e.decay, 1e-6f));
  else level = e.sustain;
  if (t > length) {
    // The release starts from wherever the envelope stood when the note was let go.
    float held = envelopeAt(e, std::min(length, t), length + 1.0f);
    float r = e.release > 0 ? (t - length) / e.release : 1.0f;
    level = r >= 1.0f ? 0.0f : held * (1.0f - r);
  }
  return level;
}

float waveAt(Waveform w, float phase, uint32_t& noise) {
  switch (w) {
    case Waveform::Sine: return std::sin(kTwoPi * phase);
    case Waveform::Triangle: return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Waveform::Square: return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Saw: return 2.0f * phase - 1.0f;
    case Waveform::Noise:
      noise = noise * 1664525u + 1013904223u;
      return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
  return 0;
}

}  // namespace

float NoteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

std::vector<float> SynthesizeSamples(const std::vector<SynthNote>& notes, float seconds, int sampleRate, float peak) {
  if (sampleRate <= 0 || seconds <= 0) return {};
  const auto total = static_cast<size_t>(std::ceil(seconds * static_cast<float>(sampleRate)));
  std::vector<float> out(total, 0.0f);
  const float dt = 1.0f / static_cast<float>(sampleRate);
  uint32_t noise = 0x2545F491u;
  for (const SynthNote& n : notes) {
    const float span = n.length + n.envelope.release;
    const auto first = static_cast<size_t>(std::max(0.0f, n.start) * static_cast<float>(sampleRate));
    const size_t last = std::min(total, first + static_cast<size_t>(span * static_cast<float>(sampleRate)) + 1);
    float phase = 0;
    Filter filter;
    for (size_t i = first; i < last; ++i) {
      const float t = static_cast<float>(i - first) * dt;
      if (n.filter != FilterMode::None && (i - first) % 32 == 0) {
        float fc = std::max(n.cutoff, 10.0f);
        if (n.cutoffEnd > 0 && n.length > 0) fc *= std::pow(n.cutoffEnd / fc, std::min(t / n.length, 1.0f));
        filter.set(fc, n.resonance, sampleRate);
      }
      float f = n.frequency;
      if (n.endFrequency > 0 && n.length > 0) f += (n.endFrequency - n.frequency) * std::min(t / n.length, 1.0f);
      if (n.vibratoHz > 0) f *= 1.0f + n.vibratoDepth * std::sin(kTwoPi * n.vibratoHz * t);
      float v = waveAt(n.wave, phase, noise);
      switch (n.filter) {
        case FilterMode::None: break;
        case FilterMode::LowPass: v = filter.lowpass(v); break;
        case FilterMode::BandPass: v = filter.bandpass(v); break;
        case FilterMode::HighPass: v = filter.highpass(v); break;
      }
      out[i] += n.gain * envelopeAt(n.envelope, t, n.length) * v;
      phase += f * dt;
      phase -= std::floor(phase);
    }
  }
  float loudest = 0;
  for (float s : out) loudest = std::max(loudest, std::fabs(s));
  if (loudest > peak && loudest > 0) {
    const float k = peak / loudest;
    for (float& s : out) s *= k;
  }
  const size_t fade = std::min(total / 2, static_cast<size_t>(sampleRate / 500 + 1));
  for (size_t i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(fade);
    out[i] *= k;
    out[total - 1 - i] *= k;
  }
  return out;
}

AudioClipPtr Synthesize(std::string name, const std::vector<SynthNote>& notes, float seconds, int sampleRate,
                        float peak) {
  // The same count SynthesizeSamples makes; the samples themselves wait for their first reader.
  const size_t total = sampleRate > 0 && seconds > 0
                           ? static_cast<size_t>(std::ceil(seconds * static_cast<float>(sampleRate)))
                           : 0;
  return AudioClip::deferred(std::move(name), total, sampleRate,
                             [notes, seconds, sampleRate, peak] { return SynthesizeSamples(notes, seconds, sampleRate, peak); });
}

}  // namespace platform
