// The house network behind every ad client of the desktop and browser builds: the game's own
// full-screen cards. Loads complete after a latency with a fill rate per network, drawn from a seeded random
// source against the engine's clock, so a seeded run repeats; one card is on screen at a time.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/AdvertClient.h"
#include "platform/RandomSource.h"

class HouseAdNetwork : public AdvertClient {
 public:
  // How a network answers loads: by its fill rate and latency, at once with an advert, at once
  // with no fill, or at once with a failure.
  enum class Fill { Random, Ready, Empty, Fail };
  enum class Kind { Interstitial, Rewarded };
  enum class End { Finished, Skipped, Closed };
  struct Settings {
    float fill = 0.8f;  // share of loads that come back with an advert
    float minLatency = 0.5f, maxLatency = 2.0f;  // seconds
  };
  struct Card {
    std::string network;
    Kind kind = Kind::Interstitial;
    bool shown = false;  // false while held back (an interstitial during a level)
    int64_t shownAt = 0;
    std::function<void()> onBegin;
    std::function<void(End)> onEnd;
  };
  using Done = std::function<void(bool filled, const std::string& error)>;

  // An interstitial card can be closed this long after it shows; a rewarded card runs this long.
  static constexpr float kCloseAfterSeconds = 2;
  static constexpr float kRewardedSeconds = 5;
  // A card ignores presses for this long after it shows (a finger already on its way to a
  // button beneath would close it unseen); a tip card also opens only this long after a press.
  static constexpr float kQuietSeconds = 0.5f;
  static constexpr const char* kNoFill = "No fill";
  static constexpr const char* kFailure = "Network error";

  // Every network starts with `fill`; the seed makes latencies and fills repeat.
  HouseAdNetwork(uint32_t seed, Fill fill);
  void BindClock(std::function<int64_t()> nowTicks) { now_ = std::move(nowTicks); }

  // A client over the network names the network it serves as it is made, so that SetFillAll
  // reaches it before its first load.
  void AddNetwork(const std::string& network) { Net(network); }
  void SetFill(const std::string& network, Fill fill);
  // Every network named so far, and every later one.
  void SetFillAll(Fill fill);
  Fill FillOf(const std::string& network) const;
  void SetSettings(const std::string& network, Settings s) { Net(network).settings = s; }
  // While off, interstitials load with no fill and a loaded one reads as not there.
  void SetInterstitialsOff(bool off) { interstitialsOff_ = off; }
  bool InterstitialsOff() const { return interstitialsOff_; }

  // Starts a load unless one is loaded or under way; `done` runs when it completes (at once
  // for Ready, Empty and Fail), and with filled = true at once when one is already loaded.
  void Load(const std::string& network, Kind kind, Done done);
  bool IsLoaded(const std::string& network, Kind kind);
  // Puts the loaded advert on screen and uses it up; false when none is loaded or a card is up.
  bool Show(const std::string& network, Kind kind, std::function<void()> onBegin, std::function<void(End)> onEnd);

  // Completes due loads, shows a held card once it may show, and ends a rewarded card when its
  // countdown has run out. The scene calls it every frame; every query calls it too.
  void Advance();
  // While held (a level is being played), an interstitial waits unshown. A rewarded card is
  // never held: the player asked for it, and a card that waited would pay over a later screen.
  void SetHeld(bool held);
  const Card* CurrentCard() const { return card_ ? &*card_ : nullptr; }
  float CardSeconds() const;
  // Whether the card's close button (and the back key) would close it now.
  bool CanClose() const;
  // Ends the shown card; false when none is shown. A rewarded card closed before its end is
  // skipped; an interstitial ends as closed.
  bool EndCard(End how);

 private:
  struct Slot {
    bool loaded = false, loading = false, willFill = false;
    int64_t due = 0;
    std::vector<Done> waiters;
  };
  struct Network {
    Fill fill = Fill::Random;
    Settings settings;
    Slot slots[2];
  };
  Network& Net(const std::string& name);
  int64_t Now() const { return now_ ? now_() : 0; }
  void Complete(Slot& slot, bool filled, const std::string& error);

  std::map<std::string, Network> nets_;
  Fill defaultFill_;
  RandomSource random_;
  std::function<int64_t()> now_;
  std::optional<Card> card_;
  bool held_ = false;
  bool interstitialsOff_ = false;
};
