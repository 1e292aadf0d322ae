// squeeze_text.cpp: squeezeEmptyLinesIn in one pass, then the two end trims (each comparison
// only when the text is long enough).
//
// Why one pass gives the result of the two collapsing replacements in a row: every line break
// holds an LF, so the pass jumps from LF to LF. Shrinking a run of CR LF pairs changes no LF's
// neighbours: inside the run each LF is followed by a CR, and only its last LF can touch LF bytes
// after it. So the LF step afterwards sees, after a CR LF run, exactly the LF run that starts at
// the run's last LF in the original text, and elsewhere the original LF runs.
#include "squeeze_text.h"

#include <cstring>

namespace cleanup {
namespace {

std::string collapseBreakRuns(std::string_view text) {
  std::string result;
  result.resize(text.size());  // the result is never longer
  char* out = result.data();
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* copied = begin;  // [begin, copied) is settled in result
  const char* at = begin;
  while (at < end) {
    const char* lf = static_cast<const char*>(std::memchr(at, '\n', end - at));
    if (lf == nullptr) break;
    const char* cluster = lf;
    std::size_t pairs = 0;
    const char* cursor = lf;
    if (lf > at && lf[-1] == '\r') {
      // A run of CR LF pairs starting at lf - 1 (an earlier pair would have been met before).
      cluster = lf - 1;
      cursor = cluster;
      while (end - cursor >= 2 && cursor[0] == '\r' && cursor[1] == '\n') {
        cursor += 2;
        ++pairs;
      }
    }
    // The LF run: after a CR LF run it starts at that run's last LF.
    std::size_t lineFeeds = pairs > 0 ? 1 : 0;
    while (cursor < end && *cursor == '\n') {
      ++cursor;
      ++lineFeeds;
    }
    std::size_t keptPairs = pairs >= 3 ? 2 : pairs;
    std::size_t keptLineFeeds = lineFeeds >= 3 ? 2 : lineFeeds;
    if (keptPairs != pairs || keptLineFeeds != lineFeeds) {
      std::memcpy(out, copied, static_cast<std::size_t>(cluster - copied));
      out += cluster - copied;
      for (std::size_t pair = 0; pair < keptPairs; ++pair) {
        *out++ = '\r';
        *out++ = '\n';
      }
      // The last pair's LF already counts as the first LF of the run.
      for (std::size_t extra = keptLineFeeds - (keptPairs > 0 ? 1 : 0); extra > 0; --extra) {
        *out++ = '\n';
      }
      copied = cursor;
    }
    at = cursor;
  }
  std::memcpy(out, copied, static_cast<std::size_t>(end - copied));
  out += end - copied;
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

// Collapses every run of three or more lone CRs (a CR not followed by an LF: an old Macintosh
// line end) to two, in place. In "\r\r\r\n" only the first two CRs are lone.
void collapseLoneCarriageReturns(std::string& text) {
  if (text.find('\r') == std::string::npos) return;
  std::size_t out = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] != '\r') {
      text[out++] = text[at++];
      continue;
    }
    std::size_t run = at;
    while (run < text.size() && text[run] == '\r')
      ++run;
    const bool endsInPair = run < text.size() && text[run] == '\n';
    const std::size_t lone = (run - at) - (endsInPair ? 1 : 0);
    const std::size_t kept = (lone >= 3 ? 2 : lone) + (endsInPair ? 1 : 0);
    for (std::size_t n = 0; n < kept; ++n)
      text[out++] = '\r';
    at = run;
  }
  text.resize(out);
}

// Two lone CRs at the start of view (the second not the start of a CR LF pair).
bool startsWithTwoLoneCarriageReturns(std::string_view view) {
  return view.starts_with("\r\r") && (view.size() == 2 || view[2] != '\n');
}

}  // namespace

std::string squeezeEmptyLinesIn(std::string_view text) {
  std::string result = collapseBreakRuns(text);
  collapseLoneCarriageReturns(result);
  std::string_view view(result);
  if (view.starts_with("\r\n\r\n")) {
    view.remove_prefix(2);
  } else if (view.starts_with("\n\n")) {
    view.remove_prefix(1);
  } else if (startsWithTwoLoneCarriageReturns(view)) {
    view.remove_prefix(1);
  }
  if (view.ends_with("\r\n\r\n")) {
    view.remove_suffix(2);
  } else if (view.ends_with("\n\n") || view.ends_with("\r\r")) {
    view.remove_suffix(1);
  }
  if (view.size() == result.size()) return result;
  return std::string(view);
}

}  // namespace cleanup
