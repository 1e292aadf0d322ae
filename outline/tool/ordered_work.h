// Work on several threads whose results are taken in the order of the jobs: fboutline's trees
// and tags files come out as if the files had been read one after another.
//
// While one thread works on a large file, the others go on with the jobs after it, whose results
// then wait for their turn: up to kWindowPerThread of them a thread, so that the others need not
// stop for a file of megabytes, but once the waiting results hold kHeldBytes, only the job next
// in turn is started.
#ifndef OUTLINE_TOOL_ORDERED_WORK_H
#define OUTLINE_TOOL_ORDERED_WORK_H

#include <atomic>
#include <cstddef>
#include <vector>

// Where the C++ library has threads (not the win32 thread model of MinGW); elsewhere the tool
// reads one file after another.
#if defined(_GLIBCXX_HAS_GTHREADS) || !defined(__GLIBCXX__)
#define FBOUTLINE_THREADS 1
#include <thread>
#endif

namespace outline {

inline constexpr std::size_t kWindowPerThread = 256;
inline constexpr std::size_t kHeldBytes = 8 << 20;

// Calls make(job, worker, result) for every job from 0 to jobs - 1 on `threads` threads, each
// with a Worker of its own that lasts from job to job; make returns how many bytes the result
// holds. Calls take(job, result) on the calling thread, in the order of the jobs, once the
// result is made; a result slot is used again for a later job, so take may empty or keep it.
#if defined(FBOUTLINE_THREADS)
template <typename Worker, typename Result, typename Make, typename Take>
void runInOrder(std::size_t jobs, unsigned threads, Make make, Take take) {
  const std::size_t window = kWindowPerThread * threads;
  std::vector<Result> results(window);
  std::vector<std::size_t> sizes(window);
  std::vector<std::atomic<std::size_t>> ready(window);  // 1 + the job a slot holds, or 0
  std::atomic<std::size_t> next{0}, taken{0}, held{0};
  auto work = [&] {
    Worker worker;
    for (std::size_t i; (i = next.fetch_add(1)) < jobs;) {
      // The slot is free once the job `window` places before this one has been taken; the job
      // next in turn never waits, so the taker always has one to wait for.
      for (std::size_t t = taken.load(); i >= t + window || (i > t && held.load() > kHeldBytes);
           t = taken.load())
        taken.wait(t);
      sizes[i % window] = make(i, worker, results[i % window]);
      held.fetch_add(sizes[i % window]);
      ready[i % window].store(i + 1);
      ready[i % window].notify_one();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; t++)
    pool.emplace_back(work);
  for (std::size_t i = 0; i < jobs; i++) {
    std::atomic<std::size_t>& slot = ready[i % window];
    for (std::size_t holds = slot.load(); holds != i + 1; holds = slot.load())
      slot.wait(holds);
    take(i, results[i % window]);
    held.fetch_sub(sizes[i % window]);
    taken.store(i + 1);
    taken.notify_all();
  }
  for (std::thread& thread : pool)
    thread.join();
}
#endif

}  // namespace outline

#endif  // OUTLINE_TOOL_ORDERED_WORK_H
