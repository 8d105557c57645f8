/*
 * Decides whether a named caller may go on now or how many seconds it must wait, working out the
 * refill from the time passed whenever a bucket is used.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace velmora::server {

int64_t RateLimiter::take(const std::string& name) {
  if (perMinute_ <= 0) return 0;  // off
  const int64_t now = clock_.nowMs();
  std::lock_guard lock(mutex_);
  if (now - lastSweepMs_ > 60'000) forgetFullBuckets(now);
  auto [it, fresh] = buckets_.try_emplace(name, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!fresh) {
    const double refill = double(std::max<int64_t>(0, now - bucket.atMs)) / 60'000.0 * perMinute_;
    bucket.tokens = std::min(burst_, bucket.tokens + refill);
    bucket.atMs = now;
  }
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return 0;
  }
  // With 0.25 tokens left at 1 per minute, 0.75 / 1 * 60 gives 45 seconds; fractions are rounded
  // up so that the wait is long enough.
  const double wait = (1.0 - bucket.tokens) / perMinute_ * 60.0;
  return std::max<int64_t>(1, static_cast<int64_t>(std::ceil(wait)));
}

void RateLimiter::forgetFullBuckets(int64_t nowMs) {
  lastSweepMs_ = nowMs;
  std::erase_if(buckets_, [&](const auto& entry) {
    const double refill = double(std::max<int64_t>(0, nowMs - entry.second.atMs)) / 60'000.0 * perMinute_;
    return entry.second.tokens + refill >= burst_;
  });
}

}  // namespace velmora::server
