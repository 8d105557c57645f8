#pragma once
// A small additive synthesiser for the game's own clips: notes with a waveform, a pitch glide,
// a filter that may sweep, and an attack-decay-sustain-release envelope, mixed into one mono
// buffer.
//
//   std::vector<SynthNote> notes = {{.start = 0, .length = 0.1f, .frequency = 880}};
//   AudioClipPtr clip = Synthesize("Click", notes, 0.15f);
//
// Deterministic: the noise waveform has its own fixed generator, so a clip is the same on
// every run (tests and recordings compare them).

#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };
enum class FilterMode { None, LowPass, BandPass, HighPass };

struct SynthEnvelope {
  float attack = 0.005f;  // seconds from silence to the peak
  float decay = 0.05f;    // seconds from the peak down to the sustain level
  float sustain = 0.6f;   // level (0..1) held until the note's length has passed
  float release = 0.05f;  // seconds from the sustain level to silence, after the length
};

struct SynthNote {
  float start = 0;          // seconds into the clip
  float length = 0.1f;      // seconds held before the release begins
  float frequency = 440;    // Hz at the start
  float endFrequency = 0;   // Hz reached at the end of the length; 0: no glide
  float gain = 0.5f;        // peak level before the clip's normalisation
  Waveform wave = Waveform::Sine;
  SynthEnvelope envelope;
  float vibratoHz = 0;      // pitch wobble rate; 0: none
  float vibratoDepth = 0;   // fraction of the frequency (0.01 = one per cent)
  FilterMode filter = FilterMode::None;
  float cutoff = 1000;      // Hz at the start
  float cutoffEnd = 0;      // Hz reached at the end of the length (a sweep); 0: no sweep
  float resonance = 0.7f;
};

// Mixes the notes into `seconds` of mono audio at sampleRate Hz. Sound past the end is cut
// (a looping clip should let its last notes release before it). The mix is scaled so its
// peak is `peak` (when louder than that); a short fade at both ends avoids clicks.
std::vector<float> SynthesizeSamples(const std::vector<SynthNote>& notes, float seconds, int sampleRate = 22050,
                                     float peak = 0.9f);
// The clip of those samples, made when they are first read (its length is known at once).
AudioClipPtr Synthesize(std::string name, const std::vector<SynthNote>& notes, float seconds,
                        int sampleRate = 22050, float peak = 0.9f);

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(int midiNote);

}  // namespace platform
