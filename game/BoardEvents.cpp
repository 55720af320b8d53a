// The board events' hub: a list of listeners, each removed by its own subscription.
#include "game/BoardEvents.h"

#include <algorithm>

struct BoardEvents::Subscription::Slot {
  Handler handler;
};

BoardEvents::Subscription& BoardEvents::Subscription::operator=(Subscription&& o) noexcept {
  if (this != &o) {
    Reset();
    list_ = std::move(o.list_);
    slot_ = std::move(o.slot_);
  }
  return *this;
}

void BoardEvents::Subscription::Reset() {
  if (auto list = list_.lock(); list && slot_) std::erase(*list, slot_);
  list_.reset();
  slot_.reset();
}

BoardEvents::Subscription BoardEvents::Subscribe(Handler handler) {
  Subscription s;
  s.slot_ = std::make_shared<Subscription::Slot>(Subscription::Slot{std::move(handler)});
  s.list_ = slots_;
  slots_->push_back(s.slot_);
  return s;
}

void BoardEvents::Raise(const Event& e) const {
  // A listener may subscribe or leave while it hears an event: the ones listening when it was
  // raised hear it, each kept alive while it runs.
  const std::vector<std::shared_ptr<Subscription::Slot>> now = *slots_;
  for (const auto& slot : now)
    if (std::find(slots_->begin(), slots_->end(), slot) != slots_->end()) slot->handler(e);
}
