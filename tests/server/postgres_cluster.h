#pragma once
// A throwaway PostgreSQL cluster from Debian's binaries (initdb, pg_ctl), listening only on a
// unix socket in a fresh folder, started once per test program and removed at its end. Each
// test gets a database of its own. Root runs the binaries as the `postgres` account (initdb
// refuses root).

#include <string>

namespace velmora::test {

class PostgresCluster {
 public:
  // The program's cluster, started on first use; nullptr when it cannot run here (whyNot says).
  static PostgresCluster* shared(std::string& whyNot);
  // A new, empty database; its connection URL.
  std::string freshDatabase();
  ~PostgresCluster();

 private:
  PostgresCluster() = default;
  bool start(std::string& whyNot);

  std::string folder_;
  std::string binaries_;
  bool running_ = false;
  int databases_ = 0;
};

}  // namespace velmora::test
