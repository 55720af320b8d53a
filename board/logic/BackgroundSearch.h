// One board search at a time, in slices: on a thread of its own where the build has threads, else on the main loop a little each frame; a newer request cancels the one before.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace boardlogic {

class BackgroundSearch {
 public:
  // A search cut into slices. The same job gives the same answer however it is sliced, so a
  // build without threads answers as one with them does, only later.
  class Job {
   public:
    virtual ~Job() = default;
    // About `work` steps; true once the answer is final.
    virtual bool Step(int64_t work) = 0;
  };
  // Steps a slice takes: a few milliseconds, which is how soon a cancel is seen.
  static constexpr int64_t kSlice = 1 << 14;

  BackgroundSearch() = default;
  // Cancels what runs and joins the thread.
  ~BackgroundSearch();
  BackgroundSearch(const BackgroundSearch&) = delete;
  BackgroundSearch& operator=(const BackgroundSearch&) = delete;

  // Queues `job` and returns its ticket; the job queued or running before is cancelled and
  // never answers. Takes a lock held only for a few assignments, never for a search.
  uint64_t Start(std::shared_ptr<Job> job);
  // Cancels the queued and the running job; nothing answers until the next Start.
  void Cancel();
  // The job of the latest request once it has finished, once; null otherwise.
  std::shared_ptr<Job> Take();
  // Blocks until the latest request has finished or `limit` has passed (running it here where
  // there is no thread); true when nothing is left to run. For the scripted runner, tests and
  // benchmarks, never for a frame.
  bool Wait(std::chrono::milliseconds limit);
  // A request was made and has neither answered nor been cancelled.
  bool Busy() const;
  // Where requests have no thread (Available false): runs slices of the latest for about
  // `budget` of real time. The main loop calls it each frame; elsewhere it does nothing.
  void Pump(std::chrono::microseconds budget);
  // Whether requests run on a thread of their own (a browser build without threads cannot).
  static bool Available();
  // The share of a frame that Pump may take, `since` the last frame: two fifths of it, which is
  // 6 ms at 60 frames a second and more while a page idles between slow frames, within bounds
  // that keep a frame from stalling.
  static std::chrono::microseconds FrameShare(std::chrono::microseconds since);

 private:
  void Run();
  // Runs `job` here until it finishes or `until`; true when it finished.
  bool RunHere(std::chrono::steady_clock::time_point until);

  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::thread thread_;
  bool stop_ = false;
  uint64_t latest_ = 0;
  std::shared_ptr<Job> queued_;
  uint64_t queuedTicket_ = 0;
  std::shared_ptr<std::atomic<bool>> queuedCancel_;
  std::shared_ptr<std::atomic<bool>> runningCancel_;  // set while a job runs
  std::shared_ptr<Job> answer_;
};

}  // namespace boardlogic
