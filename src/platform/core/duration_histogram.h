#pragma once
// Percentiles of any number of durations in fixed memory (about 15 KB): each sample lands in a
// bucket 1% wide, from 1 microsecond to 100 seconds, so a percentile is right to within 1%.
// A session of millions of frames keeps no list of them.
//
//   DurationHistogram frames;  frames.add(ms);  frames.percentile(0.99);

#include <cstdint>
#include <vector>

namespace platform {

class DurationHistogram {
 public:
  DurationHistogram();
  void add(double milliseconds);
  // The value at rank round(p * (count - 1)) of the sorted samples, p in [0, 1]; 0 when empty.
  double percentile(double p) const;
  uint64_t count() const { return count_; }

 private:
  std::vector<uint64_t> buckets_;
  uint64_t count_ = 0;
};

}  // namespace platform
