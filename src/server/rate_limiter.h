#pragma once
// Token buckets by name (a key, an address): `burst` requests at once, refilled at `perMinute`.
// Thread-safe. Buckets that have filled up again are forgotten, so memory follows the
// number of recent callers, not of all callers ever seen.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/clock.h"

namespace velmora::server {

class RateLimiter {
 public:
  RateLimiter(Clock& clock, double perMinute, double burst) : clock_(clock), perMinute_(perMinute), burst_(burst) {}
  // 0 when the request may go ahead (a token is taken); otherwise the seconds to wait (>= 1).
  int64_t take(const std::string& name);

 private:
  struct Bucket {
    double tokens;
    int64_t atMs;
  };
  void forgetFullBuckets(int64_t nowMs);

  Clock& clock_;
  double perMinute_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  int64_t lastSweepMs_ = 0;
};

}  // namespace velmora::server
