#pragma once
// The avatar's flight in a kept best run: its height every kStep seconds of flight, written
// beside the run's replay as <data>/Replays/best-<difficulty>.ghost for the ghost to follow.
//
//   # velmora ghost: the avatar's height every 0.05 s of flight
//   # score 57.26
//   1
//   1.058
//   ...
//
// Flight time counts only while a run is going (RunHost::IsRunGoing): the continue screen and
// the end of a run do not advance it, for the recorder as for the ghost.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct GhostTrack {
  static constexpr double kStep = 0.05;                // seconds of flight between samples
  static constexpr size_t kMaxSamples = 20 * 60 * 60;  // an hour of flight (at most ~0.5 MB)
  static constexpr float kMaxHeight = 1000.0f;         // |height| beyond this is damage

  std::vector<float> heights;

  double duration() const { return heights.empty() ? 0.0 : static_cast<double>(heights.size() - 1) * kStep; }
  // Linear between samples, clamped to the first and last.
  float heightAt(double seconds) const;
  // Height change per second around that time.
  float climbAt(double seconds) const;
};

// Samples a run as it flies: advance by each frame's time while the run is going.
class GhostTrackRecorder {
 public:
  void reset();
  void advance(double seconds, float height);
  const GhostTrack& track() const { return track_; }

 private:
  GhostTrack track_;
  double time_ = 0;
};

std::string GhostTrackText(const GhostTrack& track, float score);
// The whole text or nothing; a refusal names the line.
std::optional<GhostTrack> ParseGhostTrack(std::string_view text, std::string* error = nullptr);

// <persistent data>/Replays/best-<easy|normal|hard>.ghost; empty for another mode.
std::filesystem::path GhostTrackFile(int difficulty);
// The kept track of a difficulty: nullopt when there is none, and (with a log line) when the
// file is damaged.
std::optional<GhostTrack> LoadGhostTrack(int difficulty);

}  // namespace velmora
