// The server's rules on their own: names, base64, periods, rate limits, the verdict on a
// replayed run, and the achievement table against the game's.
#include <gtest/gtest.h>

#include "meta/achievement_definitions.h"
#include "meta/gpgs_ids.h"
#include "server/achievement_rules.h"
#include "server/board_period.h"
#include "server/display_name.h"
#include "server/rate_limiter.h"
#include "server/run_verdict.h"
#include "server/verifier.h"
#include "wire/encoding.h"

using namespace velmora::server;
using namespace velmora::wire;

namespace {

// Length is counted in code points after the outer spaces are trimmed. "  Al  " is refused because
// two characters remain, while the three emoji pass although they take twelve bytes.
TEST(ServerNames, TrimmedPrintableThreeToTwentyCharacters) {
  // The row with a NUL gives its length of 4 explicitly, since a string built from the bare
  // pointer would stop at "ab" and be refused for its length, not for the control character. The
  // literal before "abc" is split because a hex escape would otherwise swallow the letters as
  // further digits.
  struct Case {
    std::string raw;
    std::optional<std::string> kept;
  } cases[] = {
      {"Ada", "Ada"},
      {"  Ada Lovelace \t", std::nullopt},  // a tab is a control character, even at the end
      {"  Ada Lovelace  ", "Ada Lovelace"},
      {"Al", std::nullopt},
      {"  Al  ", std::nullopt},
      {"12345678901234567890", "12345678901234567890"},
      {"123456789012345678901", std::nullopt},
      {"Zo\xc3\xab", "Zo\xc3\xab"},                                         // three characters, four bytes
      {"\xf0\x9f\x99\x82\xf0\x9f\x99\x82\xf0\x9f\x99\x82", "\xf0\x9f\x99\x82\xf0\x9f\x99\x82\xf0\x9f\x99\x82"},
      {"a\nbc", std::nullopt},
      {"abc\x7f", std::nullopt},
      {"ab\xc2\x85z", std::nullopt},      // C1 next line
      {"ab\xe2\x80\xa8z", std::nullopt},  // line separator
      {"\xff\xfe" "abc", std::nullopt},   // not UTF-8
      {"ab\xc0\xafz", std::nullopt},      // overlong
      {"ab\xed\xa0\x80z", std::nullopt},  // a surrogate
      {"abc\xe2\x82", std::nullopt},      // cut short
      {std::string("ab\0c", 4), std::nullopt},
      {"     ", std::nullopt},
      {"<script>", "<script>"},  // kept as text; pages escape it
  };
  for (const Case& c : cases) EXPECT_EQ(CleanDisplayName(c.raw), c.kept) << "name: " << c.raw;
}

TEST(ServerEncoding, Base64DecodesStrictlyAndChecksTheSizeFirst) {
  struct Case {
    std::string text;
    // The limit applies to the decoded bytes and is inclusive: "YWJj" gives exactly three bytes
    // and passes a cap of 3, while "YWJjZA==" would give four and is refused as TooLarge.
    size_t cap;
    // Each byte string may have just one accepted spelling. "YQ==" is "a"; in "YR==" the R has the
    // value 17, binary 010001, whose last four bits fall under the padding and are not zero, so it
    // is Malformed.
    Base64Error error;
    std::string bytes;
  } cases[] = {
      {"", 10, Base64Error::None, ""},
      {"YQ==", 10, Base64Error::None, "a"},
      {"YWI=", 10, Base64Error::None, "ab"},
      {"YWJj", 10, Base64Error::None, "abc"},
      {"YWJjZA==", 3, Base64Error::TooLarge, ""},
      {"YWJj", 3, Base64Error::None, "abc"},
      {"YWJ", 10, Base64Error::Malformed, ""},
      {"YW=j", 10, Base64Error::Malformed, ""},
      {"Y===", 10, Base64Error::Malformed, ""},
      {"YR==", 10, Base64Error::Malformed, ""},  // bits under the padding
      {"YW\nj", 10, Base64Error::Malformed, ""},
      {"YW-_", 10, Base64Error::Malformed, ""},  // the URL alphabet is not ours
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    EXPECT_EQ(DecodeBase64(c.text, c.cap, out), c.error) << c.text;
    // The output is compared only on success, so these cases promise nothing about what the vector
    // holds after an error.
    if (c.error == Base64Error::None) {
      EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes) << c.text;
    }
  }
  // Every byte value goes through once, which also covers zero and bytes above 127. As 256 is 85
  // groups of three and one byte over, the text ends in two padding characters.
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  std::vector<uint8_t> back;
  ASSERT_EQ(DecodeBase64(EncodeBase64(reinterpret_cast<const uint8_t*>(all.data()), all.size()), 1000, back),
            Base64Error::None);
  EXPECT_EQ(std::string(back.begin(), back.end()), all);
}

