// The thread count rule: CFS limits as the cgroup files give them, the walk from a process's
// group up to its hierarchy's root, and how affinity, the machine and a limit combine.
#include "worker_count.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#if defined(__linux__)
#include <sched.h>
#endif

namespace outline {
namespace {

// The first number is the quota and the second the period, and the expected count is their
// quotient rounded up: 150000 over 100000 is 1.5 and gives 2, 50000 over 100000 is 0.5 and gives
// 1. A count of 0 stands for no limit, and texts that are empty, malformed, negative or zero on
// either side give the same answer, so a bad file never holds the count down. The last row shows
// the upper bound: a quotient of 2^64 - 1 comes back as 1u << 20.
TEST(WorkerCount, CpuMaxTexts) {
  struct Case {
    const char* text;
    unsigned processors;
  } cases[] = {
      {"max 100000\n", 0},
      {"100000 100000\n", 1},
      {"150000 100000\n", 2},
      {"50000 100000", 1},
      {"800000 100000\n", 8},
      {"", 0},
      {"max", 0},
      {"0 100000", 0},
      {"100000 0", 0},
      {"-1 100000", 0},
      {"12x 100000", 0},
      {"200000  100000", 2},
      {"  300000 100000  ", 3},
      {"18446744073709551615 1", 1u << 20},
  };
  for (const Case& c : cases)
    EXPECT_EQ(processorsOfCpuMax(c.text), c.processors) << '"' << c.text << '"';
}

// In this form the quota and the period come from two separate texts, with the same rounding up:
// 250000 over 100000 is 2.5 and gives 3, 10000 over 100000 gives 1. A quota of -1 is the kernel's
// way to say unlimited, so it maps to 0.
TEST(WorkerCount, CfsQuotaTexts) {
  EXPECT_EQ(processorsOfCfsQuota("-1\n", "100000\n"), 0u);
  EXPECT_EQ(processorsOfCfsQuota("200000\n", "100000\n"), 2u);
  EXPECT_EQ(processorsOfCfsQuota("250000\n", "100000\n"), 3u);
  EXPECT_EQ(processorsOfCfsQuota("10000\n", "100000\n"), 1u);
  // A zero period has to be caught before the division and counts as no limit.
  EXPECT_EQ(processorsOfCfsQuota("200000\n", "0\n"), 0u);
  EXPECT_EQ(processorsOfCfsQuota("", "100000"), 0u);
}

// /proc/self/cgroup texts against a table of cgroup files, and the limit they give.
TEST(WorkerCount, CgroupLimitFollowsTheGroupUpToItsRoot) {
  using Files = std::map<std::string, std::string>;
  // The files map holds just the files that exist in the case, and a limit of 0 means that none
  // was found.
  struct Case {
    const char* name;
    const char* procSelfCgroup;
    Files files;
    unsigned limit;
  } cases[] = {
      {"v2 without a limit",
       "0::/user.slice/session-1.scope\n",
       {{"/sys/fs/cgroup/user.slice/session-1.scope/cpu.max", "max 100000\n"},
        {"/sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
       0},
      {"v2 limit on the group itself",
       "0::/app\n",
       {{"/sys/fs/cgroup/app/cpu.max", "200000 100000\n"}},
       2},
      {"v2 limit on a parent is tighter",
       "0::/a/b/c\n",
       {{"/sys/fs/cgroup/a/b/c/cpu.max", "400000 100000\n"},
        {"/sys/fs/cgroup/a/cpu.max", "150000 100000\n"}},
       2},
      {"v2 at the root of a container's namespace",
       "0::/\n",
       {{"/sys/fs/cgroup/cpu.max", "300000 100000\n"}},
       3},
      {"v2 beside v1 (hybrid)",
       "1:name=systemd:/\n0::/job\n",
       {{"/sys/fs/cgroup/unified/job/cpu.max", "100000 100000\n"}},
       1},
      {"v1 cpu,cpuacct",
       "4:memory:/x\n3:cpu,cpuacct:/docker/abc\n",
       {{"/sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_quota_us", "250000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/docker/abc/cpu.cfs_period_us", "100000\n"}},
       3},
      {"v1 through the cpu link, unlimited group",
       "2:cpu,cpuacct:/docker/abc\n",
       {{"/sys/fs/cgroup/cpu/docker/abc/cpu.cfs_quota_us", "-1\n"},
        {"/sys/fs/cgroup/cpu/docker/abc/cpu.cfs_period_us", "100000\n"},
        {"/sys/fs/cgroup/cpu/docker/cpu.cfs_quota_us", "400000\n"},
        {"/sys/fs/cgroup/cpu/docker/cpu.cfs_period_us", "100000\n"}},
       4},
      {"v1 cpu alone, quota without its period",
       "1:cpu:/g\n",
       {{"/sys/fs/cgroup/cpu/g/cpu.cfs_quota_us", "100000\n"}},
       0},
      {"v1 cpuacct is not cpu",
       "2:cpuacct:/g\n",
       {{"/sys/fs/cgroup/cpuacct/g/cpu.cfs_quota_us", "100000\n"},
        {"/sys/fs/cgroup/cpuacct/g/cpu.cfs_period_us", "100000\n"}},
       0},
      {"v1 and v2 both limit: the smaller holds",
       "3:cpu:/g\n0::/h\n",
       {{"/sys/fs/cgroup/cpu/g/cpu.cfs_quota_us", "500000\n"},
        {"/sys/fs/cgroup/cpu/g/cpu.cfs_period_us", "100000\n"},
        {"/sys/fs/cgroup/h/cpu.max", "200000 100000\n"}},
       2},
      {"lines that are not of the form", "garbage\n\n0:/x\n", {}, 0},
      {"no text", "", {}, 0},
  };
  for (const Case& c : cases) {
    // Stands in for the file system: a path the map lacks reads as nullopt, as a missing file
    // would. In the hybrid case only the path under unified/ is present, so its limit of 1 can
    // come from nowhere else.
    auto read = [&](const std::string& path) -> std::optional<std::string> {
      auto found = c.files.find(path);
      if (found == c.files.end()) return std::nullopt;
      return found->second;
    };
    // The smallest limit on the way up holds. For /a/b/c the group itself gives 400000 / 100000 =
    // 4, /a/b has no file, and /a gives 1.5 rounded up to 2, so the answer is 2: a level without a
    // file must not end the walk.
    EXPECT_EQ(cgroupProcessorLimit(c.procSelfCgroup, read), c.limit) << c.name;
  }
}

// Zero means unknown for the affinity and the machine, and no limit for the limit. In these rows
// the result is the smallest nonzero value of the three, and 1 when all are zero, so a caller can
// count on at least one processor.
TEST(WorkerCount, AffinityMachineAndLimitCombine) {
  struct Case {
    unsigned affinity, machine, limit, usable;
  } cases[] = {
      {1, 15, 0, 1},   // taskset -c 0
      {4, 15, 0, 4},   // taskset -c 0-3
      {15, 15, 2, 2},  // a container of two CPUs
      {2, 15, 8, 2},   // the mask is the tighter
      {0, 6, 0, 6},    // no mask known: the machine
      {0, 6, 3, 3},    //
      {0, 0, 0, 1},    // nothing known: one
  };
  for (const Case& c : cases)
    EXPECT_EQ(usableProcessorCount(c.affinity, c.machine, c.limit), c.usable)
        << c.affinity << " " << c.machine << " " << c.limit;
}

// The arguments are processors and files. Below kFewestFilesForWorkers one worker does the batch
// however many processors there are; from that number on the processors count, up to kMostWorkers.
TEST(WorkerCount, WorkersForABatch) {
  EXPECT_EQ(workersFor(15, 6183), kMostWorkers);
  EXPECT_EQ(workersFor(3, 6183), 3u);
  EXPECT_EQ(workersFor(1, 6183), 1u);
  EXPECT_EQ(workersFor(15, kFewestFilesForWorkers - 1), 1u);
  EXPECT_EQ(workersFor(15, kFewestFilesForWorkers), kMostWorkers);
}

#if defined(__linux__)
// A process pinned to one processor (as by `taskset -c 0`) counts one, whatever the machine has.
TEST(WorkerCount, ThisProcessPinnedToOneProcessorCountsOne) {
  // The mask in force is saved first, because the pinning below would otherwise stay on for the
  // tests that run later in this process.
  cpu_set_t was;
  ASSERT_EQ(sched_getaffinity(0, sizeof was, &was), 0);
  int first = 0;
  // Processor 0 may lie outside the allowed mask, for instance in a container, and pinning to it
  // would then fail. The lowest allowed one is taken instead; the loop ends because a mask the
  // kernel returned has at least one bit set.
  while (!CPU_ISSET(first, &was))
    first++;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  // The count has to be read between the two sched_setaffinity calls, while the narrow mask is in
  // force.
  const unsigned pinned = usableProcessors();
  ASSERT_EQ(sched_setaffinity(0, sizeof was, &was), 0);
  EXPECT_EQ(pinned, 1u);
  // An upper bound and not an equality: a cgroup limit on the machine running the test may hold
  // the count below the size of the mask.
  EXPECT_LE(usableProcessors(), static_cast<unsigned>(CPU_COUNT(&was)));
}
#endif

}  // namespace
}  // namespace outline
