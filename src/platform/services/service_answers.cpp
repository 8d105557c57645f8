#include "platform/services/service_answers.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace platform {

struct ServiceAnswerQueue::Impl {
  struct Answer {
    const Engine* engine;  // the engine whose frame it was posted in (nullptr: none ran)
    uint64_t frame;
    bool bound;
    Ref<Component> owner;
    std::function<void()> run;
  };
  std::vector<Answer> answers;
  bool closed = false;
};

namespace {

std::vector<std::weak_ptr<ServiceAnswerQueue::Impl>>& liveQueues() {
  static std::vector<std::weak_ptr<ServiceAnswerQueue::Impl>> queues;
  return queues;
}

bool ownerGone(const ServiceAnswerQueue::Impl::Answer& a) { return !AnswerOwnerAlive(a.bound, a.owner); }

}  // namespace

bool AnswerOwnerAlive(bool bound, const Ref<Component>& owner) {
  if (!bound) return true;
  Component* c = owner.get();
  return c && !c->isDestroying() && c->gameObject() && !c->gameObject()->isDestroying();
}

ServiceAnswerQueue::ServiceAnswerQueue() : impl_(std::make_shared<Impl>()) {
  auto& queues = liveQueues();
  std::erase_if(queues, [](const auto& w) { return w.expired(); });
  queues.push_back(impl_);
}

ServiceAnswerQueue::~ServiceAnswerQueue() {
  impl_->closed = true;
  impl_->answers.clear();
}

void ServiceAnswerQueue::post(const Component* owner, std::function<void()> answer) {
  Engine* engine = Engine::current();
  if (engine) ServiceAnswerPump::attach(*engine);
  impl_->answers.push_back({engine, engine ? engine->time().frameCount : 0, owner != nullptr,
                            Ref<Component>(const_cast<Component*>(owner)), std::move(answer)});
}

size_t ServiceAnswerQueue::pending() const { return impl_->answers.size(); }

void ServiceAnswerQueue::attachToRunningEngine() const {
  if (impl_->answers.empty()) return;
  if (Engine* engine = Engine::current()) ServiceAnswerPump::attach(*engine);
}

void ServiceAnswerQueue::clear() { impl_->answers.clear(); }

void ServiceAnswerQueue::deliver(const Engine* engine, uint64_t frame) { deliverDue(impl_, engine, frame); }

void ServiceAnswerQueue::deliverDue(std::shared_ptr<Impl> impl, const Engine* engine, uint64_t frame) {
  // `impl` is held for the whole pass: an answer may destroy the service and with it the queue.
  if (impl->answers.empty()) return;
  std::vector<Impl::Answer> batch;
  batch.swap(impl->answers);
  std::vector<Impl::Answer> later;
  for (Impl::Answer& a : batch) {
    if (impl->closed) return;
    const bool due = a.engine != engine || a.frame < frame;
    if (!due) {
      later.push_back(std::move(a));
      continue;
    }
    if (ownerGone(a)) continue;
    // Moved out first: the answer may post more (they wait for the next frame).
    std::function<void()> run = std::move(a.run);
    if (run) run();
  }
  if (impl->closed) return;
  // Answers not yet due keep their place ahead of the ones posted meanwhile.
  later.insert(later.end(), std::make_move_iterator(impl->answers.begin()), std::make_move_iterator(impl->answers.end()));
  impl->answers.swap(later);
}

void ServiceAnswerPump::attach(Engine& engine) {
  if (!engine.system<ServiceAnswerPump>()) engine.addSystem(std::make_unique<ServiceAnswerPump>());
}

void ServiceAnswerPump::beginFrame(Engine& engine) {
  queues_.clear();
  for (const auto& w : liveQueues())
    if (auto q = w.lock()) queues_.push_back(std::move(q));
  const uint64_t frame = engine.time().frameCount;
  // By index: an answer may attach the pump again or open another queue.
  for (size_t i = 0; i < queues_.size(); ++i) {
    std::shared_ptr<ServiceAnswerQueue::Impl> impl = queues_[i];
    if (impl->closed || impl->answers.empty()) continue;
    ServiceAnswerQueue::deliverDue(impl, &engine, frame);
  }
  queues_.clear();
}

}  // namespace platform