TEST(ServerBoards, WeeksStartOnMondayAndDaysAtMidnightUtc) {
  constexpr int64_t monday = 1'799'020'800;  // 2027-01-04 00:00:00 UTC
  // Periods are half open: the last second of Sunday still belongs to the old week and the next
  // second starts the new one. Day 0 of UNIX time lies three days after a Monday, so time 0 falls
  // in a week that starts at -259200, and a start may be negative.
  struct Case {
    int64_t at;
    Period period;
    int64_t start;
  } cases[] = {
      {monday, Period::Week, monday},
      {monday + 2 * 86400 + 43200, Period::Week, monday},  // Wednesday noon
      {monday + 7 * 86400 - 1, Period::Week, monday},      // Sunday 23:59:59
      {monday + 7 * 86400, Period::Week, monday + 7 * 86400},
      {monday - 1, Period::Week, monday - 7 * 86400},
      {monday + 2 * 86400 + 43200, Period::Day, monday + 2 * 86400},
      {monday + 86400 - 1, Period::Day, monday},
      {monday + 12345, Period::All, 0},
      {0, Period::Week, -3 * 86400},  // 1970-01-01 was a Thursday
  };
  for (const Case& c : cases)
    EXPECT_EQ(PeriodStart(c.period, c.at), c.start) << c.at << " " << PeriodName(c.period);
}

TEST(ServerRateLimits, BurstThenOneTokenAtTheRefillRate) {
  ManualClock clock(0);
  // The rate is per minute and the bucket starts full. take returns 0 when it grants a token and a
  // positive wait when it refuses, here 1 because the next token is a second away.
  RateLimiter limiter(clock, 60, 3);  // one a second, three at once
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.take("a"), 0) << i;
  EXPECT_EQ(limiter.take("a"), 1);
  EXPECT_EQ(limiter.take("b"), 0) << "each name has its own bucket";
  clock.advanceMs(999);
  EXPECT_GT(limiter.take("a"), 0);
  // The refused call at 999 ms must cost nothing: one more millisecond completes the token, and
  // the take that follows succeeds. The one after it finds the bucket empty again.
  clock.advanceMs(1);
  EXPECT_EQ(limiter.take("a"), 0);
  EXPECT_GT(limiter.take("a"), 0);
  // Ten minutes at this rate would bring 600 tokens, but only three may be waiting.
  clock.advanceMs(10 * 60'000);  // long idle: full again, never more than the burst
  for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.take("a"), 0) << i;
  EXPECT_GT(limiter.take("a"), 0);
}

