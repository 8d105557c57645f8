// Percentiles of durations in fixed memory, against the exact ones of a sorted list.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/duration_histogram.h"
#include "platform/core/random.h"

namespace {

using platform::DurationHistogram;

double Exact(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

TEST(DurationHistogram, PercentilesWithinOnePercentOfTheSortedSamples) {
  platform::Random::initState(11);
  DurationHistogram h;
  std::vector<double> samples;
  // Frame times as a session sees them: mostly tens of microseconds, a tail of slow frames.
  for (int i = 0; i < 50000; ++i) {
    double ms = platform::Random::Range(0.02f, 0.2f);
    if (i % 97 == 0) ms = platform::Random::Range(5.0f, 40.0f);
    samples.push_back(ms);
    h.add(ms);
  }
  EXPECT_EQ(h.count(), samples.size());
  for (double p : {0.0, 0.5, 0.9, 0.99, 0.999, 1.0}) {
    const double exact = Exact(samples, p);
    EXPECT_NEAR(h.percentile(p), exact, exact * 0.01) << "p" << p;
  }
}

TEST(DurationHistogram, EdgeCases) {
  DurationHistogram h;
  EXPECT_EQ(h.percentile(0.5), 0) << "empty";
  h.add(3.0);
  EXPECT_NEAR(h.percentile(0.0), 3.0, 0.03) << "one sample is every percentile";
  EXPECT_NEAR(h.percentile(1.0), 3.0, 0.03);
  h.add(0);           // below the smallest bucket
  h.add(1e9);         // beyond the largest: counted, reported as the largest
  h.add(-1);
  EXPECT_EQ(h.count(), 4u);
  EXPECT_LE(h.percentile(0.0), 1e-3);
  EXPECT_GE(h.percentile(1.0), 9e4);
  EXPECT_LE(h.percentile(2.0), 1e5 * 1.02) << "p is clamped";
}

}  // namespace
