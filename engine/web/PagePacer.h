// How often the browser runs the page's frames: at its animation frames while anything moves,
// the player touches the page or a board's search runs in the frames' slices, and in short
// sleeps while the picture holds still, so an idle page takes next to no processor time. The
// frames' own timers step by the real time elapsed.
#pragma once

class PagePacer {
 public:
  // The longest sleep: no longer than the longest step the window backend takes in one frame,
  // so that game time keeps up with the clock while idle.
  static constexpr int kSleepMs = 100;

  // After each frame: whether it redrew, whether the backend has seen nothing change for a
  // while, and whether a search has work left in the frames' slices. A timer that redraws once
  // while asleep (a countdown's second) is looked at one frame longer and, if nothing more
  // moves, the page sleeps again at once. A search keeps the frames at their rate: its slice is
  // a share of the time since the last frame, and a sleeping page's frames would each stall
  // for a long slice.
  void AfterFrame(bool redrew, bool idling, bool searching);
  // Input reached the page (from its event listeners): frames at the animation rate again.
  // True when the page was asleep and its main loop must be resumed at once.
  bool Wake();

 private:
  void Sleep();
  void RunAtFrameRate();

  bool asleep_ = false;
  // Woken by a timer's redraw, not by the player: one quiet frame sends it back to sleep.
  bool napping_ = false;
};
