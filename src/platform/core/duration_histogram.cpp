#include "platform/core/duration_histogram.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kSmallestMs = 1e-3;
constexpr double kLargestMs = 1e5;
constexpr double kStep = 1.01;  // each bucket's upper bound over its lower one
const double kLogStep = std::log(kStep);
const size_t kBuckets = static_cast<size_t>(std::ceil(std::log(kLargestMs / kSmallestMs) / kLogStep)) + 2;

// Bucket 0 holds everything up to kSmallestMs; bucket i > 0 [kSmallestMs·step^(i-1), ·step^i).
size_t bucketOf(double ms) {
  if (!(ms > kSmallestMs)) return 0;  // NaN too
  const double i = std::floor(std::log(ms / kSmallestMs) / kLogStep) + 1;
  return std::min(kBuckets - 1, static_cast<size_t>(i));
}

// The geometric middle of the bucket.
double valueOf(size_t bucket) {
  if (bucket == 0) return kSmallestMs;
  return kSmallestMs * std::pow(kStep, static_cast<double>(bucket) - 0.5);
}
}  // namespace

DurationHistogram::DurationHistogram() : buckets_(kBuckets, 0) {}

void DurationHistogram::add(double milliseconds) {
  ++buckets_[bucketOf(milliseconds)];
  ++count_;
}

double DurationHistogram::percentile(double p) const {
  if (count_ == 0) return 0;
  const double clamped = std::clamp(p, 0.0, 1.0);
  const auto rank = static_cast<uint64_t>(clamped * static_cast<double>(count_ - 1) + 0.5);
  uint64_t seen = 0;
  for (size_t i = 0; i < buckets_.size(); ++i) {
    seen += buckets_[i];
    if (seen > rank) return valueOf(i);
  }
  return valueOf(buckets_.size() - 1);
}

}  // namespace platform
