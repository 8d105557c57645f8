#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/service_answers.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

// Posts from the start of a frame, before the pump runs, as a click handler of the UI does.
class EarlyPoster final : public EngineSystem {
 public:
  ServiceAnswerQueue* queue = nullptr;
  std::vector<uint64_t>* runs = nullptr;
  uint64_t postAt = 0;
  void beginFrame(Engine& e) override {
    if (e.time().frameCount != postAt) return;
    queue->post(nullptr, [this, &e] { runs->push_back(e.time().frameCount); });
  }
};

TEST(ServiceAnswersTest, AnAnswerPostedAtTheStartOfAFrameRunsOnTheNextFrame) {
  TestEngine t;
  ServiceAnswerQueue queue;
  std::vector<uint64_t> runs;
  auto* poster = t->addSystem(std::make_unique<EarlyPoster>());
  poster->queue = &queue;
  poster->runs = &runs;
  poster->postAt = 2;
  t.step(4);
  EXPECT_EQ(runs, std::vector<uint64_t>{3});
}

TEST(ServiceAnswersTest, AnswersPostedWhileAnswersRunWaitForTheNextFrameInOrder) {
  TestEngine t;
  t.step();
  ServiceAnswerQueue queue;
  std::vector<int> order;
  queue.post(nullptr, [&] {
    order.push_back(1);
    queue.post(nullptr, [&] { order.push_back(3); });
  });
  queue.post(nullptr, [&] { order.push_back(2); });
  t.step();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  t.step();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ServiceAnswersTest, AQueueDestroyedByOneOfItsAnswersRunsNoMore) {
  TestEngine t;
  t.step();
  auto queue = std::make_unique<ServiceAnswerQueue>();
  int calls = 0;
  queue->post(nullptr, [&] {
    ++calls;
    queue.reset();
  });
  queue->post(nullptr, [&] { ++calls; });
  t.step(2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
