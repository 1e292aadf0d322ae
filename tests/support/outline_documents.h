// outline_documents.h: FreeBASIC programs of a chosen size whose outlines are shaped as large
// real ones are: about 43,000 outline rows a megabyte, four in nine of them at the top level
// (variables, types with fields, functions with a local, enumerations), so a 5 MB program has
// about 220,000 rows, 97,000 of them side by side under the root. The same bytes for the same
// size. Used by the outline panel's tests and benchmarks, and to write the documents that the
// outline is measured with on the real toolkit.
#ifndef TESTS_SUPPORT_OUTLINE_DOCUMENTS_H
#define TESTS_SUPPORT_OUTLINE_DOCUMENTS_H

#include <cstddef>
#include <string>

namespace marlpad::testing {

// One unit: nine rows, four of them at the top level, about 230 bytes.
inline void appendOutlineUnit(std::string& out, int n) {
  const std::string id = std::to_string(n);
  out += "dim shared counter" + id + " as long\n";
  out += "type Point" + id + "\n  x as single\n  y as single\nend type\n";
  out += "function area" + id + "(byval s as single) as single\n";
  out += "  dim r as single = s * s\n  return r\nend function\n";
  out += "enum Colour" + id + "\n  Red" + id + "\n  Green" + id + "\nend enum\n";
}

// The rows a unit adds to the outline, and those of them at the top level.
inline constexpr int kOutlineUnitRows = 9;
inline constexpr int kOutlineUnitTopRows = 4;

// Whole units until the program has at least `bytes` bytes; `units` gets their number.
inline std::string outlineDocument(std::size_t bytes, int* units = nullptr) {
  std::string out;
  out.reserve(bytes + 256);
  int n = 0;
  while (out.size() < bytes)
    appendOutlineUnit(out, n++);
  if (units != nullptr) *units = n;
  return out;
}

}  // namespace marlpad::testing

#endif  // TESTS_SUPPORT_OUTLINE_DOCUMENTS_H
