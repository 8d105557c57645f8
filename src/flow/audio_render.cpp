#include "flow/audio_render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flow/game_sounds.h"
#include "flow/music_player.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/limiter.h"
#include "platform/audio/loudness.h"
#include "platform/audio/wav_file.h"

namespace velmora {

namespace {

constexpr double kGap = 0.5;          // silence after each effect
constexpr double kCrashBefore = 2.5;  // the crash lands this long before the run's music ends
constexpr double kFadeOut = 1.5;

// Mixes a mono clip into the centre from `at` seconds (resampled linearly if its rate differs).
void mixClip(std::vector<float>& out, int rate, const platform::AudioClip& clip, double at) {
  if (!clip.hasSamples()) return;
  const std::vector<float>& s = clip.samples();
  const double step = static_cast<double>(clip.sampleRate()) / rate;
  const auto first = static_cast<size_t>(std::max(0.0, at) * rate);
  for (size_t i = first; i < out.size() / 2; ++i) {
    const double pos = static_cast<double>(i - first) * step;
    const auto k = static_cast<size_t>(pos);
    if (k + 1 >= s.size()) break;
    const float frac = static_cast<float>(pos - static_cast<double>(k));
    const float v = s[k] + (s[k + 1] - s[k]) * frac;
    out[2 * i] += v;
    out[2 * i + 1] += v;
  }
}

}  // namespace

AudioRender RenderGameAudio(double seconds, int sampleRate) {
  RegisterGameSounds();
  AudioRender r;
  r.sampleRate = std::max(sampleRate, 8000);
  const int rate = r.sampleRate;
  seconds = std::max(0.0, seconds);
  const auto total = static_cast<size_t>(seconds * rate);
  r.stereo.assign(2 * total, 0.0f);

  double effects = 0;
  for (auto name : EffectClipNames())
    if (auto clip = platform::AudioClips::find(name)) effects += clip->duration() + kGap;
  const double music = std::max(0.0, seconds - effects);
  const double menuEnd = music / 2;

  if (music > 0) {
    r.parts.push_back({"menu music", 0, menuEnd});
    r.parts.push_back({"run music", menuEnd, music});
    MusicPlayer player(rate);
    auto crash = platform::AudioClips::find(clips::death);
    const double crashAt = std::max(menuEnd, music - kCrashBefore);
    // A run's worth of changes, asked for at their moments: each lands on the next bar line.
    const size_t block = static_cast<size_t>(rate) / 100;  // 10 ms
    const auto musicFrames = static_cast<size_t>(music * rate);
    bool crashed = false;
    for (size_t at = 0; at < musicFrames; at += block) {
      const double t = static_cast<double>(at) / rate;
      const bool run = t >= menuEnd;
      player.setRun(run);
      if (run) player.setIntensity(static_cast<int>((t - menuEnd) / std::max(music - menuEnd, 1e-6) * 4));
      if (run && !crashed && t >= crashAt) {
        crashed = true;
        player.duck(9.0f, 0.6f);
        if (crash) mixClip(r.stereo, rate, *crash, t);
      }
      const size_t n = std::min(block, musicFrames - at);
      std::vector<float> chunk(2 * n);
      player.render(chunk.data(), n);
      for (size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(at + i) / rate;
        const float fade = static_cast<float>(std::clamp((music - u) / kFadeOut, 0.0, 1.0));
        r.stereo[2 * (at + i)] += chunk[2 * i] * fade;
        r.stereo[2 * (at + i) + 1] += chunk[2 * i + 1] * fade;
      }
    }
  }
  double at = music;
  for (auto name : EffectClipNames()) {
    auto clip = platform::AudioClips::find(name);
    if (!clip || at >= seconds) continue;
    mixClip(r.stereo, rate, *clip, at);
    r.parts.push_back({std::string(name), at, std::min(seconds, at + clip->duration())});
    at += clip->duration() + kGap;
  }
  // The device's last stage, as the desktop mixer has it.
  platform::Limiter limiter(rate);
  for (size_t i = 0; i < total; ++i) limiter.process(r.stereo[2 * i], r.stereo[2 * i + 1]);
  return r;
}

bool RenderGameAudioFile(const std::string& path, double seconds, std::string& report) {
  const AudioRender r = RenderGameAudio(seconds);
  char line[160];
  for (const AudioRenderPart& p : r.parts) {
    std::snprintf(line, sizeof line, "%7.2f-%7.2f s  %s\n", p.start, p.end, p.what.c_str());
    report += line;
  }
  const platform::LoudnessReport l = platform::MeasureLoudness(r.stereo, r.sampleRate);
  std::snprintf(line, sizeof line, "loudness %.1f LUFS integrated, true peak %.1f dBTP\n", l.integrated, l.truePeak);
  report += line;
  return platform::WriteStereoWav(path, r.stereo, r.sampleRate);
}

}  // namespace velmora