TEST(ServerVerdicts, ListedOnlyWhenTheReplayAndTheClockAgree) {
  const auto report = [](int64_t score, int64_t claimed, double seconds, std::string result = "verified") {
    VerifierReport r;
    r.result = std::move(result);
    // A result other than "verified" carries a reason text, as a failed replay would. runSeconds
    // is left untouched here and is set only through withRunSeconds.
    r.reason = r.result == "verified" ? "" : "why";
    r.scoreTenths = score;
    r.claimedTenths = claimed;
    r.difficulty = "normal";
    r.recordedSeconds = seconds;
    return VerifierOutcome{r, {}};
  };
  // Works on a copy of the outcome. The report must be present, because it is dereferenced without
  // a check.
  const auto withRunSeconds = [](VerifierOutcome o, double seconds) {
    o.report->runSeconds = seconds;
    return o;
  };
  const auto run = [](int64_t score, std::optional<double> realSeconds, std::string board = "normal") {
    RunRow r;
    r.scoreTenths = score;
    r.board = std::move(board);
    r.submittedAtMs = 1'000'000'000;
    // The ticket's issue time is counted back from the submission: 32.5 real seconds put it 32500
    // ms earlier. Without a value the run has no ticket, as for one played offline, and there is
    // no elapsed time to judge.
    if (realSeconds) r.ticketIssuedAtMs = r.submittedAtMs - static_cast<int64_t>(*realSeconds * 1000);
    return r;
  };
  struct Case {
    const char* what;
    // The rows around 30 seconds bracket the leeway: 27.5 and 32.5 pass, 27.0 and 33.0 do not. For
    // a 600 second run 611.9 still passes, so the leeway cannot be a fixed number of seconds.
    RunRow run;
    // A "verified" result is not enough by itself: a replay of 500 against a claim of 572 is still
    // refused. When runSeconds is set it replaces the recording's length in the clock check, so 95
    // recorded seconds with a 30 second run match a ticket 30 seconds old; a run longer than its
    // recording is refused.
    VerifierOutcome outcome;
    // When false, the elapsed time is ignored, so 300 real seconds for a 30 second replay are
    // accepted.
    bool timeCheck;
    bool accepted;
    // A piece of the expected reason. Empty text is found in every string, so those rows check
    // only the accepted flag.
    std::string reasonHas;
  } cases[] = {
      {"a true run", run(572, 30.0), report(572, 572, 30), true, true, ""},
      {"offline: no clock to compare", run(572, std::nullopt), report(572, 572, 30), true, true, ""},
      {"latency inside the leeway", run(572, 32.5), report(572, 572, 30), true, true, ""},
      {"a little early inside the leeway", run(572, 27.5), report(572, 572, 30), true, true, ""},
      {"slowed down", run(572, 33.0), report(572, 572, 30), true, false, "slowed down"},
      {"slowed down a lot", run(572, 300), report(572, 572, 30), true, false, "slowed down"},
      {"fast-forwarded", run(572, 27.0), report(572, 572, 30), true, false, "fast-forwarded"},
      {"precomputed", run(572, 0.5), report(572, 572, 30), true, false, "precomputed"},
      {"the leeway grows with the run", run(572, 611.9), report(572, 572, 600), true, true, ""},
      {"time check off", run(572, 300), report(572, 572, 30), false, true, ""},
      {"edited score", run(900, 30), report(572, 572, 30), true, false, "not the replay's"},
      {"edited inputs", run(900, 30), report(572, 900, 30, "differs"), true, false, "differs"},
      {"claim and replay differ", run(572, 30), report(500, 572, 30), true, false, "differs"},
      {"other version", run(572, 30), report(0, 0, 0, "cannot-verify"), true, false, "cannot be verified"},
      {"another board", run(572, 30, "hard"), report(572, 572, 30), true, false, "normal run, not hard"},
      {"no report", run(572, 30), VerifierOutcome{std::nullopt, "verifier timed out"}, true, false,
       "verifier timed out"},
      {"time in the menu before the ticket counts for nothing", run(572, 30.0), withRunSeconds(report(572, 572, 95), 30),
       true, true, ""},
      {"the run's own time, slowed down", run(572, 40.0), withRunSeconds(report(572, 572, 95), 30), true, false,
       "slowed down"},
      {"a run's time longer than the recording's", run(572, 30.0), withRunSeconds(report(572, 572, 20), 30), true,
       false, "no valid time"},
  };
  for (const Case& c : cases) {
    const Verdict v = JudgeRun(c.run, c.outcome, c.timeCheck);
    EXPECT_EQ(v.accepted, c.accepted) << c.what << ": " << v.reason;
    EXPECT_NE(v.reason.find(c.reasonHas), std::string::npos) << c.what << ": " << v.reason;
  }
}

