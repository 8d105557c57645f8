/*
 * Converts a RunRecording to and from its binary form. EncodeRunRecording writes the fields
 * through Writer in a fixed order and ends with a checksum of all bytes before it;
 * DecodeRunRecording reads them back through Reader in the same order. The decoder checks size,
 * signature, format and checksum first, then the range of the fields and whether frame counts,
 * times and events agree with one another. Frame times are stored as changes from the previous
 * whole-microsecond time, so both sides must keep that running value in step.
 */
#include "autoplay/run_recording.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/automation/input_script.h"
#include "platform/core/fnv1a.h"

namespace velmora {

namespace {

constexpr char kMagic[8] = {'V', 'M', 'R', 'U', 'N', '\r', '\n', '\x1a'};
// The limit for the version and content texts: Writer cuts a longer text off here, while Reader
// refuses one. Lengths up to it fit the single length byte.
constexpr size_t kMaxText = 64;
// The engine never lets a frame last longer (TimeState::maximumDeltaTime).
constexpr float kLongestFrame = 1.0f / 3.0f;

// A frame time of whole microseconds (as a window's frames are) is written as the change from
// the last such time, a few bits; any other as its float.
std::optional<int64_t> wholeMicroseconds(float seconds) {
  // Accepts a time only if converting the microseconds back gives the identical float. 0.016667f
  // becomes 16667; the engine's longest frame, 1/3 s, would come back as 0.333333 and is therefore
  // stored as a float. Negative zero compares equal to zero, so its sign is tested separately.
  const int64_t us = std::llround(static_cast<double>(seconds) * 1e6);
  if (MicrosecondsToFrameTime(us) != seconds || std::signbit(seconds)) return std::nullopt;
  return us;
}

// The low bits of a frame time's code: its time follows as a float (else the code's upper bits
// are the change in whole microseconds), and a count of frames follows (else one frame).
constexpr uint64_t kFloatTime = 1, kManyFrames = 2;

// Maps small changes of either sign to small numbers, so that they take few varint bytes: 0, -1,
// 1, -2 become 0, 1, 2, 3. A plain cast would turn -1 into the largest 64-bit value.
uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

class Writer {
 public:
  // Writes seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes
  // 0xAC 0x02.
  void varint(uint64_t v) {
    while (v >= 0x80) {
      out.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
  }
  void raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  // Shifting instead of copying memory puts the low byte first on any host. Floats go through here
  // as their bit patterns, so they come back bit for bit.
  template <class T>
  void le(T v) {
    uint8_t b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
    raw(b, sizeof b);
  }
  void f32(float v) { le(std::bit_cast<uint32_t>(v)); }
  void f64(double v) { le(std::bit_cast<uint64_t>(v)); }
  void str(const std::string& s) {
    const size_t n = std::min(s.size(), kMaxText);
    le(static_cast<uint8_t>(n));
    raw(s.data(), n);
  }
  // A presence byte and a length come first, so a file that was absent (five zero bytes) stays
  // distinct from one that was there but empty.
  void blob(const std::optional<std::string>& s) {
    le(static_cast<uint8_t>(s ? 1 : 0));
    le(static_cast<uint32_t>(s ? s->size() : 0));
    if (s) raw(s->data(), s->size());
  }
  std::vector<uint8_t> out;
};

// Reads forward through the bytes without owning them. A failed read returns false and leaves its
// message in error, so callers can chain reads with || and report once.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : bytes_(b) {}
  // Each read names the part it reads, for the message when the bytes run out.
  bool raw(void* p, size_t n, const char* what) {
    // Compared by subtraction, because pos_ + n could wrap around; pos_ never passes the end, so
    // the difference cannot.
    if (bytes_.size() - pos_ < n) return fail(std::string("it ends inside ") + what + " (truncated)");
    std::memcpy(p, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  template <class T>
  bool le(T& v, const char* what) {
    uint8_t b[sizeof(T)];
    if (!raw(b, sizeof b, what)) return false;
    uint64_t u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<uint64_t>(b[i]) << (8 * i);
    v = static_cast<T>(u);
    return true;
  }
  // At most five bytes (35 bits): every count and code of the format fits.
  bool varint(uint64_t& v, const char* what) {
    v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t b = 0;
      if (!raw(&b, 1, what)) return false;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return fail(std::string(what) + " holds a number longer than five bytes");
  }
  bool f32(float& v, const char* what) {
    uint32_t u = 0;
    if (!le(u, what)) return false;
    v = std::bit_cast<float>(u);
    return true;
  }
  bool f64(double& v, const char* what) {
    uint64_t u = 0;
    if (!le(u, what)) return false;
    v = std::bit_cast<double>(u);
    return true;
  }
  bool str(std::string& s, const char* what) {
    uint8_t n = 0;
    if (!le(n, what)) return false;
    if (n > kMaxText) return fail(std::string(what) + " is longer than " + std::to_string(kMaxText) + " characters");
    s.resize(n);
    if (!raw(s.data(), n, what)) return false;
    // Spaces are refused as well as control characters. Bytes from 0x80 up fail whether char is
    // signed or not: as negatives they fail the first test, as positives the second. An empty text
    // passes.
    if (!std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
      return fail(std::string(what) + " holds characters that are not printable");
    return true;
  }
  bool blob(std::optional<std::string>& s, size_t cap, const char* what) {
    uint8_t present = 0;
    uint32_t n = 0;
    if (!le(present, what) || !le(n, what)) return false;
    if (present > 1) return fail(std::string(what) + " is neither present nor absent");
    // Tested before the string is allocated, so a false length cannot ask for more than cap bytes.
    if (n > cap) return fail(std::string(what) + " holds " + std::to_string(n) + " bytes, more than the " +
                             std::to_string(cap) + " it may");
    if (!present) {
      if (n) return fail(std::string(what) + " is absent but has a length");
      s.reset();
      return true;
    }
    s.emplace(n, '\0');
    return raw(s->data(), n, what);
  }
  bool fail(std::string why) {
    error = std::move(why);
    return false;
  }
  size_t pos() const { return pos_; }
  size_t left() const { return bytes_.size() - pos_; }

  std::string error;

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

bool finiteIn(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace

// Shared by encoder and decoder on purpose: wholeMicroseconds accepts a time by this very
// conversion, so the decoder rebuilds the same float. Changing the rounding would change how
// existing recordings replay.
float MicrosecondsToFrameTime(int64_t microseconds) {
  return static_cast<float>(static_cast<double>(microseconds) * 1e-6);
}

double RunRecording::simulatedSeconds() const {
  // In the engine's own order: a float frame time added to a double clock, frame by frame.
  double sum = 0;
  // One addition per frame, because count * seconds would round differently from the engine's
  // clock.
  for (const FrameTimeRun& run : frameTimes)
    for (uint32_t i = 0; i < run.count; ++i) sum += run.seconds;
  return sum;
}

// The order of the writes is the format: a change here needs the same change in DecodeRunRecording
// and a new kFormat. The difficulty is narrowed to a byte unchecked, so the caller must pass 0 to
// 2.
std::vector<uint8_t> EncodeRunRecording(const RunRecording& r) {
  Writer w;
  w.raw(kMagic, sizeof kMagic);
  w.le(RunRecording::kFormat);
  w.str(r.version);
  w.str(r.content);
  w.le(static_cast<uint8_t>(r.difficulty));
  w.le(static_cast<uint8_t>(r.pilot ? 1 : 0));
  w.le(r.claimedTenths);
  w.f32(r.claimedScore);
  w.le(r.powerupsPicked);
  w.le(r.random.state);
  w.le(r.random.inc);
  w.f64(r.fixedAccumulator);
  w.f32(r.timeScale);
  w.le(r.screenWidth);
  w.le(r.screenHeight);
  w.le(r.orientation);
  // Shifted from -1..1 to 0..2 to fit an unsigned byte; the decoder subtracts the 1 again.
  w.le(static_cast<uint8_t>(r.launchOrientation + 1));
  w.f64(r.recordedSeconds);
  w.le(r.runStartFrame);
  w.f64(r.runSeconds);
  w.le(r.frames);
  w.le(static_cast<uint32_t>(r.frameTimes.size()));
  // Starts at 0 here and in the decoder, so the first change is the whole first time.
  int64_t lastUs = 0;
  for (const FrameTimeRun& run : r.frameTimes) {
    const uint64_t many = run.count > 1 ? kManyFrames : 0;
    const std::optional<int64_t> us = wholeMicroseconds(run.seconds);
    // With single frames of 16667 and then 16677 microseconds, the first code is 33334 << 2 =
    // 133336 in three bytes, and the second is 20 << 2 = 80 in one. Changes from -16 to 15
    // microseconds fit one byte.
    w.varint(us ? zigzag(*us - lastUs) << 2 | many : kFloatTime | many);
    if (many) w.varint(run.count);
    // A float time leaves lastUs alone, and the next whole-microsecond time is measured from the
    // one before it. The decoder does the same.
    if (us) lastUs = *us;
    else w.f32(run.seconds);
  }
  w.blob(r.startSave);
  w.blob(r.startPrefs);
  w.blob(r.startServices);
  w.le(static_cast<uint32_t>(r.events.size()));
  w.raw(r.events.data(), r.events.size());
  w.le(static_cast<uint8_t>((r.startFocused ? 1 : 0) | (r.startPaused ? 2 : 0)));
  w.le(static_cast<uint32_t>(r.appChanges.size()));
  for (const AppChangeAt& c : r.appChanges) {
    w.le(c.frame);
    w.le(static_cast<uint8_t>(c.change));
  }
  // Covers everything written so far, signature included, so fields must be added above this
  // point.
  platform::Fnv1a h;
  h.bytes(w.out.data(), w.out.size());
  w.le(h.value);
  return std::move(w.out);
}

bool DecodeRunRecording(std::span<const uint8_t> bytes, RunRecording& r, std::string& error,
                        const RunRecordingLimits& limits) {
  // Starts from defaults, but a failure further down leaves r partly filled: its contents count
  // only when true is returned.
  r = RunRecording{};
  if (bytes.size() > limits.maxBytes) {
    error = "it holds " + std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(limits.maxBytes) +
            " a run recording may hold";
    return false;
  }
  Reader in(bytes);
  auto bad = [&](std::string why) {
    error = std::move(why);
    return false;
  };
  auto failed = [&] { return bad(in.error); };

  char magic[sizeof kMagic];
  if (!in.raw(magic, sizeof magic, "its signature") || std::memcmp(magic, kMagic, sizeof magic) != 0)
    return bad("not a run recording (no run recording's signature at its start)");
  uint16_t format = 0;
  if (!in.le(format, "its format number")) return failed();
  // Compared before the checksum, so that a recording in another format is reported as such and
  // not as damaged.
  if (format != RunRecording::kFormat)
    return bad("it is in run recording format " + std::to_string(format) + "; this game reads format " +
               std::to_string(RunRecording::kFormat));
  // The checksum first: a damaged file is said to be damaged, not misread field by field.
  if (bytes.size() < sizeof kMagic + 2 + 8) return bad("it ends before its checksum (truncated)");
  {
    platform::Fnv1a h;
    h.bytes(bytes.data(), bytes.size() - 8);
    uint64_t stored = 0;
    for (size_t i = 0; i < 8; ++i) stored |= static_cast<uint64_t>(bytes[bytes.size() - 8 + i]) << (8 * i);
    if (stored != h.value) return bad("its checksum does not match its bytes (damaged or truncated)");
  }
  // Leaves out the eight checksum bytes, so no field can run into them and the final left() != 0
  // test is exact.
  Reader body(bytes.first(bytes.size() - 8));
  // The signature and format are read again just to step over them; the size test above guarantees
  // that they are there.
  body.raw(magic, sizeof magic, "");
  body.le(format, "");
  auto failedBody = [&] { return bad(body.error); };

  uint8_t difficulty = 0, flags = 0, orientation = 0;
  if (!body.str(r.version, "the game version") || !body.str(r.content, "the content hash")) return failedBody();
  if (!body.le(difficulty, "the difficulty") || !body.le(flags, "the flags")) return failedBody();
  if (difficulty > 2) return bad("the difficulty " + std::to_string(difficulty) + " is none of easy, normal and hard");
  if (flags > 1) return bad("the flags hold bits this game does not know");
  r.difficulty = difficulty;
  r.pilot = flags & 1;
  if (!body.le(r.claimedTenths, "the claimed score") || !body.f32(r.claimedScore, "the claimed score") ||
      !body.le(r.powerupsPicked, "the power-up count"))
    return failedBody();
  if (!std::isfinite(r.claimedScore)) return bad("the claimed score is not a finite number");
  if (!body.le(r.random.state, "the random generator's state") || !body.le(r.random.inc, "the random generator's state"))
    return failedBody();
  if (!body.f64(r.fixedAccumulator, "the fixed-step accumulator") || !body.f32(r.timeScale, "the time scale"))
    return failedBody();
  if (!finiteIn(r.fixedAccumulator, 0, 1)) return bad("the fixed-step accumulator is outside 0 to 1 s");
  // The game never runs faster than real time; a larger scale would buy more physics steps a
  // frame than the frame limits allow for.
  if (!finiteIn(r.timeScale, 0, 1)) return bad("the time scale is outside 0 to 1");
  if (!body.le(r.screenWidth, "the screen size") || !body.le(r.screenHeight, "the screen size") ||
      !body.le(orientation, "the orientation"))
    return failedBody();
  if (r.screenWidth < 1 || r.screenHeight < 1 || r.screenWidth > 16384 || r.screenHeight > 16384)
    return bad("the screen size " + std::to_string(r.screenWidth) + "x" + std::to_string(r.screenHeight) +
               " is outside 1 to 16384 pixels");
  if (orientation > 3) return bad("the orientation " + std::to_string(orientation) + " is no screen orientation");
  r.orientation = orientation;
  uint8_t launch = 0;
  if (!body.le(launch, "the launch orientation")) return failedBody();
  if (launch > 2) return bad("the launch orientation " + std::to_string(launch) + " is none of portrait and landscape");
  r.launchOrientation = launch - 1;
  if (!body.f64(r.recordedSeconds, "the recorded time")) return failedBody();
  if (!finiteIn(r.recordedSeconds, 0, 1e9)) return bad("the recorded time is not a time");
  if (!body.le(r.runStartFrame, "the run's start") || !body.f64(r.runSeconds, "the run's time")) return failedBody();
  if (!finiteIn(r.runSeconds, 0, 1e9)) return bad("the run's time is not a time");

  uint32_t runs = 0;
  if (!body.le(r.frames, "the frame count") || !body.le(runs, "the frame times")) return failedBody();
  if (r.frames < 1) return bad("it holds no frames");
  if (r.frames > limits.maxFrames)
    return bad("it holds " + std::to_string(r.frames) + " frames, more than the " + std::to_string(limits.maxFrames) +
               " a run recording may hold");
  if (runs > r.frames || runs > body.left() / 2)
    return bad("it lists " + std::to_string(runs) + " frame times, more than its frames or its bytes hold");
  r.frameTimes.resize(runs);
  if (r.runStartFrame < 1 || r.runStartFrame > r.frames)
    return bad("the run starts in frame " + std::to_string(r.runStartFrame) + ", outside its frames");
  uint64_t counted = 0;
  double simulated = 0, simulatedInRun = 0;
  bool capped = false, cappedInRun = false;  // a frame the engine cut short: real time went on
  int64_t lastUs = 0;
  for (FrameTimeRun& run : r.frameTimes) {
    uint64_t code = 0, count = 1;
    if (!body.varint(code, "the frame times")) return failedBody();
    if ((code & kManyFrames) && !body.varint(count, "the frame times")) return failedBody();
    if (count < 1) return bad("a frame time covers no frames");
    // A varint can hold 35 bits, so the count is compared with the 32-bit frame count before it is
    // narrowed.
    if (count > r.frames) return bad("its frame times cover more frames than its frame count");
    run.count = static_cast<uint32_t>(count);
    if (code & kFloatTime) {
      // A float time uses just the two low bits; anything above them is refused, not ignored.
      if (code >> 2) return bad("a frame time of kind " + std::to_string(code) + " is none this game knows");
      if (!body.f32(run.seconds, "the frame times")) return failedBody();
    } else {
      lastUs += unzigzag(code >> 2);
      // A coarse bound that keeps the running sum small, so that a long list of large changes
      // cannot overflow it. The tighter limit of 1/3 s is applied to the resulting float below.
      if (lastUs < 0 || lastUs > 1000000) return bad("a frame time is outside 0 to 1/3 s");
      run.seconds = MicrosecondsToFrameTime(lastUs);
    }
    if (!finiteIn(run.seconds, 0, kLongestFrame)) return bad("a frame time is outside 0 to 1/3 s");
    // Counts this entry's frames that lie after runStartFrame. With 100 frames counted, an entry
    // of 50 and a start in frame 120, it covers frames 101 to 150, of which 150 - 120 = 30 are in
    // the run; an entry wholly after the start counts in full.
    const uint64_t inRun = counted + run.count > r.runStartFrame ? counted + run.count - std::max<uint64_t>(counted, r.runStartFrame) : 0;
    counted += run.count;
    if (counted > r.frames) return bad("its frame times cover more frames than its frame count");
    // Multiplied, not added frame by frame, so the cost follows the number of entries and not the
    // frame count. The tiny rounding difference does not matter for these range checks.
    simulated += static_cast<double>(run.count) * run.seconds;
    simulatedInRun += static_cast<double>(inRun) * run.seconds;
    // The exact comparison works because 1/3 s is no whole number of microseconds and so was
    // stored as its float bits.
    capped = capped || run.seconds == kLongestFrame;
    cappedInRun = cappedInRun || (inRun > 0 && run.seconds == kLongestFrame);
  }
  if (counted != r.frames) return bad("its frame times cover fewer frames than its frame count");
  if (simulated > limits.maxSimulatedSeconds)
    return bad("it covers " + std::to_string(static_cast<long long>(simulated)) + " s of play, more than the " +
               std::to_string(static_cast<long long>(limits.maxSimulatedSeconds)) + " s a run recording may");
  // A frame's time is its real time, but for the float rounding, or less when the engine
  // capped it: so real time is never shorter than the frames, and longer only past capped ones.
  auto slack = [](double seconds) { return 1e-3 + seconds * 1e-6; };
  // For 600 s of frames the slack is 0.001 + 0.0006 = 0.0016 s. A recorded time below 599.9984 s
  // is refused; one above 600.0016 s passes only if some frame was capped.
  if (r.recordedSeconds + slack(simulated) < simulated) return bad("the recorded time is shorter than its frames take");
  if (!capped && r.recordedSeconds > simulated + slack(simulated))
    return bad("the recorded time is longer than its frames take, and none was cut short");
  if (r.runSeconds + slack(simulatedInRun) < simulatedInRun) return bad("the run's time is shorter than its frames take");
  if (!cappedInRun && r.runSeconds > simulatedInRun + slack(simulatedInRun))
    return bad("the run's time is longer than its frames take, and none was cut short");
  if (r.runSeconds > r.recordedSeconds + slack(r.recordedSeconds)) return bad("the run's time is longer than the recorded time");

  if (!body.blob(r.startSave, limits.maxStartFileBytes, "the start save") ||
      !body.blob(r.startPrefs, limits.maxStartFileBytes, "the start preferences") ||
      !body.blob(r.startServices, limits.maxStartFileBytes, "the start game-service file"))
    return failedBody();

  uint32_t eventBytes = 0;
  if (!body.le(eventBytes, "the events")) return failedBody();
  // Tested before the resize, so the length cannot ask for more memory than the input holds, and
  // the raw read after it cannot fail.
  if (eventBytes > body.left())
    return bad("the events claim " + std::to_string(eventBytes) + " bytes; " + std::to_string(body.left()) +
               " are left (truncated)");
  r.events.resize(eventBytes);
  body.raw(r.events.data(), eventBytes, "the events");
  uint8_t app = 0;
  uint32_t changes = 0;
  if (!body.le(app, "the application's state") || !body.le(changes, "the focus and pause changes")) return failedBody();
  if (app > 3) return bad("the application's state holds bits this game does not know");
  r.startFocused = app & 1;
  r.startPaused = app & 2;
  // A change takes five bytes, four for its frame and one for its kind.
  if (changes > body.left() / 5)
    return bad("it lists " + std::to_string(changes) + " focus and pause changes, more than its bytes hold");
  r.appChanges.resize(changes);
  // Starting at 1 refuses frame 0. Equal frames are allowed, since focus and pause can both change
  // in one frame.
  uint32_t lastFrame = 1;
  for (AppChangeAt& c : r.appChanges) {
    uint8_t kind = 0;
    if (!body.le(c.frame, "the focus and pause changes") || !body.le(kind, "the focus and pause changes"))
      return failedBody();
    if (kind > 3) return bad("a focus or pause change of kind " + std::to_string(kind) + " is none this game knows");
    if (c.frame < lastFrame || c.frame > r.frames)
      return bad("the focus and pause changes go back in time or past its last frame (frame " + std::to_string(c.frame) + ")");
    c.change = static_cast<AppChange>(kind);
    lastFrame = c.frame;
  }
  if (body.left() != 0) return bad(std::to_string(body.left()) + " bytes follow the focus and pause changes");
  std::string why;
  // Parsed only to prove that the lines are well formed; r keeps the text itself and the parsed
  // script is dropped.
  std::optional<platform::InputScript> script = platform::InputScript::parse(r.events, &why);
  if (!script) return bad("the events: " + why);
  if (!script->events().empty() && script->events().back().frame > r.frames)
    return bad("the events go on past its last frame (" + std::to_string(script->events().back().frame) + " > " +
               std::to_string(r.frames) + ")");
  return true;
}

}  // namespace velmora
