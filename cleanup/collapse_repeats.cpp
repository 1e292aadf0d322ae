// collapse_repeats.cpp: collapseRepeats in one pass over runs of a repeated unit.
//
// Why one pass gives the step-by-step result: when the unit cannot overlap itself (no proper
// prefix equals a suffix, true of "\n" and "\r\n"), its occurrences split the text into disjoint
// maximal runs. The first pattern occurrence is always the start of a run of at least as many
// units as the pattern holds; replacing it shortens that run by one unit and changes nothing
// around it, and the search resumes at the run's start. So each such run ends at the replacement's
// length and every other byte stays.
#include "collapse_repeats.h"

#include <cstring>

namespace cleanup {
namespace {

// True when no proper prefix of `unit` is also a suffix of it.
bool overlapsItself(std::string_view unit) {
  for (std::size_t border = 1; border < unit.size(); ++border) {
    if (unit.substr(0, border) == unit.substr(unit.size() - border)) return true;
  }
  return false;
}

// The shortest unit that `pattern` repeats, when `replacement` is that unit repeated once fewer
// and at least once; empty otherwise.
std::string_view repeatedUnit(std::string_view pattern, std::string_view replacement) {
  if (replacement.empty() || replacement.size() >= pattern.size()) return {};
  std::size_t unitLength = pattern.size() - replacement.size();
  if (pattern.size() % unitLength != 0) return {};
  std::string_view unit = pattern.substr(0, unitLength);
  for (std::size_t at = 0; at < pattern.size(); at += unitLength) {
    if (pattern.substr(at, unitLength) != unit) return {};
  }
  if (pattern.substr(0, replacement.size()) != replacement) return {};
  return overlapsItself(unit) ? std::string_view{} : unit;
}

std::string collapseRuns(std::string_view text, std::string_view unit, std::size_t patternUnits) {
  std::string result;
  result.reserve(text.size());
  const std::size_t unitLength = unit.size();
  const std::size_t keptUnits = patternUnits - 1;
  std::size_t copied = 0;  // text[0, copied) is in result
  std::size_t at = 0;
  while (at < text.size()) {
    const void* hit = std::memchr(text.data() + at, unit[0], text.size() - at);
    if (hit == nullptr) break;
    std::size_t runStart = static_cast<const char*>(hit) - text.data();
    std::size_t runEnd = runStart;
    std::size_t units = 0;
    while (text.size() - runEnd >= unitLength && text.compare(runEnd, unitLength, unit) == 0) {
      runEnd += unitLength;
      ++units;
    }
    if (units >= patternUnits) {
      result.append(text.data() + copied, runStart - copied);
      result.append(text.data() + runStart, keptUnits * unitLength);
      copied = runEnd;
    }
    at = units == 0 ? runStart + 1 : runEnd;
  }
  result.append(text.data() + copied, text.size() - copied);
  return result;
}

// The definition itself; quadratic, used only for patterns the pass above does not cover.
std::string collapseStepByStep(std::string_view text, std::string_view pattern,
                               std::string_view replacement) {
  std::string work(text);
  std::size_t position = 0;
  for (;;) {
    std::size_t found = work.find(pattern, position);
    if (found == std::string::npos) return work;
    work.replace(found, pattern.size(), replacement);
    position = found;
  }
}

}  // namespace

std::string collapseRepeats(std::string_view text, std::string_view pattern,
                            std::string_view replacement) {
  if (pattern.empty()) return std::string(text);
  std::string_view unit = repeatedUnit(pattern, replacement);
  if (!unit.empty()) return collapseRuns(text, unit, pattern.size() / unit.size());
  if (replacement.size() < pattern.size()) return collapseStepByStep(text, pattern, replacement);
  return std::string(text);
}

}  // namespace cleanup
