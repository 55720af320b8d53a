// The search thread's loop: take the newest job, run it with its own cancel flag, keep its answer if nothing newer came.
#include "board/logic/BackgroundSearch.h"

namespace boardlogic {

bool BackgroundSearch::Available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return false;
#else
  return true;
#endif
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

// Supersedes both the queued and the running job, so at most one job waits. The thread starts with
// the first job and is reused. Where threads are unavailable the ticket is still issued, but no
// answer follows.
uint64_t BackgroundSearch::Start(Job job) {
  uint64_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    if (queuedCancel_) queuedCancel_->store(true);
    if (runningCancel_) runningCancel_->store(true);
    ticket = ++latest_;
    answer_.reset();
    if (!Available()) return ticket;
    queued_ = std::move(job);
    queuedTicket_ = ticket;
    queuedCancel_ = std::make_shared<std::atomic<bool>>(false);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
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

std::optional<BackgroundSearch::Answer> BackgroundSearch::Take() {
  std::lock_guard lock(mutex_);
  std::optional<Answer> a = std::move(answer_);
  answer_.reset();
  return a;
}

bool BackgroundSearch::Wait(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // A cancelled job still counts here until it returns, whereas Busy ignores it once its flag is
  // raised.
  return done_.wait_for(lock, limit, [this] { return !queued_ && !runningCancel_; });
}

bool BackgroundSearch::Busy() const {
  std::lock_guard lock(mutex_);
  return queued_.has_value() || (runningCancel_ && !runningCancel_->load());
}

void BackgroundSearch::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || queued_; });
    if (stop_) return;
    Job job = std::move(*queued_);
    queued_.reset();
    const uint64_t ticket = queuedTicket_;
    std::shared_ptr<std::atomic<bool>> cancel = std::move(queuedCancel_);
    runningCancel_ = cancel;
    // The job runs unlocked so that Start and Cancel can take the mutex and raise its flag
    // meanwhile.
    lock.unlock();
    Answer answer = job(*cancel);
    answer.ticket = ticket;
    lock.lock();
    runningCancel_.reset();
    // If job 1 is running when Start issues ticket 2, latest_ is 2 and job 1's answer is dropped.
    if (!cancel->load() && ticket == latest_) answer_ = answer;
    done_.notify_all();
  }
}

}  // namespace boardlogic
