// The house network's loads, fills and the one card on screen.
#include "platform/HouseAdNetwork.h"

#include <cmath>

namespace {
// Keeps one advert slot per kind for each network name and takes it from loading to loaded to
// shown. Load either answers at once through Complete or sets a due tick; Advance, which Load,
// IsLoaded, Show and SetHeld also call, completes due loads and then moves the card on. Show
// empties the slot into card_, and EndCard clears card_ and reports the ending. Callbacks may call
// back in, so state is settled before they run.
constexpr int64_t kTicks = 1000000;
int Index(HouseAdNetwork::Kind k) { return k == HouseAdNetwork::Kind::Interstitial ? 0 : 1; }
}  // namespace

HouseAdNetwork::HouseAdNetwork(uint32_t seed, Fill fill) : defaultFill_(fill), random_(seed) {}

HouseAdNetwork::Network& HouseAdNetwork::Net(const std::string& name) {
  auto it = nets_.find(name);
  if (it == nets_.end()) {
    it = nets_.emplace(name, Network{}).first;
    it->second.fill = defaultFill_;
  }
  return it->second;
}

HouseAdNetwork::Fill HouseAdNetwork::FillOf(const std::string& network) const {
  auto it = nets_.find(network);
  return it == nets_.end() ? defaultFill_ : it->second.fill;
}

// Flags are set and the waiters moved out before the first one runs, so a callback that loads
// again joins a new list, not the one being walked.
void HouseAdNetwork::Complete(Slot& slot, bool filled, const std::string& error) {
  slot.loading = false;
  slot.loaded = filled;
  auto waiters = std::move(slot.waiters);
  slot.waiters.clear();
  for (auto& w : waiters)
    if (w) w(filled, error);
}

void HouseAdNetwork::SetFill(const std::string& network, Fill fill) {
  Network& n = Net(network);
  n.fill = fill;
  if (fill == Fill::Random) return;
  // The new answer holds now: what is loaded or under way follows it at once.
  for (Slot& s : n.slots) {
    if (fill == Fill::Ready) {
      Complete(s, true, "");
    } else {
      // A slot with no load under way loses its advert silently; a pending load still owes its
      // waiters an answer.
      bool wasLoading = s.loading;
      s.loaded = false;
      if (wasLoading) Complete(s, false, fill == Fill::Fail ? kFailure : kNoFill);
    }
  }
}

void HouseAdNetwork::SetFillAll(Fill fill) {
  defaultFill_ = fill;
  // Names are copied first because SetFill runs waiters, and those may add networks to nets_.
  std::vector<std::string> names;
  for (auto& [name, n] : nets_) names.push_back(name);
  for (auto& name : names) SetFill(name, fill);
}

void HouseAdNetwork::Load(const std::string& network, Kind kind, Done done) {
  Advance();
  Network& n = Net(network);
  Slot& s = n.slots[Index(kind)];
  bool off = kind == Kind::Interstitial && interstitialsOff_;
  // While interstitials are off, a loaded one falls through to the Empty answer, which also clears
  // it.
  if (s.loaded && !off) {
    if (done) done(true, "");
    return;
  }
  if (s.loading) {
    s.waiters.push_back(std::move(done));
    return;
  }
  s.waiters.push_back(std::move(done));
  Fill fill = off ? Fill::Empty : n.fill;
  switch (fill) {
    case Fill::Ready: Complete(s, true, ""); return;
    case Fill::Empty: Complete(s, false, kNoFill); return;
    case Fill::Fail: Complete(s, false, kFailure); return;
    case Fill::Random: break;
  }
  // Latency first, then fill: the order of the draws is part of what a seed repeats.
  float latency = random_.Range(n.settings.minLatency, n.settings.maxLatency);
  s.willFill = random_.Value() < n.settings.fill;
  s.loading = true;
  // A latency of 1.25 s makes the load due 1,250,000 ticks from now.
  s.due = Now() + static_cast<int64_t>(std::llround(static_cast<double>(latency) * kTicks));
}

bool HouseAdNetwork::IsLoaded(const std::string& network, Kind kind) {
  Advance();
  if (kind == Kind::Interstitial && interstitialsOff_) return false;
  return Net(network).slots[Index(kind)].loaded;
}

bool HouseAdNetwork::Show(const std::string& network, Kind kind, std::function<void()> onBegin,
                          std::function<void(End)> onEnd) {
  if (card_ || !IsLoaded(network, kind)) return false;
  Net(network).slots[Index(kind)].loaded = false;
  card_ = Card{network, kind, false, 0, std::move(onBegin), std::move(onEnd)};
  Advance();
  return true;
}

void HouseAdNetwork::Advance() {
  int64_t now = Now();
  // Completions run after the scan: a completion's callback may start another load.
  std::vector<Slot*> due;
  // The slot pointers survive callbacks that add networks, since map nodes do not move and none is
  // erased.
  for (auto& [name, n] : nets_)
    for (Slot& s : n.slots)
      if (s.loading && now >= s.due) due.push_back(&s);
  // An earlier waiter may already have completed this slot through SetFill, so loading is checked
  // again.
  for (Slot* s : due)
    if (s->loading) Complete(*s, s->willFill, s->willFill ? "" : kNoFill);
  if (card_ && !card_->shown && (!held_ || card_->kind == Kind::Rewarded)) {
    card_->shown = true;
    card_->shownAt = now;
    // Runs a copy, because the callback may end the card and destroy the stored function.
    if (auto begin = card_->onBegin) begin();
  }
  if (card_ && card_->shown && card_->kind == Kind::Rewarded && CardSeconds() >= kRewardedSeconds) EndCard(End::Finished);
}

void HouseAdNetwork::SetHeld(bool held) {
  held_ = held;
  Advance();
}

float HouseAdNetwork::CardSeconds() const {
  if (!card_ || !card_->shown) return 0;
  return static_cast<float>(static_cast<double>(Now() - card_->shownAt) / kTicks);
}

bool HouseAdNetwork::CanClose() const {
  if (!card_ || !card_->shown) return false;
  // At 1.5 s a rewarded card can be closed, but an interstitial cannot until 2 s.
  return CardSeconds() >= (card_->kind == Kind::Rewarded ? kQuietSeconds : kCloseAfterSeconds);
}

bool HouseAdNetwork::EndCard(End how) {
  if (!card_ || !card_->shown) return false;
  // The card leaves card_ before onEnd runs, so that callback can show the next one.
  Card c = std::move(*card_);
  card_.reset();
  if (c.kind == Kind::Interstitial) how = End::Closed;
  else if (how == End::Closed) how = End::Skipped;
  if (c.onEnd) c.onEnd(how);
  return true;
}
