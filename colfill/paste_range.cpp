// paste_range.cpp: field numbers and line clamping for block paste (see paste_range.h).
#include "paste_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "line_edit.h"

namespace colfill {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Largest line count the dialog shows (nine digits).
constexpr std::int32_t kLineCountMax = 999'999'999;

}  // namespace

std::int32_t readFieldNumber(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (*p == ' ' || *p == '\t')
    ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  // Accumulate in a double: it saturates instead of wrapping, and the clamp below bounds it.
  double value = 0;
  bool anyDigit = false;
  for (; isDigit(*p); ++p) {
    value = value * 10 + (*p - '0');
    anyDigit = true;
  }
  if (*p == '.') {
    double scale = 0.1;
    for (++p; isDigit(*p); ++p, scale /= 10) {
      value += (*p - '0') * scale;
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0;
  value = std::round(negative ? -value : value);
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

std::int32_t clampColumn(std::int32_t column) {
  return std::clamp(column, 0, kColumnMax);
}

std::optional<LineRange> clampLineRange(std::int32_t first, std::int32_t last,
                                        std::int32_t lineCount) {
  if (lineCount < 1) return std::nullopt;
  const std::int32_t lastLine = lineCount - 1;
  // Counting from 1 to counting from 0; 0 and anything below it mean the first line.
  first = std::max(first, 1) - 1;
  last = std::max(last, 1) - 1;
  first = std::min(first, lastLine);
  last = std::clamp(last, first, lastLine);
  return LineRange{first, last};
}

std::string lineCountText(std::int32_t lineCount) {
  return std::to_string(std::clamp(lineCount, 1, kLineCountMax));
}

}  // namespace colfill
