/*
 * Composes a looping forty-bar piece in five arrangements from fixed tables of chords and tunes,
 * keeping one note list per arrangement and bar. The constructor settles the sample rate, sizes
 * the lists and calls compose(), which derives section, chord and tune from the bar number, layers
 * the instruments by arrangement and sorts each list by offset. From then on bar() only reads.
 * Bars count from 0 here, and section limits, chord table and tune tables must agree on them.
 */
#include "flow/music_score.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora {

using platform::VoicePatch;
using platform::Waveform;

namespace {

// SectionOf uses these values as indices into its names, so a new section needs its name at the
// same position.
enum Section { Intro, ThemeA, ThemeB, Bridge, ThemeA2, Turn };

// Expects a bar already in 0..39: a negative one would come out as Intro, anything from 36 up as
// Turn. melodyOf subtracts these same limits, so change both together.
Section sectionOf(int bar) {
  if (bar < 4) return Intro;
  if (bar < 12) return ThemeA;
  if (bar < 20) return ThemeB;
  if (bar < 28) return Bridge;
  if (bar < 36) return ThemeA2;
  return Turn;
}

struct Chord {
  int bass;  // MIDI note of the root in the bass's octave
  bool minor;
};
constexpr Chord Am{45, true}, F{41, false}, Dm{38, true}, E{40, false}, C{48, false}, G{43, false}, Em{40, true},
    Bb{46, false};
// Indexed by bar number. Too many entries fail to compile, but too few would leave the rest
// zero-filled, which reads as a major chord on MIDI note 0.
constexpr std::array<Chord, MusicScore::kBars> kChords = {
    Am, F, Dm, E,                  // intro
    Am, F, C, G, Am, F, G, E,      // theme A
    F, G, Em, Am, Dm, G, C, E,     // theme B
    Dm, Bb, F, C, Dm, Bb, G, E,    // bridge
    Am, F, C, G, Am, F, G, Am,     // theme A'
    F, G, Dm, E};                  // turn

struct Tone {
  float beat, beats;
  int midi;
};
using Line = std::vector<Tone>;

// The tunes, a bar per line (E5 = 76, A5 = 81).
const std::vector<Line>& themeA() {
  // Line i belongs to bar 4 + i and its chord in kChords. The table must be as long as its
  // section, because melodyOf indexes it unchecked.
  static const std::vector<Line> t = {
      {{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72}, {3, 1, 69}},
      {{0, 1, 72}, {1, 0.5f, 74}, {1.5f, 0.5f, 72}, {2, 2, 69}},
      {{0, 1, 67}, {1, 1, 72}, {2, 1.5f, 76}, {3.5f, 0.5f, 74}},
      {{0, 3, 74}, {3, 1, 71}},
      {{0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72}, {3, 0.5f, 74}, {3.5f, 0.5f, 76}},
      {{0, 1.5f, 77}, {1.5f, 0.5f, 76}, {2, 1, 74}, {3, 1, 72}},
      {{0, 1, 71}, {1, 1, 74}, {2, 1, 79}, {3, 1, 77}},
      {{0, 3, 76}, {3, 1, 68}}};
  return t;
}

const std::vector<Line>& themeB() {
  static const std::vector<Line> t = {
      {{0, 0.5f, 81}, {0.5f, 0.5f, 79}, {1, 1, 77}, {2, 0.5f, 76}, {2.5f, 0.5f, 77}, {3, 1, 81}},
      {{0, 1.5f, 79}, {1.5f, 0.5f, 77}, {2, 2, 74}},
      {{0, 0.5f, 76}, {0.5f, 0.5f, 79}, {1, 1, 83}, {2, 1, 79}, {3, 1, 76}},
      {{0, 2, 81}, {2, 1, 76}, {3, 1, 72}},
      {{0, 0.5f, 74}, {0.5f, 0.5f, 77}, {1, 1, 81}, {2, 1, 77}, {3, 0.5f, 76}, {3.5f, 0.5f, 74}},
      {{0, 1.5f, 71}, {1.5f, 0.5f, 74}, {2, 2, 79}},
      {{0, 1, 76}, {1, 1, 79}, {2, 1, 84}, {3, 1, 83}},
      {{0, 2, 80}, {2, 2, 76}}};
  return t;
}

const std::vector<Line>& bridgeTune() {
  static const std::vector<Line> t = {
      {{0, 4, 77}},
      {{0, 2, 74}, {2, 2, 77}},
      {{0, 3, 72}, {3, 1, 69}},
      {{0, 2, 79}, {2, 2, 76}},
      {{0, 2, 81}, {2, 1, 77}, {3, 1, 74}},
      {{0, 2, 77}, {2, 2, 82}},
      {{0, 1, 79}, {1, 1, 83}, {2, 2, 86}},
      {{0, 2, 80}, {2, 2, 83}}};
  return t;
}

const std::vector<Line>& turnTune() {
  static const std::vector<Line> t = {{{0, 2, 69}, {2, 2, 72}},
                                      {{0, 2, 71}, {2, 2, 74}},
                                      {{0, 3, 77}, {3, 1, 76}},
                                      {{0, 2, 76}, {2, 1, 74}, {3, 1, 71}}};
  return t;
}

// Theme A the second time: long notes turn on the step above before they land, and the
// last bar comes home to A.
Line themeA2(int i) {
  if (i == 7) return {{0, 1, 72}, {1, 1, 71}, {2, 2, 69}};
  Line out;
  for (const Tone& t : themeA()[static_cast<size_t>(i)]) {
    // The ornament takes a tone's last whole beat, so a tone needs 1.5 beats to keep half a beat
    // for itself.
    if (t.beats < 1.5f) {
      out.push_back(t);
      continue;
    }
    // The next white key is one semitone above E (pitch class 4) and B (11), two above the rest;
    // the lines that get here use white keys only. {0, 1.5, 76} becomes 76 at beat 0, 77 at 0.5
    // and 76 at 1, half a beat each, so the length is unchanged.
    const int above = t.midi + ((t.midi % 12 == 4 || t.midi % 12 == 11) ? 1 : 2);
    out.push_back({t.beat, t.beats - 1, t.midi});
    out.push_back({t.beat + t.beats - 1, 0.5f, above});
    out.push_back({t.beat + t.beats - 0.5f, 0.5f, t.midi});
  }
  return out;
}

Line melodyOf(int bar) {
  switch (sectionOf(bar)) {
    case ThemeA: return themeA()[static_cast<size_t>(bar - 4)];
    case ThemeB: return themeB()[static_cast<size_t>(bar - 12)];
    case Bridge: return bridgeTune()[static_cast<size_t>(bar - 20)];
    case ThemeA2: return themeA2(bar - 28);
    case Turn: return turnTune()[static_cast<size_t>(bar - 36)];
    case Intro: break;
  }
  return {};
}

// The chord's tones from A3 up (a close voicing that moves little from chord to chord).
std::array<int, 3> voicing(const Chord& c) {
  const int pcs[3] = {c.bass % 12, (c.bass + (c.minor ? 3 : 4)) % 12, (c.bass + 7) % 12};
  std::array<int, 3> out{};
  for (int i = 0; i < 3; ++i) {
    // Starting at 57 and stopping at the first match puts each tone in 57..68. F finds 65, 57 and
    // 60, sorted to 57, 60, 65, so the first element is the lowest tone and not necessarily the
    // root.
    int m = 57;
    while (m % 12 != pcs[i]) ++m;
    out[static_cast<size_t>(i)] = m;
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A small, fixed variation of loudness (0.92..1), so repeated hits do not sound stamped.
float humanise(int bar, float beat, int salt) {
  // A hash of position and instrument, so composing again gives the same loudness. beat * 16 keeps
  // fractions apart (0.25 becomes 4). Pitch is left out, so the three pad tones of a bar share one
  // factor.
  uint32_t h = static_cast<uint32_t>(bar * 7919 + static_cast<int>(beat * 16) * 104729 + salt * 1299709);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return 0.92f + 0.08f * static_cast<float>(h % 1000) / 1000.0f;
}

std::array<VoicePatch, static_cast<size_t>(Instrument::Count)> makePatches() {
  // Indexed by Instrument. Fields a patch does not name keep VoicePatch's defaults; those named
  // must follow its declaration order or the initialiser does not compile.
  std::array<VoicePatch, static_cast<size_t>(Instrument::Count)> p{};
  auto at = [&p](Instrument i) -> VoicePatch& { return p[static_cast<size_t>(i)]; };
  at(Instrument::Pad) = {.wave = Waveform::Saw, .wave2 = Waveform::Saw, .level2 = 0.8f, .ratio2 = 1, .detuneCents = 9,
                         .envelope = {.attack = 0.45f, .decay = 1.2f, .sustain = 0.7f, .release = 0.9f},
                         .cutoff = 900, .cutoffFromEnvelope = 500, .resonance = 0.6f, .gain = 0.05f, .reverbSend = 0.55f};
  at(Instrument::Bass) = {.wave = Waveform::Saw, .wave2 = Waveform::Sine, .level2 = 0.9f, .ratio2 = 0.5f,
                          .envelope = {.attack = 0.004f, .decay = 0.18f, .sustain = 0.45f, .release = 0.06f},
                          .cutoff = 260, .cutoffFromEnvelope = 900, .resonance = 0.9f, .gain = 0.19f, .reverbSend = 0.04f};
  at(Instrument::SoftBass) = {.wave = Waveform::Sine, .wave2 = Waveform::Triangle, .level2 = 0.25f, .ratio2 = 2,
                              .envelope = {.attack = 0.02f, .decay = 0.6f, .sustain = 0.55f, .release = 0.35f},
                              .gain = 0.2f, .reverbSend = 0.08f};
  at(Instrument::Arp) = {.wave = Waveform::Square, .wave2 = Waveform::Triangle, .level2 = 0.5f, .ratio2 = 2,
                         .envelope = {.attack = 0.003f, .decay = 0.16f, .sustain = 0.0f, .release = 0.1f},
                         .cutoff = 1400, .cutoffFromEnvelope = 2200, .resonance = 0.8f, .gain = 0.07f, .reverbSend = 0.35f};
  at(Instrument::Lead) = {.wave = Waveform::Saw, .wave2 = Waveform::Square, .level2 = 0.45f, .ratio2 = 1, .detuneCents = 5,
                          .envelope = {.attack = 0.012f, .decay = 0.3f, .sustain = 0.65f, .release = 0.18f},
                          .cutoff = 1800, .cutoffFromEnvelope = 1600, .resonance = 0.9f, .vibratoHz = 5.2f,
                          .vibratoDepth = 0.004f, .gain = 0.10f, .reverbSend = 0.3f};
  at(Instrument::Bell) = {.wave = Waveform::Sine, .wave2 = Waveform::Sine, .level2 = 0.35f, .ratio2 = 3.0f,
                          .envelope = {.attack = 0.004f, .decay = 1.1f, .sustain = 0.0f, .release = 0.5f},
                          .gain = 0.20f, .reverbSend = 0.5f};
  at(Instrument::Kick) = {.wave = Waveform::Sine, .envelope = {.attack = 0.001f, .decay = 0.32f, .sustain = 0, .release = 0.05f},
                          .pitchDrop = 30, .pitchDropTime = 0.045f, .gain = 0.45f, .reverbSend = 0.02f};
  at(Instrument::Snare) = {.wave = Waveform::Triangle, .noise = 1.4f,
                           .envelope = {.attack = 0.001f, .decay = 0.17f, .sustain = 0, .release = 0.05f},
                           .cutoff = 7000, .highpass = 180, .pitchDrop = 7, .pitchDropTime = 0.02f, .gain = 0.22f,
                           .reverbSend = 0.25f};
  at(Instrument::Hat) = {.wave = Waveform::Noise, .envelope = {.attack = 0.001f, .decay = 0.045f, .sustain = 0, .release = 0.02f},
                         .highpass = 7000, .gain = 0.13f, .reverbSend = 0.1f};
  at(Instrument::OpenHat) = {.wave = Waveform::Noise, .envelope = {.attack = 0.002f, .decay = 0.3f, .sustain = 0, .release = 0.1f},
                             .highpass = 6500, .gain = 0.08f, .reverbSend = 0.15f};
  at(Instrument::Shaker) = {.wave = Waveform::Noise, .envelope = {.attack = 0.012f, .decay = 0.07f, .sustain = 0, .release = 0.03f},
                            .cutoff = 9000, .highpass = 4200, .gain = 0.09f, .reverbSend = 0.3f};
  at(Instrument::Crash) = {.wave = Waveform::Noise, .envelope = {.attack = 0.002f, .decay = 1.6f, .sustain = 0, .release = 0.4f},
                           .cutoff = 12000, .highpass = 3500, .gain = 0.10f, .reverbSend = 0.3f};
  return p;
}

}  // namespace

const VoicePatch& MusicScore::Patch(Instrument instrument) {
  static const auto patches = makePatches();
  // The table is static, so the reference stays valid. An out-of-range value such as Count (12)
  // lands on index 11, Crash.
  return patches[std::min(static_cast<size_t>(instrument), patches.size() - 1)];
}

const char* MusicScore::SectionOf(int bar) {
  static const char* const names[] = {"intro", "theme A", "theme B", "bridge", "theme A'", "turn"};
  // % keeps a negative sign, hence the added kBars: bar -1 becomes 39, the turn.
  return names[sectionOf(((bar % kBars) + kBars) % kBars)];
}

// A rate below 8000, zero and negative included, is raised to 8000, so sampleRate() can differ
// from the argument. The 5 * 40 = 200 lists must exist before compose() indexes them.
MusicScore::MusicScore(int sampleRate) : rate_(std::max(sampleRate, 8000)) {
  bars_.resize(static_cast<size_t>(kArrangements * kBars));
  compose();
}

uint64_t MusicScore::barStart(int bar) const {
  return static_cast<uint64_t>(std::llround(static_cast<double>(bar) * BarSeconds() * rate_));
}

// The arrangement is clamped but the bar wraps, so a caller can count on past the loop:
// arrangement 7, bar 41 reads arrangement 4, bar 1, at index 161.
const std::vector<ScoreNote>& MusicScore::bar(int arrangement, int bar) const {
  arrangement = std::clamp(arrangement, 0, kArrangements - 1);
  bar = ((bar % kBars) + kBars) % kBars;
  return bars_[static_cast<size_t>(arrangement * kBars + bar)];
}

// Appends without clearing, so it must run once, on empty lists.
void MusicScore::compose() {
  const double beatSamples = BeatSeconds() * rate_;
  for (int arrangement = 0; arrangement < kArrangements; ++arrangement) {
    const bool menu = arrangement == kMenu;
    // This is -1 for the menu; the branches below settle the menu case before level can matter.
    const int level = arrangement - 1;  // the run's intensity, 0..3
    for (int b = 0; b < kBars; ++b) {
      std::vector<ScoreNote>& notes = bars_[static_cast<size_t>(arrangement * kBars + b)];
      const Section s = sectionOf(b);
      const Chord& chord = kChords[static_cast<size_t>(b)];
      const std::array<int, 3> tones = voicing(chord);
      // Adds one note to the current bar. At 48000 a beat is 27692.3 samples, so beat 0.25 falls
      // at offset 6923; the held length stays in beats.
      auto add = [&](float beat, float beats, int midi, Instrument i, float velocity, float pan) {
        notes.push_back({static_cast<uint32_t>(std::lround(beat * beatSamples)), beats, midi, i,
                         velocity * humanise(b, beat, static_cast<int>(i)), pan});
      };
      // The intro's first two bars are a breath (pad and arpeggio) in the menu and a slow run;
      // a fast run keeps its drive through the top of the loop.
      const bool quietIntro = s == Intro && b < 2 && (menu || level <= 1);

      // Chords: the pad spread across the stereo field.
      for (int k = 0; k < 3; ++k)
        add(0, 3.85f, tones[static_cast<size_t>(k)], Instrument::Pad, menu ? 0.9f : 0.65f, -0.6f + 0.6f * k);

      // Bass.
      if (menu) {
        if (!quietIntro) {
          add(0, 1.8f, chord.bass, Instrument::SoftBass, 0.9f, 0);
          add(2, 1.8f, s == ThemeB ? chord.bass + 7 : chord.bass, Instrument::SoftBass, 0.75f, 0);
        }
      } else if (s == Bridge) {
        for (int q = 0; q < 4; ++q) add(static_cast<float>(q), 0.8f, chord.bass, Instrument::Bass, q == 0 ? 1.0f : 0.75f, 0);
      } else if (!quietIntro) {
        // e counts eighths, so odd values are off-beats: 3 is beat 1.5, 7 is beat 3.5. From level
        // 2 every off-beat jumps an octave, except that theme A' keeps beat 0.5 low.
        for (int e = 0; e < 8; ++e) {
          // Theme A' pushes the octave onto the off-beats before the bar's second half.
          const bool octave = s == ThemeA2 ? (e == 3 || e == 7 || (level >= 2 && e == 5)) : (level >= 2 && e % 2 == 1);
          add(0.5f * static_cast<float>(e), 0.38f, chord.bass + (octave ? 12 : 0), Instrument::Bass,
              e % 2 == 0 ? 1.0f : 0.7f, 0);
        }
      }

      // Arpeggio over the chord, an octave above the pad.
      {
        // 0 to 2 pick a chord tone and 3 the lowest tone again, an octave higher. With sixteen
        // steps to the bar the figure plays twice.
        static constexpr int up[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        static constexpr int down[8] = {3, 2, 1, 0, 2, 1, 3, 2};  // theme A' turns the figure over
        const int per = (!menu && level >= 1 && s != Bridge) ? 16 : 8;
        const float step = 4.0f / static_cast<float>(per);
        if (!(menu && s == Bridge))
          for (int n = 0; n < per; ++n) {
            const int idx = s == ThemeA2 ? down[n % 8] : up[n % 8];
            // For Am, tones 57, 60, 64 give 69, 72, 76, and index 3 gives 81.
            const int midi = idx == 3 ? tones[0] + 24 : tones[static_cast<size_t>(idx)] + 12;
            add(step * static_cast<float>(n), step * 0.8f, midi, Instrument::Arp, (n % 4 == 0 ? 0.9f : 0.6f) * (menu ? 0.8f : 1.0f),
                n % 2 == 0 ? 0.45f : -0.2f);
          }
      }

      // The tune: a bell in the menu, the lead in the run (with the bell an octave over it
      // once the run is fast); the menu's intro hints at it.
      Line tune = melodyOf(b);
      if (menu && b == 2) tune = {{2, 1, 81}, {3, 1, 77}};
      if (menu && b == 3) tune = {{0, 2, 76}, {2, 2, 68}};
      for (const Tone& t : tune) {
        if (menu) {
          add(t.beat, t.beats, t.midi, Instrument::Bell, 0.85f, 0.2f);
        } else {
          add(t.beat, t.beats * 0.92f, t.midi, Instrument::Lead, 0.9f, -0.15f);
          if (level >= 2) add(t.beat, t.beats, t.midi + 12, Instrument::Bell, 0.35f, 0.3f);
        }
      }

      // Percussion.
      if (menu) {
        if (s != Intro)
          for (int e = 0; e < 4; ++e) add(0.5f + static_cast<float>(e), 0.1f, 60, Instrument::Shaker, 0.7f, -0.35f);
        if (s != Intro && s != Bridge) add(0, 0.2f, 36, Instrument::Kick, 0.45f, 0);
        // Ends the menu's bar here; the drums, fills and crashes below belong to the run.
        continue;
      }
      // Only levels 0 and 1 get here, and neither has crashes, so leaving early skips just the
      // drum pattern.
      if (quietIntro) {
        add(0, 0.2f, 33, Instrument::Kick, 0.9f, 0);
        continue;
      }
      if (s == Bridge) {  // half time: room for the long tune
        add(0, 0.2f, 33, Instrument::Kick, 1.0f, 0);
        add(2.5f, 0.2f, 33, Instrument::Kick, 0.8f, 0);
        if (level >= 1) add(2, 0.2f, 50, Instrument::Snare, 0.9f, 0.05f);
        for (int e = 0; e < 4; ++e) add(0.5f + static_cast<float>(e), 0.1f, 60, Instrument::Hat, 0.6f, 0.35f);
      } else {
        for (int q = 0; q < 4; ++q)
          if (level >= 2 || q % 2 == 0) add(static_cast<float>(q), 0.2f, 33, Instrument::Kick, q == 0 ? 1.0f : 0.88f, 0);
        if (s == ThemeA2) add(2.5f, 0.2f, 33, Instrument::Kick, 0.7f, 0);  // a push into the bar's second half
        if (level >= 1) {
          add(1, 0.2f, 50, Instrument::Snare, 0.9f, 0.05f);
          add(3, 0.2f, 50, Instrument::Snare, 0.95f, 0.05f);
          if (level >= 3) add(3.75f, 0.1f, 50, Instrument::Snare, 0.3f, 0.05f);
        }
        // Sixteen hits a quarter beat apart fill the bar; the lower levels play four, on the
        // off-beats 0.5, 1.5, 2.5 and 3.5.
        const int hats = level >= 2 ? 16 : 4;
        for (int h = 0; h < hats; ++h) {
          const float beat = level >= 2 ? 0.25f * static_cast<float>(h) : 0.5f + static_cast<float>(h);
          const float accent = level >= 2 ? (h % 2 == 0 ? 0.75f : 0.45f) : 0.7f;
          add(beat, 0.1f, 60, Instrument::Hat, accent, 0.35f);
        }
        if (level >= 3) {
          add(1.5f, 0.3f, 60, Instrument::OpenHat, 0.7f, -0.3f);
          add(3.5f, 0.3f, 60, Instrument::OpenHat, 0.7f, -0.3f);
        }
        // A fill into each new section.
        if (level >= 1 && (b == 11 || b == 19 || b == 35 || b == 39))
          for (int f = 0; f < 4; ++f) add(3 + 0.25f * static_cast<float>(f), 0.1f, 50, Instrument::Snare, 0.5f + 0.12f * f, 0.05f);
      }
      // These bars are all multiples of 4, so at level 3 the second test covers them too and adds
      // bars such as 8 and 16. Bar 0 gets no crash at any level.
      const bool sectionStart = b == 4 || b == 12 || b == 20 || b == 28 || b == 36;
      if ((level >= 2 && sectionStart) || (level >= 3 && b % 4 == 0 && s != Intro))
        add(0, 1, 60, Instrument::Crash, 0.8f, 0.4f);
    }
  }
  // Each layer was appended from its own first beat, so offsets are out of order until now. The
  // stable sort keeps notes with equal offsets in the order they were added, pad first.
  for (auto& notes : bars_)
    std::stable_sort(notes.begin(), notes.end(), [](const ScoreNote& a, const ScoreNote& b) { return a.offset < b.offset; });
}

float MusicScore::Gain(int arrangement) {
  // Measured: each arrangement brought to the same loudness (tests check it stays so).
  static constexpr float gains[kArrangements] = {1.90f, 2.14f, 2.07f, 1.87f, 1.86f};
  // Clamped as in bar(), so both settle on the same arrangement for an out-of-range index.
  return gains[std::clamp(arrangement, 0, kArrangements - 1)];
}

}  // namespace velmora
