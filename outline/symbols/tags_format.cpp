// tags_format.cpp: the tag lines of a tree's entries and the sorted tags file with its header.
#include "tags_format.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "huge_pages.h"
#include "text_rules.h"

namespace outline {

namespace {

// A name or a file name holds none of the bytes that end a field or a line, nor a zero byte,
// which readers take for the end of the line.
bool writable(std::string_view text) {
  return text.find_first_of(std::string_view("\t\r\n\0", 4)) == std::string_view::npos;
}

using textrules::appendNumber;

void appendField(std::string& out, std::string_view key, std::string_view value) {
  out += '\t';
  out += key;
  out += ':';
  appendFieldValue(out, value);
}

// The first key of the order: the name's first eight bytes folded, big-endian, zero-padded.
std::uint64_t foldedPrefix(std::string_view name) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; i++) {
    unsigned char c = i < name.size() ? foldedByte(name[i]) : 0;
    prefix = prefix << 8 | c;
  }
  return prefix;
}

// What a line sorts by.
struct TagKey {
  std::uint64_t prefix;
  std::string_view name;
  bool prototype;
  std::uint32_t fileIndex;
  std::int32_t line;
};

// The order of a tags file (see tagComesBefore).
bool keyComesBefore(const TagKey& a, const TagKey& b) {
  // Names hold no zero byte, so the padded folded prefixes order as the names' first folded
  // bytes do; only names alike in those need their rest compared.
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  if (a.name.size() > 8 || b.name.size() > 8) {
    if (int order = compareFolded(a.name.substr(std::min<std::size_t>(8, a.name.size())),
                                  b.name.substr(std::min<std::size_t>(8, b.name.size())));
        order != 0)
      return order < 0;
  }
  if (a.prototype != b.prototype) return b.prototype;
  if (a.fileIndex != b.fileIndex) return a.fileIndex < b.fileIndex;
  return a.line < b.line;
}

}  // namespace

