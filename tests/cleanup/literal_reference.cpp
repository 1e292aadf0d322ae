// literal_reference.cpp: positions count from 1 as in the worded algorithms; `find` below is the
// "first occurrence at or after position" of the wording.
#include "literal_reference.h"

namespace literal {
namespace {

// 1-based position of the first occurrence of pattern at or after `position`, or 0.
std::size_t find(const std::string& text, const std::string& pattern, std::int64_t position) {
  // A position below 1 or past the end counts as no match, which also ends the callers' loops.
  if (pattern.empty() || text.empty() || position < 1 ||
      position > static_cast<std::int64_t>(text.size())) {
    return 0;
  }
  // The left side is the position of the match's last byte. Adding here avoids subtracting from an
  // unsigned size, which would wrap for a pattern longer than the text.
  for (std::size_t at = static_cast<std::size_t>(position); at + pattern.size() - 1 <= text.size();
       ++at) {
    if (text.compare(at - 1, pattern.size(), pattern) == 0) return at;
  }
  return 0;
}

std::string before(const std::string& text, std::size_t position) {
  return text.substr(0, position - 1);
}
std::string after(const std::string& text, std::size_t position, std::size_t length) {
  // For "a--b" with position 2 and length 2 this starts at offset 3 and gives "b".
  return text.substr(position - 1 + length);
}

}  // namespace

std::string collapseRepeats(const std::string& text, const std::string& pattern,
                            const std::string& replacement) {
  std::string work = text;
  std::int64_t position = 1;
  for (;;) {
    std::size_t found = find(work, pattern, position);
    if (found == 0) return work;
    work = before(work, found) + replacement + after(work, found, pattern.size());
    // The search resumes at the replacement, not after it, so a long run keeps shrinking: four LFs
    // become three, then two. The replacement must not contain the pattern, or the loop would not
    // end.
    position = static_cast<std::int64_t>(found);
  }
}

std::string squeezeEmptyLines(const std::string& text) {
  std::string work = collapseRepeats(text, "\r\n\r\n\r\n", "\r\n\r\n");
  work = collapseRepeats(work, "\n\n\n", "\n\n");
  // Three lone CRs in a row (the third not before an LF) lose the first, until none are left.
  for (std::size_t at = 0; at + 3 <= work.size();) {
    // A CR before an LF belongs to a CR LF pair, so CR CR CR LF stays as it is.
    const bool lone = at + 3 == work.size() || work[at + 3] != '\n';
    if (work.compare(at, 3, "\r\r\r") == 0 && lone) {
      work.erase(at, 1);
      at = 0;
    } else {
      ++at;
    }
  }
  if (work.size() >= 4 && work.substr(0, 4) == "\r\n\r\n") {
    work = work.substr(2);
  } else if (work.size() >= 2 && work.substr(0, 2) == "\n\n") {
    work = work.substr(1);
  } else if (work.size() >= 2 && work.substr(0, 2) == "\r\r" &&
             (work.size() == 2 || work[2] != '\n')) {
    work = work.substr(1);
  }
  // This sees the text as the start rule left it: two CR LF pairs alone lose one there and keep
  // the other here.
  if (work.size() >= 4 && work.substr(work.size() - 4) == "\r\n\r\n") {
    work = work.substr(0, work.size() - 2);
  } else if (work.size() >= 2 &&
             (work.substr(work.size() - 2) == "\n\n" || work.substr(work.size() - 2) == "\r\r")) {
    work = work.substr(0, work.size() - 1);
  }
  return work;
}

std::string replaceString(const std::string& text, const std::string& pattern,
                          const std::string& replacement, std::int32_t start, std::int32_t repeat) {
  std::string work = text;
  std::int64_t position = start;
  for (;;) {
    std::size_t found = find(work, pattern, position);
    if (found == 0) return work;
    std::string next = before(work, found) + replacement + after(work, found, pattern.size());
    if (repeat != 1) return next;
    work = next;
    // Going on after the replacement keeps inserted bytes from being replaced again: a to b from
    // position 2 turns aaa into aba, then abb.
    position = static_cast<std::int64_t>(found + replacement.size());
  }
}

std::string removeLineBreaks(const std::string& text) {
  return replaceString(replaceString(replaceString(text, "\r\n", "", 1, 1), "\n", "", 1, 1), "\r",
                       "", 1, 1);
}

std::string stripTrailingBlanks(const std::string& text) {
  std::string work = text;
  std::size_t write = 0;
  bool pending = false;
  std::size_t runStart = 0;
  for (std::size_t read = 0; read < work.size(); ++read) {
    char byte = work[read];
    if (byte == '\n' || byte == '\r') {
      work[write++] = byte;
      pending = false;
    } else if (byte == ' ' || byte == '\t') {
      if (!pending) {
        pending = true;
        runStart = read;
      }
    } else if (!pending) {
      work[write++] = byte;
    } else {
      // A blank run is copied once a later byte on its line proves it is not trailing. write is at
      // most runStart, so no unread byte is overwritten.
      for (std::size_t at = runStart; at <= read; ++at)
        work[write++] = work[at];
      pending = false;
    }
  }
  // Blanks still pending at the end were not copied, so the cut drops them: "a b " keeps 3 bytes.
  work.resize(write);
  return work;
}

}  // namespace literal
