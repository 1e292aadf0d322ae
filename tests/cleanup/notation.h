// notation.h: test texts written as in the documents' examples: ⏎ one CR LF pair, ↵ a lone LF,
// ← a lone CR, · a space, → a tab; every other byte stands for itself.
#ifndef TESTS_CLEANUP_NOTATION_H
#define TESTS_CLEANUP_NOTATION_H

#include <string>
#include <string_view>

namespace notation {

inline std::string bytes(std::string_view written) {
  struct Sign {
    std::string_view sign;
    std::string_view meaning;
  };
  static constexpr Sign kSigns[] = {
      {"\u23CE", "\r\n"}, {"\u21B5", "\n"}, {"\u2190", "\r"}, {"\u00B7", " "}, {"\u2192", "\t"}};
  std::string result;
  while (!written.empty()) {
    bool matched = false;
    for (const Sign& entry : kSigns) {
      if (written.starts_with(entry.sign)) {
        result += entry.meaning;
        written.remove_prefix(entry.sign.size());
        matched = true;
        break;
      }
    }
    if (!matched) {
      result += written.front();
      written.remove_prefix(1);
    }
  }
  return result;
}

// The bytes shown with C escapes, for failure messages.
inline std::string shown(std::string_view text) {
  std::string result;
  for (char byte : text) {
    if (byte == '\r') {
      result += "\\r";
    } else if (byte == '\n') {
      result += "\\n";
    } else if (byte == '\t') {
      result += "\\t";
    } else {
      result += byte;
    }
  }
  return result;
}

}  // namespace notation

#endif  // TESTS_CLEANUP_NOTATION_H
