#include "world/ghost_track.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/score_text.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/services/paths.h"

namespace velmora {

namespace {

// Longest line a sample takes ("-999.999" and a little slack), for the file's size bound.
constexpr size_t kMaxLineBytes = 24;
constexpr std::uintmax_t kMaxGhostFileBytes = GhostTrack::kMaxSamples * kMaxLineBytes + 4096;

std::string_view trimmed(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

}  // namespace

float GhostTrack::heightAt(double seconds) const {
  if (heights.empty()) return 0;
  if (!(seconds > 0)) return heights.front();
  const double at = seconds / kStep;
  const size_t i = static_cast<size_t>(at);
  if (i + 1 >= heights.size()) return heights.back();
  const float f = static_cast<float>(at - static_cast<double>(i));
  return heights[i] + (heights[i + 1] - heights[i]) * f;
}

float GhostTrack::climbAt(double seconds) const {
  if (heights.size() < 2) return 0;
  const double t = std::clamp(seconds, 0.0, duration() - kStep);
  return static_cast<float>((heightAt(t + kStep) - heightAt(t)) / kStep);
}

void GhostTrackRecorder::reset() {
  track_.heights.clear();
  time_ = 0;
}

void GhostTrackRecorder::advance(double seconds, float height) {
  // The first sample is where the run starts; then one each kStep of flight.
  if (!track_.heights.empty()) time_ += seconds;
  while (track_.heights.size() < GhostTrack::kMaxSamples &&
         time_ >= static_cast<double>(track_.heights.size()) * GhostTrack::kStep - 1e-9)
    track_.heights.push_back(height);
}

std::string GhostTrackText(const GhostTrack& track, float score) {
  std::string text = "# velmora ghost: the avatar's height every 0.05 s of flight\n# score " + FormatScoreText(score) + "\n";
  char buffer[32];
  for (float h : track.heights) {
    // Millimetres are plenty for a ghost and keep the file small.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::round(h * 1000.0f) / 1000.0f);
    if (ec != std::errc()) end = buffer;
    text.append(buffer, end);
    text += '\n';
  }
  return text;
}

std::optional<GhostTrack> ParseGhostTrack(std::string_view text, std::string* error) {
  auto fail = [&](size_t line, const std::string& what) -> std::optional<GhostTrack> {
    if (error) *error = (line ? "line " + std::to_string(line) + ": " : std::string()) + what;
    return std::nullopt;
  };
  GhostTrack track;
  size_t number = 0;
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed(text.substr(pos, end - pos));
    pos = end + 1;
    ++number;
    if (line.empty() || line.front() == '#') continue;
    if (track.heights.size() >= GhostTrack::kMaxSamples) return fail(number, "more samples than a track may hold");
    float h = 0;
    auto [stop, ec] = std::from_chars(line.data(), line.data() + line.size(), h);
    if (ec != std::errc() || stop != line.data() + line.size() || !std::isfinite(h) ||
        std::fabs(h) > GhostTrack::kMaxHeight)
      return fail(number, "expected a height, got \"" + std::string(line.substr(0, 40)) + "\"");
    track.heights.push_back(h);
  }
  if (track.heights.size() < 2) return fail(0, "fewer than two samples");
  return track;
}

std::filesystem::path GhostTrackFile(int difficulty) {
  const char* names[] = {"easy", "normal", "hard"};
  if (difficulty < 0 || difficulty > 2) return {};
  return platform::Paths::persistentDataPath() / "Replays" / (std::string("best-") + names[difficulty] + ".ghost");
}

std::optional<GhostTrack> LoadGhostTrack(int difficulty) {
  const std::filesystem::path file = GhostTrackFile(difficulty);
  if (file.empty()) return std::nullopt;
  platform::FileRead read = platform::ReadRegularFile(file, kMaxGhostFileBytes);
  if (read.state == platform::FileReadState::Absent) return std::nullopt;
  std::string error;
  std::optional<GhostTrack> track;
  if (read.state == platform::FileReadState::TooLarge) error = "larger than a track may be";
  else if (read.state == platform::FileReadState::Unreadable) error = read.error;
  else track = ParseGhostTrack(read.bytes, &error);
  if (!track) platform::Log::warning("ghost: " + file.filename().string() + " ignored: " + error);
  return track;
}

}  // namespace velmora
