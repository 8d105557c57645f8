#pragma once
// The game's sound without a sound card: the menu's music, then a run's (its intensity rising
// from the first level to the last, ending in a crash the music ducks under), then every
// effect in turn, mixed as the device plays them at full sliders (its limiter too). For listening
// (velmora --render-audio) and for measuring.

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct AudioRenderPart {
  std::string what;  // "menu music", "run music" or an effect's clip name
  double start = 0, end = 0;  // seconds
};

struct AudioRender {
  int sampleRate = 44100;
  std::vector<float> stereo;  // interleaved left, right
  std::vector<AudioRenderPart> parts;
};

// `seconds` in all: the effects take what they need (about 17 s, less when there is less);
// the music shares the rest, half menu, half run.
AudioRender RenderGameAudio(double seconds, int sampleRate = 44100);

// Writes the render to `path` as a 16-bit WAV file and prints its parts to `report`. Returns
// whether the file was written.
bool RenderGameAudioFile(const std::string& path, double seconds, std::string& report);

}  // namespace velmora
