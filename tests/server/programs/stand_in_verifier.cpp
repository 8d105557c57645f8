// A stand-in for `velmora --verify-run FILE --report OUT.json`: its "recording" is a small text
// of "name value" lines saying what the replay finds, so the server's tests can make every
// kind of run (a true one, an edited score, a slowed one) and every kind of verifier (one that
// hangs, spins, crashes or writes nonsense).
//
//   score 572         the replayed score in tenths
//   claimed 572       the score the recording claims (default: score)
//   difficulty normal
//   pilot 0
//   seconds 30.5      the real time the recording covers
//   run 29.0          the part of it after the run left the menu (runSeconds; absent by default)
//   powerups 3
//   result cannot-verify   (default: verified when score equals claimed, else differs)
//   behave hang|spin|crash|garbage|silent   (default: write the report)
//   behave descriptors   cannot verify, and says how many files it was left open beyond 0-2

#include <unistd.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 5 || std::strcmp(argv[1], "--verify-run") != 0 || std::strcmp(argv[3], "--report") != 0) {
    std::fprintf(stderr, "usage: stand_in_verifier --verify-run FILE --report OUT.json\n");
    return 2;
  }
  std::ifstream in(argv[2]);
  std::map<std::string, std::string> field;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, value;
    if (words >> name >> value) field[name] = value;
  }
  in.close();
  const auto get = [&](const char* name, const char* fallback) {
    const auto it = field.find(name);
    return it == field.end() ? std::string(fallback) : it->second;
  };
  const std::string behave = get("behave", "report");
  if (behave == "hang") {
    for (;;) pause();
  }
  if (behave == "spin") {
    volatile unsigned long n = 0;
    for (;;) n = n + 1;
  }
  if (behave == "crash") std::abort();
  if (behave == "silent") return 0;
  int descriptors = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
      const int fd = std::atoi(entry->d_name);
      if (entry->d_name[0] != '.' && fd > 2 && fd != own) ++descriptors;
    }
    closedir(dir);
  }
  std::FILE* out = std::fopen(argv[4], "w");
  if (!out) return 2;
  if (behave == "garbage") {
    std::fputs("{\"result\": \"verified\", \"scoreTenths\": \"many\"", out);
    std::fclose(out);
    return 0;
  }
  const std::string score = get("score", "0");
  const std::string claimed = get("claimed", score.c_str());
  std::string result = get("result", score == claimed ? "verified" : "differs");
  std::string reason = result == "verified" ? "" : result == "differs" ? "score differs" : "unknown format";
  if (behave == "descriptors") result = "cannot-verify", reason = std::to_string(descriptors) + " descriptors open";
  std::fprintf(out,
               "{\"result\":\"%s\",\"reason\":\"%s\",\"scoreTenths\":%s,\"claimedTenths\":%s,\"difficulty\":\"%s\","
               "\"pilot\":%s,\"recordedSeconds\":%s,\"frames\":%d,\"version\":\"0.3.0\",\"contentHash\":\"00\","
               "\"powerupsPicked\":%s,\"simulatedSeconds\":%s}\n",
               result.c_str(), reason.c_str(), score.c_str(), claimed.c_str(), get("difficulty", "normal").c_str(),
               get("pilot", "0") == "1" ? "true" : "false", get("seconds", "30").c_str(),
               std::atoi(get("seconds", "30").c_str()) * 60, get("powerups", "0").c_str(), get("seconds", "30").c_str());
  if (field.count("run")) {
    std::fseek(out, -2, SEEK_CUR);  // reopen the object before its closing brace and newline
    std::fprintf(out, ",\"runSeconds\":%s}\n", field["run"].c_str());
  }
  std::fclose(out);
  return result == "verified" ? 0 : result == "differs" ? 1 : 2;
}
