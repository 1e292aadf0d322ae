// Tags files in Universal Ctags' extended format: the !_TAG_ header, then one line per
// declaration (name, file, line-number address, kind letter and fields), sorted by name so that
// readers find a name by binary search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbol_entries.h"

// One tag line and what it sorts by.
struct TagRecord {
  std::string text;    // the whole line, without its line end
  size_t nameLength;   // the name is text[0, nameLength)
  bool prototype;      // declarations without a body come after the other tags of a name
  uint32_t fileIndex;  // the order in which the files were given
  int32_t line;
};

// Appends a record per entry that a tags file can hold, for a file written as `file` (the
// path as the tags file names it, with forward slashes). Names and paths with a tab or a line
// break cannot be written and are left out; field values escape \ tab CR LF as \\ \t \r \n.
void appendTagRecords(std::vector<TagRecord>& records, const std::vector<SymbolEntry>& entries,
                      std::string_view file, uint32_t fileIndex);

// Sorts the records as the header says (bytes of the name, then bodies before declarations,
// then file order and line) and returns the whole tags file, header first.
std::string tagsFileText(std::vector<TagRecord>& records, std::string_view programVersion);

// The field text of a value: \ tab CR LF escaped as \\ \t \r \n.
void appendFieldValue(std::string& out, std::string_view value);
