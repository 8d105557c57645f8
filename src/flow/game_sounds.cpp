#include "flow/game_sounds.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "flow/music_player.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/loudness.h"
#include "platform/audio/synth.h"

namespace velmora {

using platform::FilterMode;
using platform::NoteFrequency;
using platform::SynthEnvelope;
using platform::SynthNote;
using platform::Waveform;

namespace {

constexpr int kRate = 44100;

// Brings the samples to `loudness` (their loudest 400 ms, heard on both sides as the mixer
// plays a mono clip), then lowers them if the peak would pass kEffectPeak.
void normalise(std::vector<float>& mono, double loudness) {
  std::vector<float> stereo(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
  const platform::LoudnessReport r = platform::MeasureLoudness(stereo, kRate);
  if (r.momentaryMax <= -69) return;
  float k = static_cast<float>(std::pow(10.0, (loudness - r.momentaryMax) / 20.0));
  const float peak = platform::TruePeak(mono.data(), mono.size()) * k;
  if (peak > kEffectPeak) k *= kEffectPeak / peak;
  for (float& s : mono) s *= k;
}

platform::AudioClipPtr effect(std::string_view name, std::vector<SynthNote> notes, float seconds,
                              double loudness = kEffectLoudness) {
  const auto frames = static_cast<size_t>(std::ceil(seconds * static_cast<float>(kRate)));
  return platform::AudioClip::deferred(std::string(name), frames, kRate, [notes = std::move(notes), seconds, loudness] {
    std::vector<float> samples = platform::SynthesizeSamples(notes, seconds, kRate, 100.0f);
    normalise(samples, loudness);
    return samples;
  });
}

SynthEnvelope pluck(float decay, float release = 0.08f) {
  return {.attack = 0.002f, .decay = decay, .sustain = 0.0f, .release = release};
}

SynthNote tone(float start, int midi, float length, Waveform wave, SynthEnvelope env, float gain = 0.5f) {
  return {.start = start, .length = length, .frequency = NoteFrequency(midi), .gain = gain, .wave = wave, .envelope = env};
}

SynthNote filtered(SynthNote n, FilterMode mode, float cutoff, float cutoffEnd = 0, float resonance = 0.7f) {
  n.filter = mode;
  n.cutoff = cutoff;
  n.cutoffEnd = cutoffEnd;
  n.resonance = resonance;
  return n;
}

SynthNote noise(float start, float length, FilterMode mode, float cutoff, float cutoffEnd, SynthEnvelope env, float gain) {
  return filtered({.start = start, .length = length, .frequency = 100, .gain = gain, .wave = Waveform::Noise, .envelope = env},
                  mode, cutoff, cutoffEnd, 1.2f);
}

// A struck bell: the note and its inharmonic partials, which ring shorter.
void bell(std::vector<SynthNote>& out, float start, int midi, float gain, float decay) {
  const float f = NoteFrequency(midi);
  for (auto [ratio, share, shorter] : {std::tuple{1.0f, 1.0f, 1.0f}, {2.76f, 0.45f, 0.5f}, {5.4f, 0.2f, 0.3f}})
    out.push_back({.start = start, .length = 0.01f, .frequency = f * ratio, .gain = gain * share, .wave = Waveform::Sine,
                   .envelope = pluck(decay * shorter, decay * shorter * 0.5f)});
}

platform::AudioClipPtr makeMusic() {
  return platform::AudioClip::streamed(std::string(clips::music), MusicPlayer::LoopSeconds(), std::make_shared<MusicPlayer>(kRate));
}

// A coin: the classic two-step ding, E6 then A6, bright and short.
platform::AudioClipPtr makeCoin() {
  return effect(clips::coin, {filtered(tone(0, 88, 0.05f, Waveform::Square, pluck(0.08f), 0.35f), FilterMode::LowPass, 6000),
                              filtered(tone(0.06f, 93, 0.05f, Waveform::Square, pluck(0.28f, 0.15f), 0.35f), FilterMode::LowPass, 7000),
                              tone(0.06f, 105, 0.02f, Waveform::Sine, pluck(0.12f), 0.12f)},
                0.5f);
}

// A key: a metallic jingle of three small bells and a clink.
platform::AudioClipPtr makeKey() {
  std::vector<SynthNote> n;
  bell(n, 0.0f, 93, 0.4f, 0.35f);
  bell(n, 0.07f, 100, 0.35f, 0.35f);
  bell(n, 0.14f, 96, 0.4f, 0.5f);
  n.push_back(noise(0, 0.01f, FilterMode::HighPass, 8000, 0, pluck(0.03f, 0.02f), 0.25f));
  n.push_back(noise(0.07f, 0.01f, FilterMode::HighPass, 8000, 0, pluck(0.03f, 0.02f), 0.2f));
  return effect(clips::key, n, 0.8f);
}

// Double score starts: a rising saw arpeggio whose filter opens. It ends with a soft
// triangle line sliding down an octave lower, its filter closing.
platform::AudioClipPtr makeScore2x(bool start) {
  std::vector<SynthNote> n;
  if (start) {
    const int up[] = {57, 60, 64, 69, 72, 76};
    for (int i = 0; i < 6; ++i)
      n.push_back(filtered(tone(0.05f * i, up[i], 0.04f, Waveform::Saw, pluck(0.12f), 0.4f), FilterMode::LowPass,
                           800.0f + 700.0f * i, 0, 2.0f));
    n.push_back(filtered(tone(0.3f, 81, 0.2f, Waveform::Saw, {.attack = 0.005f, .decay = 0.1f, .sustain = 0.5f, .release = 0.25f}, 0.35f),
                         FilterMode::LowPass, 1500, 5000, 2.5f));
    return effect(clips::score2xStart, n, 0.85f);
  }
  const int down[] = {57, 52, 48, 45};
  for (int i = 0; i < 4; ++i) {
    SynthNote t = filtered(tone(0.09f * i, down[i], 0.07f, Waveform::Triangle, pluck(0.15f), 0.5f), FilterMode::LowPass,
                           1400.0f - 250.0f * i);
    t.endFrequency = t.frequency * 0.94f;
    n.push_back(t);
  }
  return effect(clips::score2xEnd, n, 0.6f);
}

// The shield: an airy sweep up into a held, shimmering fifth; at its end the sweep falls away.
platform::AudioClipPtr makeShield(bool start) {
  std::vector<SynthNote> n;
  const SynthEnvelope swell{.attack = 0.15f, .decay = 0.2f, .sustain = 0.6f, .release = 0.3f};
  n.push_back(noise(0, 0.35f, FilterMode::BandPass, start ? 400 : 3200, start ? 3200 : 300, swell, 0.6f));
  for (int midi : {64, 69}) {
    SynthNote t = tone(start ? 0.15f : 0.0f, start ? midi + 12 : midi, start ? 0.35f : 0.25f, Waveform::Triangle,
                       {.attack = 0.05f, .decay = 0.2f, .sustain = 0.6f, .release = start ? 0.35f : 0.2f}, 0.3f);
    t.vibratoHz = 7;
    t.vibratoDepth = 0.01f;
    if (!start) t.endFrequency = t.frequency * 0.5f;
    n.push_back(t);
  }
  return effect(start ? clips::shieldStart : clips::shieldEnd, n, start ? 0.9f : 0.65f);
}

// An extra life: two heartbeats and a chime.
platform::AudioClipPtr makeExtraLife() {
  std::vector<SynthNote> n;
  for (float at : {0.0f, 0.16f})
    n.push_back({.start = at, .length = 0.05f, .frequency = 110, .endFrequency = 55, .gain = 0.7f, .wave = Waveform::Sine,
                 .envelope = pluck(0.12f)});
  bell(n, 0.3f, 81, 0.35f, 0.7f);
  bell(n, 0.3f, 88, 0.25f, 0.7f);
  return effect(clips::extraLife, n, 1.1f);
}

// The crash: a burst of noise closing down, a falling boom and a sinking buzz.
platform::AudioClipPtr makeDeath() {
  return effect(clips::death,
                {noise(0, 0.25f, FilterMode::LowPass, 7000, 250, {.attack = 0.001f, .decay = 0.25f, .sustain = 0.3f, .release = 0.3f}, 0.8f),
                 {.start = 0, .length = 0.3f, .frequency = 140, .endFrequency = 38, .gain = 0.8f, .wave = Waveform::Sine,
                  .envelope = {.attack = 0.002f, .decay = 0.3f, .sustain = 0.4f, .release = 0.25f}},
                 filtered({.start = 0.02f, .length = 0.45f, .frequency = 330, .endFrequency = 70, .gain = 0.4f, .wave = Waveform::Saw,
                           .envelope = {.attack = 0.005f, .decay = 0.3f, .sustain = 0.4f, .release = 0.2f}},
                          FilterMode::LowPass, 2500, 300)},
                0.9f);
}

// A continue: a glide up from E4 to A5 that lands on a bright chord.
platform::AudioClipPtr makeContinue() {
  std::vector<SynthNote> n;
  n.push_back(filtered({.start = 0, .length = 0.3f, .frequency = NoteFrequency(64), .endFrequency = NoteFrequency(81), .gain = 0.4f,
                        .wave = Waveform::Triangle, .envelope = {.attack = 0.02f, .decay = 0.1f, .sustain = 0.7f, .release = 0.05f}},
                       FilterMode::LowPass, 1500, 5000));
  n.push_back(noise(0, 0.3f, FilterMode::HighPass, 2000, 6000, {.attack = 0.2f, .decay = 0.05f, .sustain = 0.5f, .release = 0.1f}, 0.2f));
  for (int midi : {69, 73, 76, 81})
    n.push_back(tone(0.3f, midi, 0.25f, Waveform::Triangle, {.attack = 0.005f, .decay = 0.3f, .sustain = 0.4f, .release = 0.4f}, 0.22f));
  return effect(clips::continueRun, n, 1.1f);
}

// The countdown: a woodblock tick on E5, and a longer square A5 for "go".
platform::AudioClipPtr makeTick(bool go) {
  std::vector<SynthNote> n;
  if (!go) {
    n.push_back(filtered(tone(0, 76, 0.01f, Waveform::Triangle, pluck(0.06f, 0.03f), 0.6f), FilterMode::BandPass, 700, 0, 3));
    n.push_back(noise(0, 0.005f, FilterMode::BandPass, 2500, 0, pluck(0.015f, 0.01f), 0.3f));
    return effect(clips::countdownTick, n, 0.2f, kEffectLoudness - 3);
  }
  n.push_back(filtered(tone(0, 81, 0.18f, Waveform::Square, {.attack = 0.003f, .decay = 0.1f, .sustain = 0.6f, .release = 0.12f}, 0.4f),
                       FilterMode::LowPass, 3000, 1200));
  n.push_back(tone(0, 69, 0.18f, Waveform::Sine, {.attack = 0.003f, .decay = 0.1f, .sustain = 0.6f, .release = 0.12f}, 0.3f));
  return effect(clips::countdownGo, n, 0.45f);
}

// A button press: a soft, very short click.
platform::AudioClipPtr makeClick() {
  return effect(clips::ui,
                {filtered(tone(0, 93, 0.008f, Waveform::Triangle, pluck(0.025f, 0.015f), 0.5f), FilterMode::LowPass, 5000),
                 noise(0, 0.003f, FilterMode::HighPass, 3000, 0, pluck(0.008f, 0.005f), 0.2f)},
                0.1f, kEffectLoudness - 4);
}

// A refusal: two buzzy, falling low notes a tritone apart.
platform::AudioClipPtr makeDeny() {
  const SynthEnvelope env{.attack = 0.004f, .decay = 0.05f, .sustain = 0.7f, .release = 0.05f};
  return effect(clips::uiDeny,
                {filtered(tone(0, 52, 0.08f, Waveform::Square, env, 0.45f), FilterMode::LowPass, 1200),
                 filtered(tone(0.12f, 46, 0.14f, Waveform::Square, env, 0.45f), FilterMode::LowPass, 900)},
                0.4f, kEffectLoudness - 1);
}

// A reward: two bright chord hits, "ta-da".
platform::AudioClipPtr makeReward() {
  std::vector<SynthNote> n;
  for (int midi : {76, 81, 84}) n.push_back(filtered(tone(0, midi, 0.06f, Waveform::Square, pluck(0.15f), 0.2f), FilterMode::LowPass, 4000));
  for (int midi : {81, 84, 88})
    n.push_back(filtered(tone(0.14f, midi, 0.2f, Waveform::Square, {.attack = 0.003f, .decay = 0.2f, .sustain = 0.4f, .release = 0.3f}, 0.2f),
                         FilterMode::LowPass, 5000, 2000));
  return effect(clips::reward, n, 0.8f);
}

// An unlock: an A major chord swells (a lift out of the minor key) under a sparkle.
platform::AudioClipPtr makeUnlock() {
  std::vector<SynthNote> n;
  for (int midi : {57, 61, 64, 69}) {
    SynthNote t = filtered(tone(0, midi, 0.7f, Waveform::Triangle, {.attack = 0.25f, .decay = 0.3f, .sustain = 0.7f, .release = 0.5f}, 0.16f),
                           FilterMode::LowPass, 600, 2500);
    t.vibratoHz = 5;
    t.vibratoDepth = 0.004f;
    n.push_back(t);
  }
  const int sparkle[] = {81, 85, 88, 93, 97, 100};
  for (int i = 0; i < 6; ++i) bell(n, 0.25f + 0.07f * i, sparkle[i], 0.3f, 0.6f);
  return effect(clips::unlock, n, 1.6f);
}

// The end of a run: a gentle fall from E5 to A3.
platform::AudioClipPtr makeEndScreen() {
  const SynthEnvelope env{.attack = 0.01f, .decay = 0.2f, .sustain = 0.5f, .release = 0.2f};
  return effect(clips::endScreen,
                {tone(0, 76, 0.14f, Waveform::Triangle, env), tone(0.16f, 72, 0.14f, Waveform::Triangle, env),
                 tone(0.32f, 69, 0.14f, Waveform::Triangle, env),
                 tone(0.48f, 57, 0.5f, Waveform::Triangle, {.attack = 0.01f, .decay = 0.5f, .sustain = 0.4f, .release = 0.5f}),
                 tone(0.48f, 64, 0.5f, Waveform::Sine, {.attack = 0.01f, .decay = 0.5f, .sustain = 0.4f, .release = 0.5f}, 0.3f)},
                1.6f);
}

// A plain pickup: a quick rising pop.
platform::AudioClipPtr makeCollectible() {
  return effect(clips::collectible,
                {filtered({.start = 0, .length = 0.06f, .frequency = 440, .endFrequency = 1320, .gain = 0.5f, .wave = Waveform::Triangle,
                           .envelope = pluck(0.09f)},
                          FilterMode::LowPass, 3000)},
                0.25f);
}

}  // namespace

const std::vector<std::string_view>& EffectClipNames() {
  static const std::vector<std::string_view> names = {
      clips::ui,          clips::uiDeny,     clips::coin,      clips::key,           clips::collectible,
      clips::score2xStart, clips::score2xEnd, clips::shieldStart, clips::shieldEnd,  clips::extraLife,
      clips::death,       clips::continueRun, clips::countdownTick, clips::countdownGo, clips::reward,
      clips::unlock,      clips::endScreen};
  return names;
}

void RegisterGameSounds() {
  using platform::AudioClips;
  auto addIfMissing = [](std::string_view name, auto maker) {
    if (!AudioClips::find(name)) AudioClips::add(maker());
  };
  addIfMissing(clips::music, makeMusic);
  addIfMissing(clips::ui, makeClick);
  addIfMissing(clips::uiDeny, makeDeny);
  addIfMissing(clips::endScreen, makeEndScreen);
  addIfMissing(clips::death, makeDeath);
  addIfMissing(clips::collectible, makeCollectible);
  addIfMissing(clips::reward, makeReward);
  addIfMissing(clips::coin, makeCoin);
  addIfMissing(clips::key, makeKey);
  addIfMissing(clips::score2xStart, [] { return makeScore2x(true); });
  addIfMissing(clips::score2xEnd, [] { return makeScore2x(false); });
  addIfMissing(clips::shieldStart, [] { return makeShield(true); });
  addIfMissing(clips::shieldEnd, [] { return makeShield(false); });
  addIfMissing(clips::extraLife, makeExtraLife);
  addIfMissing(clips::continueRun, makeContinue);
  addIfMissing(clips::countdownTick, [] { return makeTick(false); });
  addIfMissing(clips::countdownGo, [] { return makeTick(true); });
  addIfMissing(clips::unlock, makeUnlock);
}

}  // namespace velmora
