// The search thread that runs one request at a time in slices: a newer request or a cancel stops the one before, which never answers, and a real board search answers through it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "board/logic/BackgroundSearch.h"
#include "board/logic/BoardSolver.h"
#include "board/logic/SlideSolver.h"
#include "boardlogic/Arrangements.h"
#include "boardlogic/CatalogueBoards.h"

using namespace boardlogic;
using namespace boardlogic::arrangements;
using namespace std::chrono_literals;

namespace {

// A job that never finishes by itself; counts its slices and its end.
class Endless : public BackgroundSearch::Job {
 public:
  explicit Endless(std::atomic<int>* slices = nullptr, std::atomic<int>* ended = nullptr) : slices_(slices), ended_(ended) {}
  ~Endless() override {
    if (ended_) ++*ended_;
  }
  bool Step(int64_t) override {
    if (slices_) ++*slices_;
    std::this_thread::sleep_for(1ms);
    return false;
  }

 private:
  std::atomic<int>* slices_;
  std::atomic<int>* ended_;
};

// A job that finishes after `slices` slices with `value`.
class Counting : public BackgroundSearch::Job {
 public:
  Counting(int slices, int value) : left_(slices), value(value) {}
  bool Step(int64_t) override { return --left_ <= 0; }
  int left_;
  const int value;
};

int ValueOf(const std::shared_ptr<BackgroundSearch::Job>& job) {
  auto* c = dynamic_cast<Counting*>(job.get());
  return c ? c->value : -1;
}

TEST(BackgroundSearch, ANewRequestCancelsTheOneRunningAndOnlyItAnswers) {
  BackgroundSearch search;
  std::atomic<int> slices{0};
  search.Start(std::make_shared<Endless>(&slices));
  // The endless job ends only by a cancel: were Start to wait for it, this would never return.
  while (slices.load() == 0) std::this_thread::sleep_for(1ms);
  search.Start(std::make_shared<Counting>(3, 7));
  ASSERT_TRUE(search.Wait(60s));
  EXPECT_EQ(ValueOf(search.Take()), 7);
  EXPECT_EQ(search.Take(), nullptr) << "an answer is taken once";
  EXPECT_FALSE(search.Busy());
}

TEST(BackgroundSearch, ACancelledRequestNeverAnswers) {
  struct Case {
    const char* what;
    std::function<void(BackgroundSearch&)> request;
  };
  const std::vector<Case> cases = {
      {"running", [](BackgroundSearch& s) { s.Start(std::make_shared<Endless>()); }},
      {"finished but not taken",
       [](BackgroundSearch& s) {
         s.Start(std::make_shared<Counting>(1, 3));
         ASSERT_TRUE(s.Wait(60s));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BackgroundSearch search;
    c.request(search);
    search.Cancel();
    EXPECT_FALSE(search.Busy());
    EXPECT_TRUE(search.Wait(60s));
    EXPECT_EQ(search.Take(), nullptr);
    // The thread serves the next request as before.
    search.Start(std::make_shared<Counting>(2, 4));
    ASSERT_TRUE(search.Wait(60s));
    EXPECT_EQ(ValueOf(search.Take()), 4);
  }
}

// Leaving the scope while a job runs cancels it and joins the thread: the job, and whatever
// memory it holds, has gone by then.
TEST(BackgroundSearch, DestroyingItEndsTheRunningJob) {
  std::atomic<int> slices{0}, ended{0};
  {
    BackgroundSearch search;
    search.Start(std::make_shared<Endless>(&slices, &ended));
    while (slices.load() == 0) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(ended.load(), 0);
  }
  EXPECT_EQ(ended.load(), 1);
}

class Solving : public BackgroundSearch::Job {
 public:
  Solving(const std::vector<Vec3>& cells, const std::vector<int>& at) : solver(nullptr, cells, at, {}) {}
  bool Step(int64_t work) override { return solver.Step(work); }
  BoardSolver solver;
};

TEST(BackgroundSearch, ABoardSearchAnswersWithTheLeastSlides) {
  std::vector<CatalogueBoard> boards = CatalogueBoards();
  const auto ten = std::find_if(boards.begin(), boards.end(), [](const CatalogueBoard& b) { return b.cells.size() == 10; });
  ASSERT_NE(ten, boards.end());
  const std::vector<int> at = RandomArrangement(ten->cells.size(), 8);
  BackgroundSearch search;
  search.Start(std::make_shared<Solving>(ten->cells, at));
  ASSERT_TRUE(search.Wait(120s));
  auto job = search.Take();
  auto* solving = dynamic_cast<Solving*>(job.get());
  ASSERT_NE(solving, nullptr);
  EXPECT_EQ(solving->solver.Result().par, ShortestSlideSolution(ten->cells, at, 200));
}

}  // namespace