int compareFolded(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; i++) {
    unsigned char x = foldedByte(a[i]), y = foldedByte(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

void appendFieldValue(std::string& out, std::string_view value) {
  for (char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\0':
        out += "\\x00";
        break;
      default:
        out += c;
    }
  }
}

bool startTagRun(TagRun& run, std::string_view file, std::uint32_t fileIndex) {
  run.lines.clear();
  run.records.clear();
  run.full = false;
  if (!writable(file)) {
    run.file.clear();
    return false;
  }
  run.file = file;
  run.fileIndex = fileIndex;
  return true;
}

void appendTagRecord(TagRun& run, const SymbolEntry& entry) {
  if (run.full || !writable(entry.name)) return;
  std::string& text = run.lines;
  std::size_t start = text.size();
  text += entry.name;
  text += '\t';
  text += entry.kind->letter;
  text += '\t';
  appendNumber(text, entry.line);
  if (entry.scopeKind != nullptr) appendField(text, entry.scopeKind->name, entry.scope);
  if (!entry.inherits.empty()) appendField(text, "inherits", entry.inherits);
  if (!entry.access.empty()) appendField(text, "access", entry.access);
  if (entry.fileLocal) text += "\tfile:";
  if (!entry.signature.empty()) {
    text += '\t';
    appendFieldValue(text, entry.signature);
  }
  if (!entry.typeName.empty()) {
    text += '\t';
    appendFieldValue(text, entry.typeName);
  }
  text += '\t';
  appendNumber(text, entry.end);
  if (text.size() > std::numeric_limits<std::uint32_t>::max() ||
      entry.name.size() >= (std::size_t{1} << 29)) {
    text.resize(start);
    run.full = true;
    return;
  }
  run.records.push_back({foldedPrefix(entry.name), static_cast<std::uint32_t>(start),
                         static_cast<std::uint32_t>(text.size() - start),
                         static_cast<std::uint32_t>(entry.name.size()), entry.prototype,
                         !entry.signature.empty(), !entry.typeName.empty(), entry.line});
}

bool appendTagRecords(TagRun& run, const std::vector<SymbolEntry>& entries, std::string_view file,
                      std::uint32_t fileIndex) {
  if (!writable(file)) return false;
  run.file = file;
  run.fileIndex = fileIndex;
  for (const SymbolEntry& entry : entries)
    appendTagRecord(run, entry);
  return true;
}

namespace {

// The bits of a stored line's first byte.
constexpr unsigned kPrototypeBit = 1, kSignatureBit = 2, kTypeNameBit = 4;

unsigned shapeOf(const TagRecord& record) {
  return (record.prototype ? kPrototypeBit : 0) | (record.signature ? kSignatureBit : 0) |
         (record.typeName ? kTypeNameBit : 0);
}

// The parts of a short line (see TagRun) as the whole line puts them together: its name and
// tab, the file's name and a tab, the address (the line field's number), then the kind and the
// fields with their keys.
struct FullLine {
  std::string_view file;
  const char* text;  // the name
  const char* kind;
  const char* number;  // the line field's number ...
  const char* numberEnd;
  const char* signatureTab;  // ... up to here with the fields after it
  const char* typeTab;
  const char* endTab;
  const char* end;

  static constexpr std::string_view kLine = "\tline:", kSignature = "\tsignature:",
                                    kTypeName = "\ttyperef:typename:", kEnd = "\tend:";

  std::size_t size() const {
    const std::size_t numberSize = static_cast<std::size_t>(numberEnd - number);
    return static_cast<std::size_t>(kind - text) + file.size() + 1 + numberSize + 3 + 1 +
           kLine.size() + static_cast<std::size_t>(signatureTab - number) +
           (signatureTab != typeTab ? kSignature.size() - 1 : 0) +
           static_cast<std::size_t>(typeTab - signatureTab) +
           (typeTab != endTab ? kTypeName.size() - 1 : 0) +
           static_cast<std::size_t>(endTab - typeTab) + kEnd.size() - 1 +
           static_cast<std::size_t>(end - endTab);
  }

  // Writes the line at `at` (size() bytes) and returns its end.
  char* put(char* at) const {
    auto copy = [&](const char* from, const char* to) {
      std::memcpy(at, from, static_cast<std::size_t>(to - from));
      at += to - from;
    };
    auto text_ = [&](std::string_view part) {
      std::memcpy(at, part.data(), part.size());
      at += part.size();
    };
    copy(text, kind);
    text_(file);
    *at++ = '\t';
    copy(number, numberEnd);
    text_(";\"\t");
    *at++ = *kind;
    text_(kLine);
    copy(number, signatureTab);
    if (signatureTab != typeTab) {
      text_(kSignature);
      copy(signatureTab + 1, typeTab);
    }
    if (typeTab != endTab) {
      text_(kTypeName);
      copy(typeTab + 1, endTab);
    }
    text_(kEnd);
    copy(endTab + 1, end);
    return at;
  }
};

FullLine fullLine(std::string_view file, const char* text, const char* end,
                  std::size_t nameLength, unsigned shape) {
  FullLine line;
  line.file = file;
  line.text = text;
  line.end = end;
  line.kind = text + nameLength + 1;
  line.number = line.kind + 2;
  line.numberEnd = static_cast<const char*>(
      std::memchr(line.number, '\t', static_cast<std::size_t>(end - line.number)));
  // The fields at the end are found from the end (the field separator is the one raw tab).
  auto lastTab = [](const char* before) {
    while (*--before != '\t') {
    }
    return before;
  };
  line.endTab = lastTab(end);
  line.typeTab = shape & kTypeNameBit ? lastTab(line.endTab) : line.endTab;
  line.signatureTab = shape & kSignatureBit ? lastTab(line.typeTab) : line.typeTab;
  return line;
}

}  // namespace

std::string tagLine(const TagRun& run, const TagRecord& record) {
  const char* text = run.lines.data() + record.offset;
  FullLine parts =
      fullLine(run.file, text, text + record.length, record.nameLength, shapeOf(record));
  std::string line(parts.size(), '\0');
  parts.put(line.data());
  return line;
}

bool tagComesBefore(const TagRun& runA, const TagRecord& a, const TagRun& runB,
                    const TagRecord& b) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  return keyComesBefore({a.prefix, runA.name(a), a.prototype != 0, runA.fileIndex, a.line},
                        {b.prefix, runB.name(b), b.prototype != 0, runB.fileIndex, b.line});
}

