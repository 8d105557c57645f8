#include "platform/core/pending_write.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

PendingWrite::PendingWrite(std::function<void()> write) : write_(std::move(write)) {}

PendingWrite::~PendingWrite() {
  if (queue_) queue_->remove(*this);
}

void PendingWrite::request() {
  if (queue_) return;
  Engine* engine = Engine::current();
  // Outside a frame, or once its writes are done: nothing would follow.
  if (!engine || !engine->inFrame() || engine->pendingWrites().closed_) {
    write_();
    return;
  }
  engine->pendingWrites().add(*this);
}

void PendingWrite::flush() {
  if (!queue_) return;
  queue_->remove(*this);
  write_();
}

PendingWrites::~PendingWrites() { writeAll(); }

void PendingWrites::add(PendingWrite& w) {
  w.queue_ = this;
  queue_.push_back(&w);
}

void PendingWrites::remove(PendingWrite& w) {
  w.queue_ = nullptr;
  std::erase(queue_, &w);
}

void PendingWrites::writeAll() {
  closed_ = true;
  // One at a time from the front: a write may flush or forget another entry.
  while (!queue_.empty()) {
    PendingWrite* w = queue_.front();
    remove(*w);
    w->write_();
  }
}

}  // namespace platform
