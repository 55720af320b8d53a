// What happens to the board in play, told to whoever listens: the par, the stored board to
// continue and the undo history follow the board through these instead of polling it or being
// called by name. The game controller owns the one hub; a listener keeps its Subscription for as
// long as it listens, and may outlive the hub.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/Vec3.h"

class SceneObject;

class BoardEvents {
 public:
  enum class Kind {
    Building,  // a board's cells are laid out and its build begins (before its shuffle)
    Ready,     // handed to the player: after its shuffle, or put back as it was left
    Moved,     // a tile took the empty cell (a slide, an undo, a portal's jump, a shuffle's jump)
    Landed,    // a counted move's slide ended and the move limit counted it
    Changed,   // changed other than by a slide: a power-up, or a board put back after some moves
    SentHome,  // a tile was sent straight home (a paid skip sends every one)
    Cleared,   // the board is being taken away (a new board, leaving the level)
    Solved,    // every tile is home: the level is won
  };
  struct Event {
    Kind kind = Kind::Ready;
    // Moved: the tile, the cell it left (the empty cell now), whether the move counts (the board
    // was open for play) and whether it was the player's own slide (a tap or a key).
    SceneObject* tile = nullptr;
    Vec3 from{};
    bool counted = false;
    bool byPlayer = false;
    // Solved: the level the solve counts for (0 for a tutorial board or a paid skip) and its slides.
    int level = 0;
    int moves = 0;
    // Building: the free cells as the solvers take them (tiles' homes in order, the empty
    // cell's last), valid while the event is raised.
    std::span<const Vec3> cells{};
  };
  using Handler = std::function<void(const Event&)>;

  // Ends its listening when destroyed (or reset).
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&&) noexcept = default;
    Subscription& operator=(Subscription&& o) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset();

   private:
    friend class BoardEvents;
    struct Slot;
    std::weak_ptr<std::vector<std::shared_ptr<Slot>>> list_;
    std::shared_ptr<Slot> slot_;
  };

  // Listeners hear each event in the order they subscribed.
  [[nodiscard]] Subscription Subscribe(Handler handler);
  void Raise(const Event& e) const;
  void Raise(Kind kind) const { Raise(Event{kind}); }

 private:
  std::shared_ptr<std::vector<std::shared_ptr<Subscription::Slot>>> slots_ =
      std::make_shared<std::vector<std::shared_ptr<Subscription::Slot>>>();
};
