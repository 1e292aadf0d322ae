// How many threads fboutline works on: the processors this process may run on (its affinity
// mask, lowered to a cgroup CPU limit where one is set), never more than kMostWorkers, and one for
// a handful of files. std::thread::hardware_concurrency() counts every processor of the machine,
// so under `taskset -c 0` or in a container limited to two CPUs it starts threads that only take
// turns. The rules are pure functions of the texts the system gives, so that they can be tested
// without the system; usableProcessors() reads those texts.
#ifndef OUTLINE_TOOL_WORKER_COUNT_H
#define OUTLINE_TOOL_WORKER_COUNT_H

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace outline {

// The most threads the tool starts, and the fewest files worth starting them for.
inline constexpr unsigned kMostWorkers = 8;
inline constexpr std::size_t kFewestFilesForWorkers = 8;

// The processors a CFS bandwidth limit allows, rounded up: cgroup v2's cpu.max ("150000 100000"
// gives 2); 0 for no limit ("max 100000") or a text that is not of that form.
unsigned processorsOfCpuMax(std::string_view cpuMax);

// The same from cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us ("-1" is no limit).
unsigned processorsOfCfsQuota(std::string_view quota, std::string_view period);

// The cgroup limit of a process, 0 for none: /proc/self/cgroup's text names the process's
// group in the unified (v2) hierarchy ("0::/PATH") and in the v1 hierarchy holding the cpu
// controller ("N:cpu,cpuacct:/PATH"). Each group from there up to its hierarchy's root may set a
// limit, and the smallest holds. readFile gives a file's text, or nothing where there is none.
unsigned cgroupProcessorLimit(
    std::string_view procSelfCgroup,
    const std::function<std::optional<std::string>(const std::string&)>& readFile);

// The rule: the processors of the affinity mask (the machine's count where the mask is not
// known, 0), lowered to the cgroup limit (0: none); at least 1.
unsigned usableProcessorCount(unsigned affinity, unsigned machine, unsigned cgroupLimit);

// Threads for a batch of `files` on `usable` processors.
unsigned workersFor(unsigned usable, std::size_t files);

// The processors this process may use, as the system says it now.
unsigned usableProcessors();

}  // namespace outline

#endif  // OUTLINE_TOOL_WORKER_COUNT_H
