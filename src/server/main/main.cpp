// velmora-server: the online boards. See docs/server.md.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "server/server_options.h"
#include "server/sql_connection.h"
#include "server/storage_factory.h"
#include "server/storage_pages.h"
#include "server/velmora_server.h"

// Exits with 2 for options or a game binary that cannot be used, 1 when the storage cannot be
// opened or the address cannot be listened on, and 0 otherwise.
int main(int argc, char** argv) {
  using namespace velmora::server;
  std::string error;
  const std::optional<ServerOptions> options = ParseServerOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "velmora-server: %s\n%s", error.c_str(), kServerUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(kServerUsage, stdout);
    return 0;
  }
  if (options->version) {
    std::printf("velmora-server %s\n", VelmoraServer::kVersion);
    return 0;
  }
  if (access(options->settings.verifier.gameBinary.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "velmora-server: --game-binary %s is not a program this account can run\n",
                 options->settings.verifier.gameBinary.c_str());
    return 2;
  }
  // The signals are taken by one thread of ours; every other thread inherits them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Has to come before any thread is started, since a thread takes its mask from its creator. A
  // thread left unblocked could receive SIGTERM and end the process before sigwait() sees it.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<Storage> storage;
  try {
    storage = OpenStorage(options->database, options->dataDir);
  } catch (const SqlError& e) {
    std::fprintf(stderr, "velmora-server: %s\n", e.what());
    return 1;
  }
  SystemClock clock;
  ServerSettings settings = options->settings;
  settings.pages = StoragePages(*storage, clock);
  VelmoraServer server(settings, *storage, clock);
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
  });
  std::fprintf(stderr, "velmora-server %s: listening on http://%s:%d/ (data in %s)\n", VelmoraServer::kVersion,
               options->settings.host.c_str(), options->settings.port, options->dataDir.c_str());
  const bool served = server.run();
  if (!served) std::fprintf(stderr, "velmora-server: cannot listen on %s:%d\n", options->settings.host.c_str(), options->settings.port);
  // After a failed listen no signal has come and the stopper still waits in sigwait(); this wakes
  // it so that join() can return. It must precede join(), which ends the life of the handle.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return served ? 0 : 1;
}
