// Tags files in Universal Ctags' extended format: the !_TAG_ header, then one line per
// declaration (name, file, line-number address, kind letter and fields), sorted by name with
// ASCII letters folded to upper case (!_TAG_FILE_SORTED 2, the order of `LC_ALL=C sort -f`), so
// that readers find a name in any spelling by binary search, as FreeBASIC's names are.
#ifndef OUTLINE_SYMBOLS_TAGS_FORMAT_H
#define OUTLINE_SYMBOLS_TAGS_FORMAT_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbol_entries.h"

namespace outline {

// One tag line and what it sorts by; its text is kept in its TagList.
struct TagRecord {
  std::uint64_t prefix;  // the name's first eight bytes folded, big-endian, zero-padded
  std::size_t offset;    // the line is TagList::bytes[offset, offset + length), without line end
  std::uint32_t length;
  std::uint32_t nameLength;  // the name is the line's first nameLength bytes
  std::uint32_t fileIndex;   // the order in which the files were given
  std::int32_t line;
  bool prototype;  // declarations without a body come after the other tags of a name
};

struct TagList {
  std::string bytes;  // every line's text, one after the other
  std::vector<TagRecord> records;
  std::string_view text(const TagRecord& record) const {
    return std::string_view(bytes).substr(record.offset, record.length);
  }
  std::string_view name(const TagRecord& record) const {
    return std::string_view(bytes).substr(record.offset, record.nameLength);
  }
};

// Appends a record per entry that a tags file can hold, for a file written as `file` (the
// path as the tags file names it, with forward slashes). Names and paths with a tab, a line
// break or a zero byte cannot be written and are left out; field values escape \ tab CR LF and
// the zero byte as \\ \t \r \n \x00. False when the path cannot be written (nothing appended).
bool appendTagRecords(TagList& tags, const std::vector<SymbolEntry>& entries, std::string_view file,
                      std::uint32_t fileIndex);

// The byte as the sorted order compares it: ASCII letters in upper case.
inline unsigned char foldedByte(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// Texts compared by their folded bytes: <0, 0 or >0.
int compareFolded(std::string_view a, std::string_view b);

// The order of a tags file: the folded bytes of the name, then bodies before declarations,
// then file order and line.
bool tagComesBefore(const TagList& tags, const TagRecord& a, const TagRecord& b);

// Sorts the records by tagComesBefore.
void sortTagRecords(TagList& tags);

// The !_TAG_ header lines.
std::string tagsHeader(std::string_view programVersion);

// The whole tags file: the header, then the records sorted, one a line.
std::string tagsFileText(TagList& tags, std::string_view programVersion);

// The field text of a value: \ tab CR LF and the zero byte escaped as \\ \t \r \n \x00.
void appendFieldValue(std::string& out, std::string_view value);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_TAGS_FORMAT_H
