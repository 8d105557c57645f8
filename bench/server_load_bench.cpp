// A bounded load on a real server over loopback: client threads that submit runs, read boards
// and themselves, with keep-alive connections; then the queue is verified with the stand-in
// verifier (a replay of almost no cost, so the figure is the server's own cost per submission:
// the child process, the database). Counters: requests per second, submissions settled per
// second on one worker, the process's resident memory after the load.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "server/server_fixture.h"

namespace {

using velmora::test::Base64;
using velmora::test::ServerFixture;
using velmora::test::StandInRun;
using velmora::test::TestPlayer;

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_ServerLoopbackLoad(benchmark::State& state) {
  const int clients = static_cast<int>(state.range(0));
  constexpr int kRounds = 100;  // per client: a submission, a board read, a read of oneself
  for (auto _ : state) {
    velmora::server::ServerSettings settings;
    settings.timeCheck = false;
    settings.keyPerMinute = 1e9;
    settings.keyBurst = 1e9;
    settings.addressPerMinute = 1e9;
    settings.addressBurst = 1e9;
    settings.submitPerMinute = 1e9;
    settings.registerPerMinute = 1e9;
    settings.threads = clients + 2;
    auto clock = std::make_unique<velmora::server::SystemClock>();
    ServerFixture f(settings, std::move(clock));
    std::vector<TestPlayer> players(static_cast<size_t>(clients));
    std::vector<int64_t> ids;
    for (auto& p : players) ids.push_back(f.join(p, "Load tester"));
    std::atomic<int64_t> requests{0}, failures{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", f.port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        const TestPlayer& me = players[static_cast<size_t>(c)];
        for (int r = 0; r < kRounds; ++r) {
          const int64_t score = 100 + c * kRounds + r;
          const std::string body = nlohmann::json{{"board", "normal"}, {"scoreTenths", score}, {"ticket", nullptr},
                                                  {"recording", Base64(StandInRun(score))}}
                                       .dump();
          const int64_t now = std::time(nullptr);
          auto submitted = client.Post("/v1/scores", me.sign("POST", "/v1/scores", body, now), body, "application/json");
          auto board = client.Get("/v1/boards/normal?limit=100&player=" + std::to_string(ids[static_cast<size_t>(c)]));
          auto self = client.Get("/v1/me", me.sign("GET", "/v1/me", "", now));
          requests += 3;
          if (!submitted || submitted->status != 202 || !board || board->status != 200 || !self || self->status != 200)
            ++failures;
        }
      });
    }
    for (auto& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto verifyStart = std::chrono::steady_clock::now();
    const int settled = f.verify();
    const double verifySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - verifyStart).count();
    state.counters["requests_per_s"] = static_cast<double>(requests) / seconds;
    state.counters["failed_rounds"] = static_cast<double>(failures);
    state.counters["settled_per_s_1_worker"] = settled / verifySeconds;
    state.counters["resident_mb"] = ResidentMb();
  }
}

BENCHMARK(BM_ServerLoopbackLoad)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
