/*
 * Turns script text into a list of events and replays them into the engine's input. Parsing splits
 * each line into views of the text, checks it, and keeps small events, with click paths in a
 * separate list in the same order. The player walks both lists with its own indices, which must
 * advance together, and feeds everything due up to the next frame. Presses that release themselves
 * queue their release for a later feed, and a click finds its element only when it is played.
 */
#include "platform/automation/input_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/keys.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_helpers.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// The first words of a line: a line has at most four, so a fifth only says there are too many.
struct Words {
  std::array<std::string_view, 5> word;
  size_t count = 0;
  size_t size() const { return count; }
  bool empty() const { return count == 0; }
  std::string_view operator[](size_t i) const { return word[i]; }
};

// The words are views into the line, so they last only as long as the script text. Runs of spaces
// and tabs count as one gap, and trailing blanks add no word because start then equals i.
// Splitting stops at the fifth word, so the cost of a very long line stays small.
Words SplitWords(std::string_view line) {
  Words out;
  size_t i = 0;
  while (i < line.size() && out.count < out.word.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.word[out.count++] = line.substr(start, i - start);
  }
  return out;
}

// The whole word must be digits that fit: "12a" stops early at the 'a', "-1" has no unsigned
// reading, and a number past 64 bits reports a range error.
bool ReadFrame(std::string_view word, uint64_t& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

bool ReadCoordinate(std::string_view word, float& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  // from_chars also accepts "inf" and "nan", which must not become pointer positions.
  return ec == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// A word of the script as a message may quote it: short, and no control character reaches
// the terminal.
std::string Shown(std::string_view word) {
  constexpr size_t kMost = 32;
  std::string out;
  for (char c : word.substr(0, kMost)) out += c >= 0x20 && c < 0x7f ? c : '?';
  return word.size() > kMost ? out + "..." : out;
}

// Always returns false, so a caller can report and refuse in one return statement; error may be
// null.
bool Fail(std::string* error, int line, const std::string& why) {
  if (error) *error = "line " + std::to_string(line) + ": " + why;
  return false;
}

// Needs at least one word, since it reads w[0] at once; parse() skips empty lines first. The path
// is set for a click only and is still a view of the text. On failure e may be half filled, so the
// caller must drop it.
bool ParseLine(const Words& w, int line, ScriptEvent& e, std::string_view& path, std::string* error) {
  if (!ReadFrame(w[0], e.frame)) return Fail(error, line, "expected a frame number, found \"" + Shown(w[0]) + "\"");
  if (w.size() < 2)
    return Fail(error, line, "expected an event after the frame (down, move, up, click, back, key, keydown, keyup, pad)");
  const std::string_view action = w[1];
  e.line = line;
  auto expectCount = [&](size_t n, const char* form) {
    // The message is built only when the count differs, because || stops at a match.
    return w.size() == n || Fail(error, line, std::string("expected \"FRAME ") + form + "\"");
  };
  if (action == "down" || action == "move") {
    e.action = action == "down" ? ScriptAction::Down : ScriptAction::Move;
    if (!expectCount(4, action == "down" ? "down X Y" : "move X Y")) return false;
    if (!ReadCoordinate(w[2], e.position.x) || !ReadCoordinate(w[3], e.position.y))
      return Fail(error, line, "X and Y must be numbers of pixels");
    return true;
  }
  if (action == "up" || action == "back") {
    e.action = action == "up" ? ScriptAction::Up : ScriptAction::Back;
    return expectCount(2, action == "up" ? "up" : "back");
  }
  if (action == "click") {
    e.action = ScriptAction::Click;
    if (!expectCount(3, "click PATH")) return false;
    path = w[2];
    return true;
  }
  if (action == "key" || action == "keydown" || action == "keyup") {
    e.action = action == "key" ? ScriptAction::Key : action == "keydown" ? ScriptAction::KeyDown : ScriptAction::KeyUp;
    if (w.size() < 3) return Fail(error, line, "expected \"FRAME " + std::string(action) + " NAME\"");
    // A key's name may hold spaces ("Left Shift"): the rest of the line.
    const std::string_view last = w[w.size() - 1];
    // Both words are views of the same line, so the span from the first to the end of the last is
    // the name with its inner spaces. "50 key Left Shift" has four words and gives "Left Shift".
    const std::string_view name(w[2].data(), static_cast<size_t>(last.data() + last.size() - w[2].data()));
    // Five words mean that the line may have been cut off by SplitWords, so the name is refused
    // without a lookup.
    auto key = w.size() <= 4 ? KeyFromName(name) : std::nullopt;
    if (!key) return Fail(error, line, "unknown key \"" + Shown(name) + "\" (SDL's names: Space, Return, Up, A, Left Shift...)");
    e.code = static_cast<uint8_t>(*key);
    return true;
  }
  if (action == "pad" || action == "paddown" || action == "padup") {
    e.action = action == "pad" ? ScriptAction::Pad : action == "paddown" ? ScriptAction::PadDown : ScriptAction::PadUp;
    if (!expectCount(3, action == "pad" ? "pad BUTTON" : action == "paddown" ? "paddown BUTTON" : "padup BUTTON")) return false;
    auto button = PadButtonFromName(w[2]);
    if (!button) return Fail(error, line, "unknown controller button \"" + Shown(w[2]) + "\" (a, b, x, y, start, dpup...)");
    e.code = static_cast<uint8_t>(*button);
    return true;
  }
  return Fail(error, line, "unknown event \"" + Shown(action) + "\" (down, move, up, click, back, key, keydown, keyup, pad)");
}

// The first path part names a root and the rest is looked up below it. Roots may share a name, so
// a root without a match does not end the search. Returns null when none has the element.
Transform* FindElement(Engine& engine, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (Transform* root : engine.roots())
    if (root->gameObject()->name() == rootName)
      if (Transform* t = FindByPath(*root, rest)) return t;
  return nullptr;
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error) {
  // Lines are counted in an int, for messages.
  if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= static_cast<size_t>(INT_MAX)) {
    if (error) *error = "more than " + std::to_string(INT_MAX) + " lines";
    return std::nullopt;
  }
  // Every line the script may hold is read twice, once to count its events and once to keep
  // them: the list is allocated once, at its size, whatever the text holds.
  auto eachRow = [text](auto&& visit) {
    int line = 0;
    // The <= also visits the empty row after a final newline, so there is one row more than there
    // are newlines; this is why the check above refuses INT_MAX newlines already. Setting pos to
    // end + 1 then ends the loop.
    for (size_t pos = 0; pos <= text.size();) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view row = text.substr(pos, end - pos);
      // Text with CRLF line ends would otherwise leave '\r' stuck to the last word.
      if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
      pos = end + 1;
      const Words words = SplitWords(row);
      // Blank and comment lines are numbered too, so messages match what an editor shows. A
      // visitor that returns false stops the pass.
      if (!visit(++line, words)) return false;
    }
    return true;
  };
  // SplitWords never stores an empty word, so front() is valid once there is one. Leading blanks
  // before '#' are allowed.
  auto isEvent = [](const Words& words) { return !words.empty() && words[0].front() != '#'; };
  size_t count = 0, clicks = 0;
  // This pass only counts and checks nothing; a malformed line is counted too and refused in the
  // second pass.
  eachRow([&](int, const Words& words) {
    if (isEvent(words)) ++count, clicks += words.size() > 1 && words[1] == "click";
    return true;
  });
  InputScript script;
  script.events_.reserve(count);
  script.clicks_.reserve(clicks);
  uint64_t lastFrame = 0;
  size_t inFrame = 0;  // events so far in lastFrame
  const bool ok = eachRow([&](int line, const Words& words) {
    if (!isEvent(words)) return true;
    ScriptEvent e;
    std::string_view path;
    if (!ParseLine(words, line, e, path, error)) return false;
    if (e.frame < lastFrame)
      return Fail(error, line, "frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame));
    // Counts restart at 1 with each new frame. With 64 events already in frame 10, a 65th there is
    // refused, while one in frame 11 starts again at 1.
    inFrame = script.events_.empty() || e.frame != lastFrame ? 1 : inFrame + 1;
    if (inFrame > kMaxEventsPerFrame)
      return Fail(error, line,
                  "more than " + std::to_string(kMaxEventsPerFrame) + " events in frame " + std::to_string(e.frame));
    lastFrame = e.frame;
    // The path is copied because the text may be gone by the time the click is played. Pushing it
    // in step with the events keeps clicks_ sorted by line for path() and in playing order for the
    // player.
    if (e.action == ScriptAction::Click) script.clicks_.push_back({line, std::string(path)});
    script.events_.push_back(e);
    return true;
  });
  if (!ok) return std::nullopt;
  return script;
}

// A line holds at most one event, so its number identifies the click and a binary search finds it.
// The returned view points into this script and must not outlive it.
std::string_view InputScript::path(const ScriptEvent& click) const {
  if (click.action != ScriptAction::Click) return {};
  auto it = std::lower_bound(clicks_.begin(), clicks_.end(), click.line,
                             [](const ClickPath& c, int line) { return c.line < line; });
  return it != clicks_.end() && it->line == click.line ? std::string_view(it->path) : std::string_view();
}

std::optional<InputScript> InputScript::load(const std::filesystem::path& file, std::string* error) {
  // A script of an hour of dense input is a few MB.
  constexpr std::uintmax_t kMaxScriptBytes = std::uintmax_t(256) << 20;
  FileRead read = ReadRegularFile(file, kMaxScriptBytes);
  if (read.state != FileReadState::Loaded) {
    if (error) *error = "cannot open " + file.string() + " (" + read.error + ")";
    return std::nullopt;
  }
  std::string why;
  // Events hold no views and click paths are copies, so the script does not depend on the file's
  // bytes after this.
  auto script = parse(read.bytes, &why);
  if (!script && error) *error = file.string() + ": " + why;
  return script;
}

InputScriptPlayer& InputScriptPlayer::install(Engine& engine, InputScript script) {
  InputScriptPlayer* player = engine.system<InputScriptPlayer>();
  if (!player) player = engine.addSystem(std::make_unique<InputScriptPlayer>());
  // The new script and every position in it change together; an old nextClick_ would pair clicks
  // with the wrong paths.
  player->script_ = std::move(script);
  player->next_ = 0;
  player->nextClick_ = 0;
  player->pendingUps_.clear();
  player->skipped_ = 0;
  player->feed(engine, engine.time().frameCount + 1);
  return *player;
}

void InputScriptPlayer::endFrame(Engine& engine) { feed(engine, engine.time().frameCount + 1); }

void InputScriptPlayer::feed(Engine& engine, uint64_t upToFrame) {
  InputState& input = InputState::of(engine);
  // Due releases go first. A key pressed in frame 50 is released in the feed for 51, ahead of that
  // frame's own events, so pressing it again in 51 is not undone. Releases queued further down
  // wait for the next feed, so even an overdue press is not released in the same call.
  for (; !pendingUps_.empty() && pendingUps_.front().frame <= upToFrame; pendingUps_.pop_front()) {
    const Release& r = pendingUps_.front();
    if (r.of == ScriptAction::Key) input.keyUp(static_cast<Key>(r.code));
    else if (r.of == ScriptAction::Pad) input.padButton(static_cast<PadButton>(r.code), false);
    else input.mouseButton(0, false);
  }
  const float height = UISystem::of(engine).screenSize().y;
  const auto& events = script_.events();
  // next_ is kept between calls, so each event is fed once; events from frames already past are
  // caught up here in their order.
  for (; next_ < events.size() && events[next_].frame <= upToFrame; ++next_) {
    const ScriptEvent& e = events[next_];
    // Script points count down from the top and the input counts up from the bottom: with a height
    // of 1920, y 900 becomes 1020.
    const Vector2 point{e.position.x, height - e.position.y};
    switch (e.action) {
      case ScriptAction::Down:
        input.mouseMove(point);
        input.mouseButton(0, true);
        break;
      case ScriptAction::Move: input.mouseMove(point); break;
      case ScriptAction::Up: input.mouseButton(0, false); break;
      case ScriptAction::Back: input.backKey(); break;
      case ScriptAction::Key:
        input.keyDown(static_cast<Key>(e.code));
        pendingUps_.push_back({e.frame + 1, ScriptAction::Key, e.code});
        break;
      case ScriptAction::KeyDown: input.keyDown(static_cast<Key>(e.code)); break;
      case ScriptAction::KeyUp: input.keyUp(static_cast<Key>(e.code)); break;
      case ScriptAction::Pad:
        input.padButton(static_cast<PadButton>(e.code), true);
        pendingUps_.push_back({e.frame + 1, ScriptAction::Pad, e.code});
        break;
      case ScriptAction::PadDown: input.padButton(static_cast<PadButton>(e.code), true); break;
      case ScriptAction::PadUp: input.padButton(static_cast<PadButton>(e.code), false); break;
      case ScriptAction::Click: {
        // The index advances before the element is looked up, so a skipped click still uses up its
        // path and later clicks keep theirs.
        const std::string& path = script_.clicks_[nextClick_++].path;
        Transform* t = FindElement(engine, path);
        RectTransform* rect = t ? RectTransform::find(t) : nullptr;
        if (!rect || !t->gameObject()->activeInHierarchy()) {
          // A script of a million bad clicks must not write a million log lines.
          if (skipped_ < kLoggedSkips)
            Log::warning("input script line " + std::to_string(e.line) + ": no visible element " + path +
                         " to click; skipped" + (skipped_ + 1 == kLoggedSkips ? " (later skipped clicks are not logged)" : ""));
          ++skipped_;
          break;
        }
        // The centre is passed on without the flip used for script points. The move comes before
        // the press so that the press lands on the element.
        input.mouseMove(rect->worldRect().center());
        input.mouseButton(0, true);
        pendingUps_.push_back({e.frame + 1, ScriptAction::Click, 0});
        break;
      }
    }
  }
}

}  // namespace platform