// The verifier is the game, but its report is still read as outside text.
TEST(ServerVerdicts, ReportsAreReadWithTheirTypesOrNotAtAll) {
  // The fields are kept without braces or a result, so each case can put its own text before and
  // after them.
  const std::string full =
      R"("scoreTenths":572,"claimedTenths":572,"difficulty":"normal","pilot":false,"recordedSeconds":30.5)";
  // "cannot-verify" may leave out the score fields, but "verified" needs them all.
  // 18446744073709551615 is the largest unsigned 64-bit number and would not fit a signed score.
  // An optional field with a bad value, such as frames of 1e300, refuses the whole report instead
  // of being dropped.
  struct Case {
    std::string text;
    bool read;
  } cases[] = {
      {R"({"result":"verified","reason":"",)" + full + "}", true},
      {R"({"result":"verified",)" + full + R"(,"runSeconds":29,"frames":1830,"powerupsPicked":3})", true},
      {R"({"result":"cannot-verify","reason":"other version"})", true},
      {R"({"result":"verified","reason":""})", false},
      {R"({"result":"maybe",)" + full + "}", false},
      {R"({"result":"verified","scoreTenths":57.2,"claimedTenths":572,"difficulty":"normal","pilot":false,"recordedSeconds":30})",
       false},
      {R"({"result":"verified","scoreTenths":572,"claimedTenths":5799999999999999999999999999,"difficulty":"normal","pilot":false,"recordedSeconds":30})",
       false},
      {R"({"result":"verified","scoreTenths":572,"claimedTenths":18446744073709551615,"difficulty":"normal","pilot":false,"recordedSeconds":30})",
       false},
      {R"({"result":"verified","scoreTenths":572,"claimedTenths":572,"difficulty":"normal","pilot":"no","recordedSeconds":30})",
       false},
      {R"({"result":"verified","scoreTenths":572,"claimedTenths":572,"difficulty":"normal","recordedSeconds":30})", false},
      {R"({"result":"verified",)" + full + R"(,"frames":1e300})", false},
      {R"({"result":"verified",)" + full + R"(,"runSeconds":"long"})", false},
      {"[1]", false},
      {R"({"result":)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseVerifierReport(c.text).has_value(), c.read) << c.text;
  // The loop only shows that a report was read; this one checks the values. runSeconds is written
  // as the integer 29 and must still arrive as a double.
  const auto read = ParseVerifierReport(R"({"result":"verified",)" + full + R"(,"runSeconds":29})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->claimedTenths, 572);
  EXPECT_EQ(read->runSeconds, 29.0);
  EXPECT_EQ(read->recordedSeconds, 30.5);
}

TEST(ServerAchievements, TheServersTableIsTheGames) {
  // The API names achievements as the game's code does; the game's table holds the service's ids.
  using velmora::GPGSIds;
  // Pairs the server's name with the game's id, in table order. A new achievement needs its row
  // here at the same position as in both tables.
  const std::pair<std::string_view, std::string_view> named[] = {
      {"achievement_score_50", GPGSIds::achievement_score_50},
      {"achievement_score_100", GPGSIds::achievement_score_100},
      {"achievement_score_150", GPGSIds::achievement_score_150},
      {"achievement_score_200", GPGSIds::achievement_score_200},
      {"achievement_played_25_games", GPGSIds::achievement_played_25_games},
      {"achievement_played_50_games", GPGSIds::achievement_played_50_games},
      {"achievement_played_100_games", GPGSIds::achievement_played_100_games},
      {"achievement_pickup_50_collectibles", GPGSIds::achievement_pickup_50_collectibles},
      {"achievement_pickup_100_collectibles", GPGSIds::achievement_pickup_100_collectibles},
  };
  const auto game = velmora::AchievementDefinitions();
  const auto server = AchievementRules();
  // The sizes must match before the loop, which uses one index for all three tables.
  ASSERT_EQ(game.size(), server.size());
  ASSERT_EQ(game.size(), std::size(named));
  for (size_t i = 0; i < game.size(); ++i) {
    EXPECT_EQ(server[i].id, named[i].first) << i;
    EXPECT_EQ(game[i].id, named[i].second) << named[i].first;
    EXPECT_EQ(game[i].threshold, server[i].threshold) << game[i].id;
    // A goal that is neither BestScore nor GamesPlayed is taken as PowerupsPicked, so a further
    // kind of goal needs its own branch here.
    const AchievementMeasure measure = game[i].goal == velmora::AchievementGoal::BestScore   ? AchievementMeasure::BestNormalScore
                                       : game[i].goal == velmora::AchievementGoal::GamesPlayed ? AchievementMeasure::RunsPlayed
                                                                                             : AchievementMeasure::PowerupsPicked;
    EXPECT_EQ(server[i].measure, measure) << game[i].id;
  }
}

TEST(ServerAchievements, ThresholdsHoldAtTheirExactValue) {
  // Totals are the best normal score in tenths, accepted runs and powerups picked. A threshold of
  // 50 points is therefore 500, which earns it while 499 does not. A best of -1 means no normal
  // run yet and must not earn a score achievement.
  struct Case {
    const char* id;
    PlayerTotals totals;
    bool earned;
  } cases[] = {
      {"achievement_score_50", {500, 1, 0}, true},
      {"achievement_score_50", {499, 1, 0}, false},
      {"achievement_score_50", {-1, 1, 0}, false},
      {"achievement_score_200", {2000, 1, 0}, true},
      {"achievement_played_25_games", {-1, 24, 0}, false},
      {"achievement_played_25_games", {-1, 25, 0}, true},
      {"achievement_pickup_100_collectibles", {-1, 3, 99}, false},
      {"achievement_pickup_100_collectibles", {-1, 3, 100}, true},
  };
  for (const Case& c : cases) {
    const AchievementRule* rule = FindAchievementRule(c.id);
    // Stops at an unknown id, since the next line dereferences the rule.
    ASSERT_NE(rule, nullptr) << c.id;
    EXPECT_EQ(IsEarned(*rule, c.totals), c.earned) << c.id << " " << c.totals.bestNormalTenths << " "
                                                   << c.totals.acceptedRuns << " " << c.totals.powerupsPicked;
  }
}

}  // namespace
