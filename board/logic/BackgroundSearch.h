// One board search at a time on a thread of its own: a newer request cancels the one before, and the caller never waits for it.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace boardlogic {

class BackgroundSearch {
 public:
  struct Answer {
    uint64_t ticket = 0;  // the request it answers
    std::optional<int> slides;
    std::optional<int> tap;
  };
  // Runs on the search thread; returns early, with anything, once `cancel` is set.
  using Job = std::function<Answer(const std::atomic<bool>& cancel)>;

  BackgroundSearch() = default;
  // Cancels what runs and joins the thread; a cancelled job ends within a few thousand steps.
  ~BackgroundSearch();
  BackgroundSearch(const BackgroundSearch&) = delete;
  BackgroundSearch& operator=(const BackgroundSearch&) = delete;

  // Queues `job` and returns its ticket; the job queued or running before is cancelled and its
  // answer never comes. Takes a lock held only for a few assignments, never for a search.
  uint64_t Start(Job job);
  // Cancels the queued and the running job; nothing answers until the next Start.
  void Cancel();
  // The answer of the latest request, once, when it has finished.
  std::optional<Answer> Take();
  // Blocks until the latest request has finished or `limit` has passed; true when nothing is
  // left to run. For the scripted runner and tests, never for a frame.
  bool Wait(std::chrono::milliseconds limit);
  // A request was made and has neither answered nor been cancelled.
  bool Busy() const;
  // Whether this build can run searches at all (a browser build without threads cannot: its
  // requests never answer, rather than stopping a frame).
  static bool Available();

 private:
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::thread thread_;
  bool stop_ = false;
  uint64_t latest_ = 0;
  std::optional<Job> queued_;
  uint64_t queuedTicket_ = 0;
  std::shared_ptr<std::atomic<bool>> queuedCancel_;
  std::shared_ptr<std::atomic<bool>> runningCancel_;  // set while a job runs
  std::optional<Answer> answer_;
};

}  // namespace boardlogic
