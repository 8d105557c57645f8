/*
 * Brings up one PostgreSQL cluster per test program in a new folder under /tmp and hands out
 * numbered databases in it. shared() makes the single attempt and keeps its outcome; start() runs
 * initdb, appends settings and then runs pg_ctl, leaving a reason in whyNot when a step fails. As
 * root, start() first stores the postgres account's ids in gRunAsUid and gRunAsGid, because
 * DropToPostgres reads them for the children. freshDatabase() needs a cluster that has started.
 */
#include "server/postgres_cluster.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "server/postgres_connection.h"
#include "support/child_process.h"

namespace velmora::test {

namespace {

uid_t gRunAsUid = 0;
gid_t gRunAsGid = 0;

// Groups and gid change before the uid: once setuid has given up root, the other two calls would
// be refused. A failed change ends the process instead of going on as root.
void DropToPostgres() {
  if (gRunAsUid == 0) return;
  setgroups(0, nullptr);
  if (setgid(gRunAsGid) != 0 || setuid(gRunAsUid) != 0) _exit(126);
}

std::string Binaries() {
  if (const char* dir = std::getenv("VELMORA_PG_BINDIR")) return dir;
  return "/usr/lib/postgresql/15/bin";
}

std::string UrlFor(const std::string& folder, const std::string& database) {
  return "postgresql:///" + database + "?host=" + folder + "&user=velmora";
}

}  // namespace

PostgresCluster* PostgresCluster::shared(std::string& whyNot) {
  static std::unique_ptr<PostgresCluster> cluster;
  static std::string failure;
  // A failed attempt is remembered too, so later callers get the same reason without another
  // initdb.
  static bool tried = false;
  if (!tried) {
    tried = true;
    auto made = std::unique_ptr<PostgresCluster>(new PostgresCluster());
    if (made->start(failure)) cluster = std::move(made);
  }
  whyNot = failure;
  return cluster.get();
}

bool PostgresCluster::start(std::string& whyNot) {
  binaries_ = Binaries();
  if (access((binaries_ + "/initdb").c_str(), X_OK) != 0 || access((binaries_ + "/pg_ctl").c_str(), X_OK) != 0) {
    whyNot = "no PostgreSQL binaries in " + binaries_ + " (scripts/setup installs postgresql)";
    return false;
  }
  if (getuid() == 0) {
    const passwd* account = getpwnam("postgres");
    if (!account) {
      whyNot = "running as root and there is no postgres account to run the cluster as";
      return false;
    }
    gRunAsUid = account->pw_uid;
    gRunAsGid = account->pw_gid;
  }
  // Under /tmp: short enough for a socket's path, and open to the postgres account.
  std::string pattern = "/tmp/velmora-pg-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    whyNot = "no folder for the cluster";
    return false;
  }
  folder_ = pattern;
  // mkdtemp opens the folder to its owner alone, and initdb has to create data inside it as
  // postgres.
  if (gRunAsUid != 0 && chown(folder_.c_str(), gRunAsUid, gRunAsGid) != 0) {
    whyNot = "cannot hand the cluster's folder to postgres";
    return false;
  }
  const std::string data = folder_ + "/data";
  const ChildResult init = RunChild({binaries_ + "/initdb", "-D", data, "-U", "velmora", "--auth=trust", "-E", "UTF8",
                                     "--no-sync", "--no-instructions"},
                                    {}, DropToPostgres);
  if (!init.exited || init.code != 0) {
    whyNot = "initdb failed: " + init.out;
    return false;
  }
  {
    // Appended settings win over earlier ones of the same name. The block closes the file before
    // pg_ctl starts the server that reads it.
    std::ofstream conf(data + "/postgresql.conf", std::ios::app);
    conf << "\nunix_socket_directories = '" << folder_ << "'\nlisten_addresses = ''\nfsync = off\n"
         << "synchronous_commit = off\nfull_page_writes = off\nmax_connections = 60\n";
  }
  const ChildResult started =
      RunChild({binaries_ + "/pg_ctl", "-D", data, "-l", folder_ + "/log", "-w", "start"}, {}, DropToPostgres);
  if (!started.exited || started.code != 0) {
    whyNot = "pg_ctl start failed: " + started.out;
    return false;
  }
  running_ = true;
  return true;
}

std::string PostgresCluster::freshDatabase() {
  const std::string name = "velmora_test_" + std::to_string(++databases_);
  velmora::server::PostgresConnection admin(UrlFor(folder_, "postgres"));
  admin.script("CREATE DATABASE " + name);  // a name of ours, never outside text
  return UrlFor(folder_, name);
}

PostgresCluster::~PostgresCluster() {
  if (running_)
    RunChild({binaries_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"}, {}, DropToPostgres);
  // A start that failed after mkdtemp leaves a folder as well, so removal does not depend on
  // running_.
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace velmora::test
