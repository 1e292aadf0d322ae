// The ordered runner: every result is taken once, in the order of the jobs, one take at a time,
// whatever thread made it; the others go on while one job takes long, but only so far as the
// bounds on waiting results allow.
#include "ordered_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#if defined(FBOUTLINE_THREADS)

namespace outline {
namespace {

struct Result {
  std::size_t job = 0;
  std::string payload;
};

struct Worker {
  std::size_t jobsMade = 0;
};

// What a run saw, checked after it.
struct Seen {
  std::vector<std::size_t> taken;  // the jobs in the order take saw them
  bool payloadsMatch = true;       // each result taken was the one made for its job
  int mostTakesAtOnce = 0;
  std::size_t mostWaitingBytes = 0;
  std::size_t mostWaitingResults = 0;
  std::set<const Worker*> workers;
};

// Runs `jobs` jobs on `threads` threads; job i's result holds sizeOf(i) bytes. Before making
// job `slowJob`, its thread waits until `aheadOfSlow` other jobs are made (or gives up after a
// long while, which the test then reports).
template <typename SizeOf>
Seen run(std::size_t jobs, unsigned threads, SizeOf sizeOf, std::size_t slowJob = SIZE_MAX,
         std::size_t aheadOfSlow = 0, bool* slowGaveUp = nullptr) {
  Seen seen;
  std::mutex mutex;  // guards seen.workers and the waiting figures
  std::condition_variable madeMore;
  std::size_t made = 0, waitingBytes = 0, waitingResults = 0;
  std::atomic<int> takesNow{0};
  auto make = [&](std::size_t i, Worker& worker, Result& result) {
    if (i == slowJob) {
      std::unique_lock<std::mutex> lock(mutex);
      bool reached =
          madeMore.wait_for(lock, std::chrono::seconds(20), [&] { return made >= aheadOfSlow; });
      if (!reached && slowGaveUp != nullptr) *slowGaveUp = true;
    }
    worker.jobsMade++;
    result.job = i;
    result.payload.assign(sizeOf(i), static_cast<char>('a' + i % 26));
    std::lock_guard<std::mutex> lock(mutex);
    seen.workers.insert(&worker);
    made++;
    waitingBytes += result.payload.size();
    waitingResults++;
    seen.mostWaitingBytes = std::max(seen.mostWaitingBytes, waitingBytes);
    seen.mostWaitingResults = std::max(seen.mostWaitingResults, waitingResults);
    madeMore.notify_all();
    return result.payload.size();
  };
  auto take = [&](std::size_t i, Result& result) {
    int now = ++takesNow;
    seen.mostTakesAtOnce = std::max(seen.mostTakesAtOnce, now);
    seen.taken.push_back(i);
    if (result.job != i ||
        result.payload != std::string(sizeOf(i), static_cast<char>('a' + i % 26)))
      seen.payloadsMatch = false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      waitingBytes -= result.payload.size();
      waitingResults--;
    }
    result.payload.clear();
    --takesNow;
  };
  runInOrder<Worker, Result>(jobs, threads, make, take);
  return seen;
}

std::vector<std::size_t> firstJobs(std::size_t jobs) {
  std::vector<std::size_t> order(jobs);
  for (std::size_t i = 0; i < jobs; i++)
    order[i] = i;
  return order;
}

TEST(OrderedWork, EveryResultIsTakenOnceInOrderOneAtATime) {
  constexpr std::size_t kMiB = 1 << 20;
  struct Case {
    const char* name;
    std::size_t jobs;
    unsigned threads;
    std::size_t (*sizeOf)(std::size_t);
  };
  const Case cases[] = {
      {"no job", 0, 4, [](std::size_t) -> std::size_t { return 1; }},
      {"one job, one thread", 1, 1, [](std::size_t) -> std::size_t { return 10; }},
      {"one job, more threads than jobs", 1, 8, [](std::size_t) -> std::size_t { return 10; }},
      {"a few jobs", 7, 3, [](std::size_t i) -> std::size_t { return i * 100; }},
      {"many small jobs", 5000, 8, [](std::size_t i) -> std::size_t { return i % 97; }},
      {"more jobs than the window", 3 * kWindowPerThread * 2 + 5, 2,
       [](std::size_t) -> std::size_t { return 3; }},
      {"empty results", 600, 4, [](std::size_t) -> std::size_t { return 0; }},
      {"every result past the held bytes", 12, 4,
       [](std::size_t) -> std::size_t { return kHeldBytes + 1; }},
      {"a few large results among small ones", 400, 6,
       [](std::size_t i) -> std::size_t { return i % 50 == 7 ? 3 * kMiB : 64; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen = run(c.jobs, c.threads, c.sizeOf);
    EXPECT_EQ(seen.taken, firstJobs(c.jobs));
    EXPECT_TRUE(seen.payloadsMatch);
    EXPECT_LE(seen.mostTakesAtOnce, 1);
    EXPECT_LE(seen.workers.size(), c.threads);
  }
}

TEST(OrderedWork, OthersGoOnWhileOneJobTakesLong) {
  // Job 0 waits for 300 later jobs: they must be made, and held, before it is.
  bool gaveUp = false;
  Seen seen = run(
      1000, 4, [](std::size_t) -> std::size_t { return 16; }, 0, 300, &gaveUp);
  EXPECT_FALSE(gaveUp);
  EXPECT_EQ(seen.taken, firstJobs(1000));
  EXPECT_GE(seen.mostWaitingResults, 300u);
  EXPECT_LE(seen.mostWaitingResults, kWindowPerThread * 4);
}

TEST(OrderedWork, WaitingResultsStopAtTheHeldBytes) {
  // Results of 1 MiB behind a job that waits: the others go on until the waiting ones hold
  // kHeldBytes, then only the job next in turn may start. Each thread may have passed the check
  // with one more result on the way.
  constexpr std::size_t kSize = 1 << 20;
  constexpr unsigned kThreads = 4;
  const std::size_t fit = kHeldBytes / kSize;
  bool gaveUp = false;
  Seen seen = run(
      200, kThreads, [](std::size_t) -> std::size_t { return kSize; }, 0, fit, &gaveUp);
  EXPECT_FALSE(gaveUp);
  EXPECT_EQ(seen.taken, firstJobs(200));
  EXPECT_TRUE(seen.payloadsMatch);
  EXPECT_GE(seen.mostWaitingBytes, fit * kSize);
  EXPECT_LE(seen.mostWaitingBytes, kHeldBytes + kThreads * kSize);
}

TEST(OrderedWork, ASlowJobBehindTheWindowStillEnds) {
  // The job that waits is not the first: the ones before it are taken, those after it fill the
  // window, and the run ends once it is made.
  bool gaveUp = false;
  Seen seen = run(
      3000, 2, [](std::size_t) -> std::size_t { return 1; }, 100, 2 * kWindowPerThread, &gaveUp);
  EXPECT_FALSE(gaveUp);
  EXPECT_EQ(seen.taken, firstJobs(3000));
  EXPECT_LE(seen.mostWaitingResults, 2 * kWindowPerThread);
}

}  // namespace
}  // namespace outline

#endif  // FBOUTLINE_THREADS
