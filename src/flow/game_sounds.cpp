#include "flow/game_sounds.h"

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

namespace velmora {

using platform::NoteFrequency;
using platform::SynthEnvelope;
using platform::SynthNote;
using platform::Waveform;

namespace {

// Four bars of A minor, F, C, G at 96 beats a minute: a soft pad, a plucked arpeggio and a
// round bass. Every note releases before the bar line of the loop, so the loop is seamless.
platform::AudioClipPtr makeMusic() {
  constexpr float beat = 60.0f / 96.0f;
  constexpr float bar = 4 * beat;
  const int roots[4] = {57, 53, 48, 55};             // A3 F3 C3 G3
  const int chords[4][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};
  const int arpeggio[8] = {0, 1, 2, 1, 0, 2, 1, 2};
  std::vector<SynthNote> notes;
  for (int b = 0; b < 4; ++b) {
    const float at = static_cast<float>(b) * bar;
    for (int k = 0; k < 3; ++k)
      notes.push_back({.start = at, .length = bar - 0.45f, .frequency = NoteFrequency(roots[b] + chords[b][k]),
                       .gain = 0.10f, .wave = Waveform::Triangle,
                       .envelope = {.attack = 0.35f, .decay = 0.4f, .sustain = 0.7f, .release = 0.4f},
                       .vibratoHz = 4.5f, .vibratoDepth = 0.003f});
    for (int s = 0; s < 8; ++s) {
      const int tone = roots[b] + 12 + chords[b][arpeggio[s]] + (s == 7 ? 12 : 0);
      notes.push_back({.start = at + static_cast<float>(s) * beat * 0.5f, .length = 0.08f,
                       .frequency = NoteFrequency(tone), .gain = 0.16f, .wave = Waveform::Sine,
                       .envelope = {.attack = 0.004f, .decay = 0.12f, .sustain = 0.25f, .release = 0.18f}});
    }
    for (int s = 0; s < 2; ++s)
      notes.push_back({.start = at + static_cast<float>(s) * 2 * beat, .length = 1.5f * beat,
                       .frequency = NoteFrequency(roots[b] - 12), .gain = 0.22f, .wave = Waveform::Sine,
                       .envelope = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.5f, .release = 0.2f}});
  }
  return platform::Synthesize(std::string(clips::music), notes, 4 * bar, 22050, 0.7f);
}

SynthNote blip(float start, int midi, float length, float gain, Waveform wave = Waveform::Sine) {
  return {.start = start, .length = length, .frequency = NoteFrequency(midi), .gain = gain, .wave = wave,
          .envelope = {.attack = 0.003f, .decay = 0.04f, .sustain = 0.5f, .release = 0.06f}};
}

platform::AudioClipPtr make(std::string_view name, std::vector<SynthNote> notes, float seconds) {
  return platform::Synthesize(std::string(name), notes, seconds);
}

}  // namespace

void RegisterGameSounds() {
  using platform::AudioClips;
  auto addIfMissing = [](std::string_view name, auto maker) {
    if (!AudioClips::find(name)) AudioClips::add(maker());
  };
  addIfMissing(clips::music, makeMusic);
  addIfMissing(clips::ui, [] { return make(clips::ui, {blip(0, 84, 0.03f, 0.6f)}, 0.12f); });
  addIfMissing(clips::uiDeny, [] {
    return make(clips::uiDeny, {blip(0, 52, 0.07f, 0.5f, Waveform::Square), blip(0.1f, 47, 0.12f, 0.5f, Waveform::Square)},
                0.32f);
  });
  addIfMissing(clips::endScreen, [] {
    return make(clips::endScreen, {blip(0, 72, 0.12f, 0.5f), blip(0.14f, 67, 0.12f, 0.5f), blip(0.28f, 64, 0.12f, 0.5f),
                                   blip(0.42f, 60, 0.4f, 0.55f, Waveform::Triangle)},
                1.0f);
  });
  addIfMissing(clips::death, [] {
    SynthNote crash{.start = 0, .length = 0.25f, .frequency = 200, .gain = 0.6f, .wave = Waveform::Noise,
                    .envelope = {.attack = 0.002f, .decay = 0.2f, .sustain = 0.2f, .release = 0.3f}};
    SynthNote fall{.start = 0, .length = 0.4f, .frequency = 330, .endFrequency = 70, .gain = 0.5f,
                   .wave = Waveform::Saw, .envelope = {.attack = 0.005f, .decay = 0.3f, .sustain = 0.4f, .release = 0.2f}};
    return make(clips::death, {crash, fall}, 0.7f);
  });
  addIfMissing(clips::collectible, [] {
    return make(clips::collectible, {blip(0, 88, 0.04f, 0.45f), blip(0.06f, 95, 0.08f, 0.45f)}, 0.25f);
  });
  addIfMissing(clips::reward, [] {
    return make(clips::reward, {blip(0, 72, 0.07f, 0.4f), blip(0.08f, 76, 0.07f, 0.4f), blip(0.16f, 79, 0.07f, 0.4f),
                                blip(0.24f, 84, 0.25f, 0.45f, Waveform::Triangle)},
                0.65f);
  });
}

}  // namespace velmora
