// The thread count of fboutline from the process's processors (see worker_count.h).
#include "worker_count.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "file_read.h"
#include "ordered_work.h"  // FBOUTLINE_THREADS, and <thread> with it

#if defined(__linux__)
#include <sched.h>
#endif

namespace outline {
namespace {

// The result is a view into the caller's text, so it lasts only as long as that text does. Text
// that is nothing but blanks gives an empty view.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// A whole decimal number above 0, or nothing.
std::optional<std::uint64_t> positiveNumber(std::string_view text) {
  text = trimmed(text);
  std::uint64_t value = 0;
  // from_chars takes no leading blanks, hence the trim, and for an unsigned type no minus sign, so
  // "-1" and "max" both fail here and come out as nothing. A number too large for 64 bits fails
  // too, and the check on the end turns away "100x".
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return {};
  return value;
}

// The period must not be 0, which positiveNumber sees to for both callers. Since the quota is
// above 0 as well, the result is at least 1 and can't be mistaken for the 0 that means no limit.
unsigned processorsOf(std::uint64_t quota, std::uint64_t period) {
  // Rounds up without adding to the quota first, which could overflow: 150000 / 100000 is 1 with a
  // remainder, so 2.
  const std::uint64_t processors = quota / period + (quota % period != 0 ? 1 : 0);
  // Capped before the cast, as a count of 2^32 would otherwise be cut to 0 and read as no limit.
  return static_cast<unsigned>(std::min<std::uint64_t>(processors, 1u << 20));
}

// The smaller limit of two, where 0 is none.
unsigned tighter(unsigned a, unsigned b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return std::min(a, b);
}

// The folders of a group from itself up to its hierarchy's root, as paths below `mount`.
template <typename Visit>
void eachLevel(const std::string& mount, std::string_view group, Visit visit) {
  // "/a/b" visits mount/a/b, mount/a and then mount itself. A group of "/" becomes empty and
  // visits the mount alone, once.
  std::string path(trimmed(group));
  while (!path.empty() && path.back() == '/')
    path.pop_back();
  for (;;) {
    visit(mount + path);
    if (path.empty()) return;
    // A path with no slash left is emptied whole, so that the loop ends.
    path.erase(path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
  }
}

}  // namespace

unsigned processorsOfCpuMax(std::string_view cpuMax) {
  cpuMax = trimmed(cpuMax);
  const std::size_t space = cpuMax.find(' ');
  if (space == std::string_view::npos) return 0;
  const std::optional<std::uint64_t> quota = positiveNumber(cpuMax.substr(0, space));
  const std::optional<std::uint64_t> period = positiveNumber(cpuMax.substr(space + 1));
  if (!quota || !period) return 0;
  return processorsOf(*quota, *period);
}

unsigned processorsOfCfsQuota(std::string_view quota, std::string_view period) {
  const std::optional<std::uint64_t> microseconds = positiveNumber(quota);
  const std::optional<std::uint64_t> of = positiveNumber(period);
  if (!microseconds || !of) return 0;
  return processorsOf(*microseconds, *of);
}

unsigned cgroupProcessorLimit(
    std::string_view procSelfCgroup,
    const std::function<std::optional<std::string>(const std::string&)>& readFile) {
  unsigned limit = 0;
  while (!procSelfCgroup.empty()) {
    const std::size_t end = procSelfCgroup.find('\n');
    const std::string_view line = procSelfCgroup.substr(0, end);
    procSelfCgroup =
        end == std::string_view::npos ? std::string_view() : procSelfCgroup.substr(end + 1);
    // hierarchy-ID:controller-list:cgroup-path
    const std::size_t first = line.find(':');
    // Only the first two colons divide the line; the group runs to its end and may hold colons
    // itself.
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    const std::string_view group = line.substr(second + 1);
    if (line.substr(0, first) == "0" && controllers.empty()) {
      // The unified hierarchy: at /sys/fs/cgroup, or at .../unified beside v1 hierarchies.
      for (const char* mount : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"}) {
        // A level without the file is passed over, and its parents are still asked.
        eachLevel(mount, group, [&](const std::string& folder) {
          if (std::optional<std::string> text = readFile(folder + "/cpu.max"))
            limit = tighter(limit, processorsOfCpuMax(*text));
        });
      }
      continue;
    }
    bool hasCpu = false;
    for (std::string_view rest = controllers; !rest.empty();) {
      const std::size_t comma = rest.find(',');
      // Names are compared whole, so "cpuset" or "cpuacct" alone doesn't count as the cpu
      // controller.
      hasCpu = hasCpu || rest.substr(0, comma) == "cpu";
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    if (!hasCpu) continue;
    // A v1 hierarchy is mounted under the names of its controllers, often with a link named
    // after the cpu controller alone; reading both finds the same limit twice at worst.
    std::vector<std::string> mounts{"/sys/fs/cgroup/" + std::string(controllers)};
    if (controllers != "cpu") mounts.emplace_back("/sys/fs/cgroup/cpu");
    for (const std::string& mount : mounts) {
      eachLevel(mount, group, [&](const std::string& folder) {
        std::optional<std::string> quota = readFile(folder + "/cpu.cfs_quota_us");
        std::optional<std::string> period = readFile(folder + "/cpu.cfs_period_us");
        // Quota and period must come from the same folder. A group with 400000 and 100000 gives 4,
        // and a parent with 150000 and 100000 lowers that to 2.
        if (quota && period) limit = tighter(limit, processorsOfCfsQuota(*quota, *period));
      });
    }
  }
  return limit;
}

unsigned usableProcessorCount(unsigned affinity, unsigned machine, unsigned cgroupLimit) {
  unsigned usable = affinity != 0 ? affinity : machine;
  usable = tighter(usable, cgroupLimit);
  // Reached with 0 when neither mask, machine count nor cgroup gave a number.
  return std::max(usable, 1u);
}

unsigned workersFor(unsigned usable, std::size_t files) {
  // Seven files get one thread however many processors there are; eight files on 16 processors get
  // 8.
  if (files < kFewestFilesForWorkers) return 1;
  return std::clamp(usable, 1u, kMostWorkers);
}

unsigned usableProcessors() {
  unsigned affinity = 0;
#if defined(__linux__)
  cpu_set_t set;
  // The call fails where the kernel's mask is larger than cpu_set_t; affinity then stays 0 and the
  // machine's count is used.
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    affinity = static_cast<unsigned>(CPU_COUNT(&set));
#endif
  unsigned limit = 0;
#if defined(__linux__)
  auto readFile = [](const std::string& path) -> std::optional<std::string> {
    std::string text;
    // A failed read counts as no file, and so as no limit at that level.
    if (!files::readWholeFile(files::platformFileSystem(), path, text, 1 << 16).ok()) return {};
    return text;
  };
  if (std::optional<std::string> groups = readFile("/proc/self/cgroup"))
    limit = cgroupProcessorLimit(*groups, readFile);
#endif
#if defined(FBOUTLINE_THREADS)
  // The library may return 0 here when it can't tell.
  const unsigned machine = std::thread::hardware_concurrency();
#else
  const unsigned machine = 1;
#endif
  return usableProcessorCount(affinity, machine, limit);
}

}  // namespace outline
