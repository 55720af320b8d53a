// The search thread's loop (take the newest job, step it until done or cancelled, keep it if nothing newer came), and the same steps on the main loop where there is no thread.
#include "board/logic/BackgroundSearch.h"

#include <algorithm>

namespace boardlogic {

bool BackgroundSearch::Available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return false;
#else
  return true;
#endif
}

std::chrono::microseconds BackgroundSearch::FrameShare(std::chrono::microseconds since) {
  constexpr std::chrono::microseconds kLeast{4000};
  constexpr std::chrono::microseconds kMost{25000};
  return std::clamp(since * 2 / 5, kLeast, kMost);
}

// Raising both flags lets a job that polls its flag return early; join still waits for the running
// job to return.
BackgroundSearch::~BackgroundSearch() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    if (queuedCancel_) queuedCancel_->store(true);
    if (runningCancel_) runningCancel_->store(true);
  }
  work_.notify_all();
  if (thread_.joinable()) thread_.join();
}

uint64_t BackgroundSearch::Start(std::shared_ptr<Job> job) {
  uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    if (queuedCancel_) queuedCancel_->store(true);
    if (runningCancel_) runningCancel_->store(true);
    ticket = ++latest_;
    answer_.reset();
    queued_ = std::move(job);
    queuedTicket_ = ticket;
    queuedCancel_ = std::make_shared<std::atomic<bool>>(false);
    if (Available() && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  work_.notify_one();
  return ticket;
}

void BackgroundSearch::Cancel() {
  std::lock_guard lock(mutex_);
  if (queuedCancel_) queuedCancel_->store(true);
  if (runningCancel_) runningCancel_->store(true);
  queued_.reset();
  queuedCancel_.reset();
  answer_.reset();
  // Moves past the running job's ticket, so its late result no longer matches.
  ++latest_;
  done_.notify_all();
}

std::shared_ptr<BackgroundSearch::Job> BackgroundSearch::Take() {
  std::lock_guard lock(mutex_);
  return std::move(answer_);
}

bool BackgroundSearch::Wait(std::chrono::milliseconds limit) {
  if (!Available()) return RunHere(std::chrono::steady_clock::now() + limit);
  std::unique_lock lock(mutex_);
  return done_.wait_for(lock, limit, [this] { return !queued_ && !runningCancel_; });
}

bool BackgroundSearch::Busy() const {
  std::lock_guard lock(mutex_);
  return queued_ != nullptr || (runningCancel_ && !runningCancel_->load());
}

void BackgroundSearch::Pump(std::chrono::microseconds budget) {
  if (Available()) return;
  RunHere(std::chrono::steady_clock::now() + budget);
}

bool BackgroundSearch::RunHere(std::chrono::steady_clock::time_point until) {
  // Only without a thread: the job stays queued between calls, so a Start or Cancel meanwhile
  // simply replaces or drops it.
  std::shared_ptr<Job> job;
  {
    std::lock_guard lock(mutex_);
    if (!queued_) return true;
    job = queued_;
  }
  bool finished = false;
  do finished = job->Step(kSlice);
  while (!finished && std::chrono::steady_clock::now() < until);
  if (!finished) return false;
  std::lock_guard lock(mutex_);
  if (queued_ == job) {
    queued_.reset();
    queuedCancel_.reset();
    answer_ = std::move(job);
  }
  return true;
}

void BackgroundSearch::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || queued_; });
    if (stop_) return;
    std::shared_ptr<Job> job = std::move(queued_);
    queued_.reset();
    const uint64_t ticket = queuedTicket_;
    std::shared_ptr<std::atomic<bool>> cancel = std::move(queuedCancel_);
    runningCancel_ = cancel;
    lock.unlock();
    bool finished = false;
    while (!finished && !cancel->load(std::memory_order_relaxed)) finished = job->Step(kSlice);
    lock.lock();
    runningCancel_.reset();
    if (finished && !cancel->load() && ticket == latest_) answer_ = std::move(job);
    // A cancelled job's memory goes with it, here, not with the next request.
    job.reset();
    done_.notify_all();
  }
}

}  // namespace boardlogic