void sortTagRun(TagRun& run) {
  std::stable_sort(
      run.records.begin(), run.records.end(),
      [&](const TagRecord& a, const TagRecord& b) { return tagComesBefore(run, a, run, b); });
}

std::string tagsHeader(std::string_view programVersion) {
  std::vector<std::string> lines = {
      "!_TAG_FILE_FORMAT\t2\t/extended format; --format=1 will not append ;\" to lines/",
      "!_TAG_FILE_SORTED\t2\t/0=unsorted, 1=sorted, 2=foldcase/",
      "!_TAG_OUTPUT_EXCMD\tnumber\t/number, pattern, mixed, or combineV2/",
      "!_TAG_OUTPUT_FILESEP\tslash\t/slash or backslash/",
      "!_TAG_OUTPUT_MODE\tu-ctags\t/u-ctags or e-ctags/",
      "!_TAG_PROGRAM_NAME\tfboutline\t/FreeBASIC declarations from the outline model/",
      "!_TAG_PROGRAM_VERSION\t" + std::string(programVersion) + "\t//"};
  auto describe = [&](const SymbolKindInfo& kind) {
    lines.push_back("!_TAG_KIND_DESCRIPTION!FreeBASIC\t" + std::string(1, kind.letter) + ',' +
                    std::string(kind.name) + "\t/" + std::string(kind.description) + '/');
  };
  for (const SymbolKindInfo& kind : symbolKinds())
    if (kind.tagged) describe(kind);
  describe(constantKind());
  // In the order of the lines after them, as `LC_ALL=C sort -f` puts a whole file: folded,
  // and lines alike when folded by their bytes.
  std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    int order = compareFolded(a, b);
    return order != 0 ? order < 0 : a < b;
  });
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

TagStore::~TagStore() {
  for (void* block : blocks_)
    std::free(block);
}

char* TagStore::take(std::size_t size) {
  // Blocks of 4 MiB, which the system may give as huge pages; a piece of more than a quarter of
  // that gets a block of its own, so that little of a block is left unused.
  constexpr std::size_t kBlock = std::size_t{4} << 20;
  if (size <= left_) {
    char* room = free_;
    free_ += size;
    left_ -= size;
    return room;
  }
  const bool own = size > kBlock / 4;
  blocks_.reserve(blocks_.size() + 1);
  void* block = allocateBlock(own ? size : kBlock);
  if (block == nullptr) return nullptr;
  blocks_.push_back(block);
  char* room = static_cast<char*>(block);
  if (!own) {
    free_ = room + size;
    left_ = kBlock - size;
  }
  return room;
}

std::size_t storedTagRunSize(const TagRun& run) {
  // Each line's prototype byte and line feed beside its text.
  return run.file.size() + run.lines.size() + 2 * run.records.size();
}

StoredTagRun storeTagRun(TagRun& run, char* room) {
  sortTagRun(run);
  char* at = room;
  std::memcpy(at, run.file.data(), run.file.size());
  at += run.file.size();
  char* lines = at;
  for (const TagRecord& record : run.records) {
    *at++ = static_cast<char>(shapeOf(record));
    std::memcpy(at, run.lines.data() + record.offset, record.length);
    at += record.length;
    *at++ = '\n';
  }
  return {std::string_view(room, run.file.size()), run.fileIndex,
          std::string_view(lines, static_cast<std::size_t>(at - lines))};
}

bool addTagRun(TagList& tags, TagRun& run) {
  char* room = tags.store.take(storedTagRunSize(run));
  if (room == nullptr) return false;
  tags.runs.push_back(storeTagRun(run, room));
  return true;
}

