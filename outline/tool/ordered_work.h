// Work on several threads whose results are taken in the order of the jobs: fboutline's trees
// and tags files come out as if the files had been read one after another.
//
// While one thread works on a large file, the others go on with the jobs after it, whose results
// then wait for their turn: up to kWindowPerThread of them a thread, so that the others need not
// stop for a file of megabytes, but once the waiting results hold kHeldBytes, only the job next
// in turn is started.
//
// Nobody waits for a result: the thread that makes the result next in turn takes it, and every
// waiting one after it, before it goes on with its next job. A thread sleeps only while the
// waiting results are at their bound, and is woken when the one next in turn is taken.
#ifndef OUTLINE_TOOL_ORDERED_WORK_H
#define OUTLINE_TOOL_ORDERED_WORK_H

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

// Where the C++ library has threads (not the win32 thread model of MinGW); elsewhere the tool
// reads one file after another.
#if defined(_GLIBCXX_HAS_GTHREADS) || !defined(__GLIBCXX__)
#define FBOUTLINE_THREADS 1
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#if defined(FBOUTLINE_THREADS) && defined(__linux__)
#include <sched.h>  // unshare
#endif

namespace outline {

inline constexpr std::size_t kWindowPerThread = 256;
inline constexpr std::size_t kHeldBytes = 8 << 20;
inline constexpr std::size_t kCacheLine = 64;

// Calls make(job, worker, result) for every job from 0 to jobs - 1 on `threads` threads (the
// calling one among them), each with a Worker of its own that lasts from job to job; make returns
// how many bytes the result holds. Calls take(job, result) in the order of the jobs, once the
// result is made, one call at a time (on whichever thread made the result next in turn), and all
// of them before runInOrder returns; a result slot is used again for a later job, so take may
// empty or keep it.
#if defined(FBOUTLINE_THREADS)
template <typename Worker, typename Result, typename Make, typename Take>
void runInOrder(std::size_t jobs, unsigned threads, Make make, Take take) {
  if (threads == 0) threads = 1;
  const std::size_t window = kWindowPerThread * threads;
  std::vector<Result> results(window);
  std::vector<std::size_t> sizes(window);
  std::vector<std::atomic<std::size_t>> ready(window);  // 1 + the job a slot holds, or 0
  // Each counter on a cache line of its own, as every thread reads and changes them at each job.
  alignas(kCacheLine) std::atomic<std::size_t> next{0};
  alignas(kCacheLine) std::atomic<std::size_t> taken{0};
  alignas(kCacheLine) std::atomic<std::size_t> held{0};
  alignas(kCacheLine) std::atomic<bool> taking{false};
  // Whether job i must wait: its slot is free once the job `window` places before it has been
  // taken, and past the held bytes only the job next in turn starts, so that the thread that
  // has it always takes it.
  auto mustWait = [&](std::size_t i) {
    std::size_t t = taken.load();
    return i >= t + window || (i > t && held.load() > kHeldBytes);
  };
  // The jobs of the threads asleep until they may start them (under stopMutex).
  std::mutex stopMutex;
  std::condition_variable stopped;
  std::vector<std::size_t> sleeping;
  std::atomic<unsigned> asleep{0};
  auto isReady = [&](std::size_t i) { return i < jobs && ready[i % window].load() == i + 1; };
  // Takes the results that are ready in turn. Only one thread takes at a time; a result made
  // while another thread takes is taken by it, as that thread looks again once it has let go.
  auto takeReady = [&] {
    while (!taking.exchange(true)) {
      std::size_t t = taken.load();
      for (; isReady(t); t++) {
        take(t, results[t % window]);
        held.fetch_sub(sizes[t % window]);
        taken.store(t + 1);
        if (asleep.load() != 0) {
          // Looked at under the lock, so that a thread going to sleep has seen the new count.
          bool wake;
          {
            std::lock_guard<std::mutex> lock(stopMutex);
            wake = std::any_of(sleeping.begin(), sleeping.end(),
                               [&](std::size_t job) { return !mustWait(job); });
          }
          if (wake) stopped.notify_all();
        }
      }
      taking.store(false);
      if (!isReady(t)) return;
    }
  };
  auto work = [&](bool started) {
#if defined(__linux__)
    // Each thread opens and closes its own files: with a descriptor table of its own it does not
    // contend for the process's table with the others (where that is refused, they share it).
    // The calling thread keeps the process's.
    if (started) (void)unshare(CLONE_FILES);
#else
    (void)started;
#endif
    Worker worker;
    for (std::size_t i; (i = next.fetch_add(1)) < jobs;) {
      if (mustWait(i)) {
        std::unique_lock<std::mutex> lock(stopMutex);
        sleeping.push_back(i);
        asleep.fetch_add(1);
        stopped.wait(lock, [&] { return !mustWait(i); });
        asleep.fetch_sub(1);
        sleeping.erase(std::find(sleeping.begin(), sleeping.end(), i));
      }
      sizes[i % window] = make(i, worker, results[i % window]);
      held.fetch_add(sizes[i % window]);
      ready[i % window].store(i + 1);
      // A result that is not next in turn is taken by the thread that takes the one before it.
      if (taken.load() == i) takeReady();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; t++)
    pool.emplace_back(work, true);
  work(false);
  for (std::thread& thread : pool)
    thread.join();
}
#endif

}  // namespace outline

#endif  // OUTLINE_TOOL_ORDERED_WORK_H
