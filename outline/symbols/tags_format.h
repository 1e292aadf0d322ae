// Tags files in Universal Ctags' extended format: the !_TAG_ header, then one line per
// declaration (name, file, line-number address, kind letter and fields), sorted by name with
// ASCII letters folded to upper case (!_TAG_FILE_SORTED 2, the order of `LC_ALL=C sort -f`), so
// that readers find a name in any spelling by binary search, as FreeBASIC's names are.
#ifndef OUTLINE_SYMBOLS_TAGS_FORMAT_H
#define OUTLINE_SYMBOLS_TAGS_FORMAT_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "symbol_entries.h"

namespace outline {

// One tag line and what it sorts by; its text is kept in its file's TagRun.
struct TagRecord {
  std::uint64_t prefix;  // the name's first eight bytes folded, big-endian, zero-padded
  std::uint32_t offset;  // the line is TagRun::lines[offset, offset + length), without line end
  std::uint32_t length;
  std::uint32_t nameLength : 29;  // the name is the line's first nameLength bytes
  std::uint32_t prototype : 1;    // declarations without a body come after a name's other tags
  std::uint32_t signature : 1;    // the line has a signature field
  std::uint32_t typeName : 1;     // the line has a typeref field
  std::int32_t line;
};

// The tags of one source file. A line is kept short: without its file field, which is the same
// in every line of the file, without its address, which is its line field's number, and
// without the keys of the fields every line or most lines have, which the writer puts back:
//   name TAB kind TAB line [TAB key:value]... [TAB signature] [TAB type] TAB end
// (the signature and the type where the record says so; the other fields with their keys).
struct TagRun {
  std::string file;             // the file as the tags file names it
  std::uint32_t fileIndex = 0;  // the order in which the files were given
  std::string lines;            // the lines' text, one after the other
  std::vector<TagRecord> records;
  bool full = false;  // the lines reached their bound (see appendTagRecords)
  std::string_view name(const TagRecord& record) const {
    return std::string_view(lines).substr(record.offset, record.nameLength);
  }
};

// Every kTagSampleStep-th line of a stored run is sampled: its folded prefix and where it is.
inline constexpr std::size_t kTagSampleStep = 8;

// A sorted run as the tags file keeps it until the merge: each line in the run's sorted order,
// as a byte of the record's prototype, signature and typeName bits (1, 2, 4), the length of its
// text (seven bits a byte, low bits first, the high bit set on all but the last), and the text
// as TagRun holds it. The samples let a merge start anywhere in the order.
struct StoredTagRun {
  std::string_view file;
  std::uint32_t fileIndex = 0;
  std::string_view lines;
  const std::uint64_t* samplePrefixes = nullptr;
  const std::uint32_t* sampleOffsets = nullptr;  // into lines
  std::size_t samples = 0;
};

// Room for the stored runs of a whole tags file, taken from a few large blocks: the lines of
// thousands of files lie packed together, apart from the buffers each file is made in. A piece
// of more than a quarter of a block gets a block of its own.
class TagStore {
 public:
  TagStore() = default;
  TagStore(const TagStore&) = delete;
  TagStore& operator=(const TagStore&) = delete;
  ~TagStore();
  // Room for `size` bytes, kept until the store goes; null when memory ran out.
  char* take(std::size_t size);

 private:
  std::vector<void*> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
};

// The tags of all files, a stored run a file (in any order: each run carries its file's index).
struct TagList {
  TagStore store;
  std::vector<StoredTagRun> runs;
};

// The bytes a run takes when stored (its samples, its file's name and its lines).
std::size_t storedTagRunSize(const TagRun& run);

// Sorts the run (sortTagRun) and copies it into `room`, of storedTagRunSize(run) bytes.
StoredTagRun storeTagRun(TagRun& run, char* room);

// Sorts the run, stores it in the list's store and adds it; false when memory ran out.
bool addTagRun(TagList& tags, TagRun& run);

// Appends a record per entry that a tags file can hold, for a file written as `file` (the
// path as the tags file names it, with forward slashes), and names the run after it. Names and
// paths with a tab, a line break or a zero byte cannot be written and are left out; field values
// escape \ tab CR LF and the zero byte as \\ \t \r \n \x00. False when the path cannot be
// written (nothing appended). A run holds at most 4 GiB of lines (with what storing adds);
// entries beyond, and names of 512 MiB or more, are left out.
bool appendTagRecords(TagRun& run, const std::vector<SymbolEntry>& entries, std::string_view file,
                      std::uint32_t fileIndex);

// The same in steps: startTagRun empties the run and names it (false when the path cannot be
// written), then appendTagRecord adds one entry.
bool startTagRun(TagRun& run, std::string_view file, std::uint32_t fileIndex);
void appendTagRecord(TagRun& run, const SymbolEntry& entry);

// The whole line of a record, without line end.
std::string tagLine(const TagRun& run, const TagRecord& record);

// The byte as the sorted order compares it: ASCII letters in upper case.
inline unsigned char foldedByte(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

// Texts compared by their folded bytes: <0, 0 or >0.
int compareFolded(std::string_view a, std::string_view b);

// The order of a tags file: the folded bytes of the name, then bodies before declarations,
// then file order and line. Each record's text is in the run given with it.
bool tagComesBefore(const TagRun& runA, const TagRecord& a, const TagRun& runB, const TagRecord& b);

// Sorts a run's records by tagComesBefore (records alike in every key keep their order).
void sortTagRun(TagRun& run);

// The !_TAG_ header lines.
std::string tagsHeader(std::string_view programVersion);

// The lines of all runs cut by name into parts of about equal numbers of lines, each of which
// can be merged apart: part p holds the lines whose folded prefix is below bounds[p] and not
// below bounds[p - 1]; in run i it is the lines from starts[i * (count + 1) + p] to the next
// start.
struct TagParts {
  std::vector<std::uint64_t> bounds;
  std::size_t count = 1;
  std::vector<std::uint32_t> starts;
};

// The tags' lines cut into at most `parts` parts.
TagParts tagParts(const TagList& tags, std::size_t parts);

// Appends the lines of part `part` to `out`, merged, each with its line feed; the header and the
// parts in turn are the tags file that writeTagsFile writes.
void appendTagPart(std::string& out, const TagList& tags, const TagParts& parts, std::size_t part);

// Writes the whole tags file through `write`, in blocks of about a mebibyte: the header, then
// the lines of all runs merged in the order of tagComesBefore. False as soon as a write fails.
bool writeTagsFile(const TagList& tags, std::string_view programVersion,
                   const std::function<bool(std::string_view)>& write);

// The whole tags file as one text.
std::string tagsFileText(const TagList& tags, std::string_view programVersion);

// The field text of a value: \ tab CR LF and the zero byte escaped as \\ \t \r \n \x00.
void appendFieldValue(std::string& out, std::string_view value);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_TAGS_FORMAT_H
