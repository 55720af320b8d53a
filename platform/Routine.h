// Timed routines as C++20 coroutines: `co_await WaitSeconds{0.1f}` or `co_await WaitFrame{}`.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

class FrameClock;

// Waits in seconds of scaled game time.
struct WaitSeconds {
  float seconds;
};
// Waits until the next frame's routine phase.
struct WaitFrame {};

class Routine {
 public:
  struct promise_type {
    int64_t wakeTick = 0;     // scaled ticks
    uint64_t wakeFrame = 0;   // never resumed before this frame
    bool byTime = false;
    // The clock of the engine that runs this routine; its waits are measured on it.
    const FrameClock* clock = nullptr;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitSeconds w);
    Suspend await_transform(WaitFrame);
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  bool Done() const { return !h_ || h_.done(); }
  void Resume() { if (h_ && !h_.done()) h_.resume(); }
  const promise_type& Promise() const { return h_.promise(); }
  // Binds the routine to the clock its waits read; the scheduler does this before the first step.
  void BindClock(const FrameClock* clock) {
    if (h_) h_.promise().clock = clock;
  }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  std::coroutine_handle<promise_type> h_;
};