bool writeTagsFile(const TagList& tags, std::string_view programVersion,
                   const std::function<bool(std::string_view)>& write) {
  constexpr std::size_t kBlock = 1 << 20;
  // The block being filled: bytes [0, used) of room; a line longer than what is left of a block
  // makes the room larger.
  const std::string header = tagsHeader(programVersion);
  std::vector<char> room(std::max(kBlock, header.size()));
  std::memcpy(room.data(), header.data(), header.size());
  std::size_t used = header.size();
  // The runs merged by a heap of cursors on their next lines, the least on top. Each cursor
  // carries its line's key, so that the heap compares what it has at hand, and most steps only
  // the folded prefixes; a run's lines are read one after the other.
  struct Cursor {
    TagKey key;
    const char* line;  // the line's text, after its first byte
    const char* end;   // the end of the run's lines
    const StoredTagRun* run;
    unsigned shape;  // the line's first byte
  };
  // The key of the line at `at` (its first byte), false at the run's end.
  auto load = [](Cursor& cursor, const char* at) {
    if (at == cursor.end) return false;
    const char* text = at + 1;
    const char* tab = static_cast<const char*>(
        std::memchr(text, '\t', static_cast<std::size_t>(cursor.end - text)));
    cursor.line = text;
    cursor.shape = static_cast<unsigned char>(*at);
    cursor.key.name = std::string_view(text, static_cast<std::size_t>(tab - text));
    cursor.key.prefix = foldedPrefix(cursor.key.name);
    cursor.key.prototype = (cursor.shape & kPrototypeBit) != 0;
    // The line's number follows the kind letter: "name TAB kind TAB line".
    std::int32_t line = 0;
    for (const char* digit = tab + 3; *digit >= '0' && *digit <= '9'; digit++)
      line = line * 10 + (*digit - '0');
    cursor.key.line = line;
    return true;
  };
  std::vector<Cursor> heap;
  heap.reserve(tags.runs.size());
  for (const StoredTagRun& run : tags.runs) {
    Cursor cursor{
        {0, {}, false, run.fileIndex, 0}, nullptr, run.lines.data() + run.lines.size(), &run, 0};
    if (load(cursor, run.lines.data())) heap.push_back(cursor);
  }
  auto later = [](const Cursor& x, const Cursor& y) {
    if (x.key.prefix != y.key.prefix) return x.key.prefix > y.key.prefix;
    return keyComesBefore(y.key, x.key);
  };
  std::make_heap(heap.begin(), heap.end(), later);
  // The top's line is written and its cursor moved on (or dropped), then it sinks to its place.
  auto sink = [&] {
    const std::size_t count = heap.size();
    Cursor moved = heap[0];
    std::size_t at = 0;
    for (std::size_t child; (child = 2 * at + 1) < count; at = child) {
      if (child + 1 < count && later(heap[child], heap[child + 1])) child++;
      if (!later(moved, heap[child])) break;
      heap[at] = heap[child];
    }
    heap[at] = moved;
  };
  while (!heap.empty()) {
    Cursor& least = heap[0];
    const char* lineEnd = static_cast<const char*>(
        std::memchr(least.line, '\n', static_cast<std::size_t>(least.end - least.line)));
    const FullLine line =
        fullLine(least.run->file, least.line, lineEnd, least.key.name.size(), least.shape);
    const std::size_t size = line.size() + 1;
    if (room.size() - used < size) {
      if (used > 0 && !write(std::string_view(room.data(), used))) return false;
      used = 0;
      if (room.size() < size) room.resize(size);
    }
    *line.put(room.data() + used) = '\n';
    used += size;
    const char* next = lineEnd + 1;
    if (!load(least, next)) {
      least = heap.back();
      heap.pop_back();
    }
    if (!heap.empty()) sink();
  }
  return used == 0 || write(std::string_view(room.data(), used));
}

std::string tagsFileText(const TagList& tags, std::string_view programVersion) {
  std::string out;
  writeTagsFile(tags, programVersion, [&](std::string_view part) {
    out += part;
    return true;
  });
  return out;
}

}  // namespace outline
