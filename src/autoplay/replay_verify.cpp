/*
 * Checks a recording by playing it again from the same starting data and comparing the score of
 * each run. VerifyReplay first refuses what the header alone rules out, then moves the data root
 * to the work directory, lays out the start files there and runs the replay. The return code
 * separates a recording that can't be judged (kCannotVerify) from one that was judged and failed
 * (kScoreDiffers) or passed (kVerified). Results for the reader go to out, and reasons for
 * refusing, failing or stopping early go to err.
 */
#include "autoplay/replay_verify.h"

#include <ostream>
#include <vector>

#include "autoplay/autoplay_session.h"
#include "autoplay/recording.h"
#include "autoplay/run_log.h"
#include "data/score_text.h"
#include "platform/automation/input_script.h"
#include "platform/services/atomic_file.h"
#include "platform/services/paths.h"
#include "platform/services/service_file.h"

namespace velmora {

namespace {

// Puts the data the session started from into the (empty) data root.
bool writeStart(const std::optional<std::string>& bytes, const std::filesystem::path& file, std::string& error) {
  // No bytes means the session began without this file, so its absence is the right state and
  // counts as success.
  if (!bytes) return true;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  return platform::WriteFileAtomically(file, *bytes, &error);
}

}  // namespace

// Writes to wherever the paths point at the time of the call, so the data root has to be set
// before. Stops at the first file that fails, leaving its reason in error.
bool LayOutStartData(const Recording& r, std::string& error) {
  return writeStart(r.startSave, platform::Paths::persistentDataPath() / "Data" / "velmora.dat", error) &&
         writeStart(r.startPrefs, platform::Paths::configPath() / "prefs.json", error) &&
         writeStart(r.startServices, platform::ServicesDataPath() / "game_service.json", error);
}

int VerifyReplay(const VerifyOptions& o, std::ostream& out, std::ostream& err) {
  const std::string name = o.replay.string();
  // Writes the reason and yields the code, so each refusal below is a single return.
  auto cannot = [&](const std::string& why) {
    err << "velmora: --verify " << name << ": cannot verify: " << why << "\n";
    return kCannotVerify;
  };
  Recording recording;
  std::string error;
  if (!LoadRecording(o.replay, recording, error, o.limits)) return cannot(error);
  // Checks the input lines as well, which the header reader passes over, before any data is laid
  // out.
  if (!platform::InputScript::parse(recording.text, &error)) return cannot(error);
  recording.text = std::string();  // the replay reads the file again
  if (recording.version.empty() || recording.content.empty())
    return cannot(
        "it was recorded before recordings carried the game version and content hash "
        "(it still plays with --replay)");
  // Version and content must match exactly, since a change in either can alter how the same input
  // plays; a differing score would then prove nothing.
  if (recording.version != VELMORA_VERSION)
    return cannot("it was recorded with velmora " + recording.version + "; this is velmora " + VELMORA_VERSION);
  if (recording.content != ContentHash())
    return cannot("it was played on other game content (" + recording.content + "; this game's content is " +
                  ContentHash() + ")");
  if (!recording.hasScores) return cannot("it holds no recorded scores");
  // Without the starting save and preferences the replay would begin from another state than the
  // session did.
  if (!recording.hasStart) return cannot("it does not carry the data its session started from");

  // Must come before the layout and the replay, so that both use the work directory.
  platform::Paths::setDataRoot(o.workDir);
  if (!LayOutStartData(recording, error)) return cannot("its start data cannot be laid out: " + error);

  AutoplayOptions a;
  a.replayFile = o.replay;
  a.versionURL = o.versionURL;
  a.frameLimit = o.frameLimit;
  a.stopRequested = o.stopRequested;
  a.limits = o.limits;
  std::vector<float> scores;  // the floats themselves, not the report's rounded numbers
  a.onRunEnded = [&](platform::Engine&, const RunRecord& run) { scores.push_back(run.score); };
  AutoplayResult r = RunAutoplay(a);
  // A refused replay was not judged, so it is reported as unverifiable; one that started but
  // didn't play out counts as a mismatch.
  if (r.refused) return cannot(r.error);
  if (!r.ok) {
    err << "velmora: --verify " << name << ": does not match: the replay does not play out (" << r.error << ")\n";
    return kScoreDiffers;
  }

  // An interruption from outside says nothing about the recording, so the runs finished so far
  // aren't judged.
  if (r.stoppedBy == "signal") {
    err << "velmora: --verify " << name << ": cannot verify: stopped by a signal before its end\n";
    return kCannotVerify;
  }
  const auto& runs = r.report["runs"];
  // Cut short by --frames: the runs replayed are checked, the rest are not played.
  const bool cut = r.stoppedBy == "frames";
  // With 5 recorded runs and 3 replayed, a replay cut by the frame limit can still match, while
  // one that ran to its end fails here even if those 3 agree. More runs than recorded fail in both
  // cases.
  bool same = cut ? runs.size() <= recording.scores.size() : runs.size() == recording.scores.size();
  out << name << ": " << runs.size() << (runs.size() == 1 ? " run" : " runs") << " replayed\n";
  for (size_t i = 0; i < runs.size(); ++i) {
    // The report's number stands in only when the callback delivered fewer scores than the report
    // lists.
    const float score = i < scores.size() ? scores[i] : runs[i]["score"].get<float>();
    const bool recorded = i < recording.scores.size();
    // Compared without a tolerance: the replay has to arrive at the very float read from the
    // header. Testing recorded first keeps the index in range.
    const bool match = recorded && score == recording.scores[i];
    same = same && match;
    out << "  run " << i + 1 << " (" << runs[i]["difficulty"].get<std::string>() << "): score " << FormatScoreText(score);
    if (!match)
      out << (recorded ? ", recorded " + FormatScoreText(recording.scores[i]) : std::string(", not in the recording"));
    out << "\n";
  }
  // Lists recorded runs that the replay didn't reach. It doesn't touch the verdict, which the
  // count comparison above has already settled.
  for (size_t i = runs.size(); i < recording.scores.size(); ++i)
    out << "  run " << i + 1 << ": recorded " << FormatScoreText(recording.scores[i])
        << (cut ? ", not replayed\n" : ", never played\n");
  // Comes before the early-stop case, so a wrong score in a shortened replay is still a mismatch.
  if (!same) {
    err << "velmora: --verify " << name << ": does not match: the replay scores differ from the recorded ones\n";
    return kScoreDiffers;
  }
  // Ends with the same code as a full match, and the text says how many of the recorded runs it
  // covers.
  if (cut) {
    err << "velmora: --verify " << name << ": stopped by --frames after " << r.report["frames"].get<uint64_t>() << " frames: " << runs.size() << " of "
        << recording.scores.size() << " recorded runs replayed, and those match\n";
    out << "stopped early: the runs replayed match the recording\n";
    return kVerified;
  }
  out << "verified: every score matches the recording\n";
  return kVerified;
}

}  // namespace velmora
