/*
 * Maps a word to its table code, ignoring ASCII case, or to -1 when absent. Both lookups draw on
 * one list sorted by spelling, built on first use: one binary-searches it, the other scans a copy
 * grouped by length. Only the input is folded, so table spellings must be lower case to match.
 */
#include "word_lookup.h"

#include <algorithm>
#include <array>
#include <vector>

#include "token.h"

namespace {

struct Entry {
  std::string_view text;
  int32_t code;
};

const std::vector<Entry>& entriesBySpelling() {
  static const std::vector<Entry> sorted = [] {
    std::vector<Entry> entries = {
#define BENCH_WORD_ENTRY(kind, code, text) {text, code},
        OUTLINE_WORD_TABLE(BENCH_WORD_ENTRY)
#undef BENCH_WORD_ENTRY
    };
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.text < b.text; });
    return entries;
  }();
  return sorted;
}

// No table spelling may be longer: its size indexes the length groups unchecked.
constexpr size_t kLongestWord = 11;

// Entries grouped by length, in table order within a length.
const std::array<std::vector<Entry>, kLongestWord + 1>& entriesByLength() {
  static const std::array<std::vector<Entry>, kLongestWord + 1> groups = [] {
    std::array<std::vector<Entry>, kLongestWord + 1> made;
    for (const Entry& entry : entriesBySpelling())
      made[entry.text.size()].push_back(entry);
    return made;
  }();
  return groups;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

}  // namespace

int32_t classifyWordSorted(std::string_view word) {
  // Keeps the fold within its 11-byte buffer.
  if (word.empty() || word.size() > kLongestWord) return -1;
  char folded[kLongestWord];
  for (size_t i = 0; i < word.size(); i++)
    folded[i] = lower(word[i]);
  std::string_view key(folded, word.size());
  const std::vector<Entry>& entries = entriesBySpelling();
  auto at = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const Entry& e, std::string_view k) { return e.text < k; });
  // lower_bound stops at the first entry not below the key, possibly another word or the end.
  return at != entries.end() && at->text == key ? at->code : -1;
}

int32_t classifyWordByLength(std::string_view word) {
  if (word.empty() || word.size() > kLongestWord) return -1;
  for (const Entry& entry : entriesByLength()[word.size()]) {
    size_t i = 0;
    // Entries in this group have the word's length, so entry.text[i] stays in range.
    while (i < word.size() && lower(word[i]) == entry.text[i])
      i++;
    if (i == word.size()) return entry.code;
  }
  return -1;
}
