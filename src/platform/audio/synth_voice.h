#pragma once
// One playing note of a streamed instrument: up to two oscillators and noise, a pitch drop
// (drums), vibrato, a low-pass whose cutoff follows the envelope, a high-pass, and an
// exponential envelope. Renders a sample at a time into a stereo pair and a reverb send.
// Allocates nothing: a player keeps a fixed set of voices and restarts free ones.

#include <cstdint>

#include "platform/audio/filter.h"
#include "platform/audio/synth.h"

namespace platform {

struct VoicePatch {
  Waveform wave = Waveform::Sine;
  Waveform wave2 = Waveform::Sine;
  float level2 = 0;         // the second oscillator's level (0: none)
  float ratio2 = 1;         // its frequency over the note's (2 = an octave up)
  float detuneCents = 0;    // its detune, for a wider, slowly beating sound
  float noise = 0;          // white noise mixed in (drums, breath)
  SynthEnvelope envelope;   // seconds; decay and release fall exponentially
  float cutoff = 0;         // low-pass in Hz (0: open)
  float cutoffFromEnvelope = 0;  // Hz added at the envelope's peak, following it down
  float resonance = 0.7f;
  float highpass = 0;       // Hz (0: none)
  float pitchDrop = 0;      // semitones above the note at the start, falling away (kicks)
  float pitchDropTime = 0.04f;
  float vibratoHz = 0;
  float vibratoDepth = 0;   // fraction of the frequency
  float gain = 0.3f;
  float reverbSend = 0.2f;  // share sent to the room
};

class SynthVoice {
 public:
  // holdSeconds: how long the note is held before its release; pan -1 (left) .. 1 (right).
  void start(const VoicePatch& patch, float frequency, float velocity, float holdSeconds, float pan, int sampleRate,
             uint32_t seed);
  bool active() const { return stage_ != Stage::Off; }
  float level() const { return level_ * velocity_; }
  // Adds the next sample to the pair and to the send.
  void render(float& left, float& right, float& sendLeft, float& sendRight);

 private:
  enum class Stage : uint8_t { Off, Attack, Decay, Release };
  float oscillator(Waveform wave, float phase, float increment);
  void updateFilters();

  const VoicePatch* patch_ = nullptr;
  Stage stage_ = Stage::Off;
  int rate_ = 44100;
  float frequency_ = 440, velocity_ = 1;
  float phase1_ = 0, phase2_ = 0, vibratoPhase_ = 0;
  float level_ = 0, attackStep_ = 1, decayCoefficient_ = 0, releaseCoefficient_ = 0;
  uint32_t heldSamples_ = 0, age_ = 0;
  float panLeft_ = 0.7f, panRight_ = 0.7f;
  float dropCoefficient_ = 0, drop_ = 0;
  uint32_t noise_ = 1;
  Filter lowpass_, highpass_;
};

}  // namespace platform
