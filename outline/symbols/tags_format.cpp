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
  // Stored, each line takes up to six bytes more (see StoredTagRun), and offsets into the
  // stored lines are 32-bit.
  if (text.size() + 6 * (run.records.size() + 1) > std::numeric_limits<std::uint32_t>::max() ||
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

  // Appends the whole line, without line end.
  void appendTo(std::string& out) const {
    out.append(text, kind);
    out += file;
    out += '\t';
    out.append(number, numberEnd);
    out += ";\"\t";
    out += *kind;
    out += "\tline:";
    out.append(number, signatureTab);
    if (signatureTab != typeTab) {
      out += "\tsignature:";
      out.append(signatureTab + 1, typeTab);
    }
    if (typeTab != endTab) {
      out += "\ttyperef:typename:";
      out.append(typeTab + 1, endTab);
    }
    out += "\tend:";
    out.append(endTab + 1, end);
  }
};

FullLine fullLine(std::string_view file, const char* text, const char* end, std::size_t nameLength,
                  unsigned shape) {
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
  std::string line;
  parts.appendTo(line);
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
  // Every piece starts on a boundary of 8 bytes.
  if (size > SIZE_MAX - 7) return nullptr;
  size = (size + 7) & ~std::size_t{7};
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

namespace {

// A stored run's parts, one after the other in its room: the sample prefixes, their offsets,
// the file's name, then the lines.
struct RunLayout {
  std::size_t samples, prefixesSize, offsetsSize, linesSize;
  std::size_t size() const { return prefixesSize + offsetsSize + linesSize; }
};

std::size_t lengthSize(std::uint32_t length) {
  std::size_t size = 1;
  for (; length >= 0x80; length >>= 7)
    size++;
  return size;
}

RunLayout layoutOf(const TagRun& run) {
  RunLayout layout;
  layout.samples = (run.records.size() + kTagSampleStep - 1) / kTagSampleStep;
  layout.prefixesSize = layout.samples * sizeof(std::uint64_t);
  layout.offsetsSize = layout.samples * sizeof(std::uint32_t);
  layout.linesSize = run.file.size();
  for (const TagRecord& record : run.records)
    layout.linesSize += 1 + lengthSize(record.length) + record.length;
  return layout;
}

// The length before a stored line's text, seven bits a byte, low bits first.
std::uint32_t readLength(const char*& at) {
  std::uint32_t length = 0;
  for (unsigned shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*at++);
    length |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
    if (byte < 0x80) return length;
  }
}

}  // namespace

std::size_t storedTagRunSize(const TagRun& run) {
  return layoutOf(run).size();
}

StoredTagRun storeTagRun(TagRun& run, char* room) {
  sortTagRun(run);
  const RunLayout layout = layoutOf(run);
  auto* prefixes = reinterpret_cast<std::uint64_t*>(room);
  auto* offsets = reinterpret_cast<std::uint32_t*>(room + layout.prefixesSize);
  char* at = room + layout.prefixesSize + layout.offsetsSize;
  std::memcpy(at, run.file.data(), run.file.size());
  const std::string_view file(at, run.file.size());
  at += run.file.size();
  char* lines = at;
  for (std::size_t i = 0; i < run.records.size(); i++) {
    const TagRecord& record = run.records[i];
    if (i % kTagSampleStep == 0) {
      prefixes[i / kTagSampleStep] = record.prefix;
      offsets[i / kTagSampleStep] = static_cast<std::uint32_t>(at - lines);
    }
    *at++ = static_cast<char>(shapeOf(record));
    for (std::uint32_t length = record.length;; length >>= 7) {
      *at++ = static_cast<char>(length >= 0x80 ? (length & 0x7f) | 0x80 : length);
      if (length < 0x80) break;
    }
    std::memcpy(at, run.lines.data() + record.offset, record.length);
    at += record.length;
  }
  StoredTagRun stored;
  stored.file = file;
  stored.fileIndex = run.fileIndex;
  stored.lines = std::string_view(lines, static_cast<std::size_t>(at - lines));
  stored.samplePrefixes = prefixes;
  stored.sampleOffsets = offsets;
  stored.samples = layout.samples;
  return stored;
}

bool addTagRun(TagList& tags, TagRun& run) {
  char* room = tags.store.take(storedTagRunSize(run));
  if (room == nullptr) return false;
  tags.runs.push_back(storeTagRun(run, room));
  return true;
}

namespace {

// The prefix of the stored line at `at` and where the next one starts.
std::uint64_t storedPrefix(const char*& at) {
  at++;
  const std::uint32_t length = readLength(at);
  const char* tab = static_cast<const char*>(std::memchr(at, '\t', length));
  const std::uint64_t prefix =
      foldedPrefix(std::string_view(at, static_cast<std::size_t>(tab - at)));
  at += length;
  return prefix;
}

// Merges the lines of every run, from `begin(i)` to `end(i)` in run i's lines, by a heap of
// cursors on their next lines, the least on top, and appends each whole line with its line feed
// to `out`; flush is called whenever `out` holds a block. Each cursor carries its line's key,
// so that the heap compares what it has at hand, and most steps only the folded prefixes; a
// run's lines are read one after the other.
template <typename Begin, typename End>
bool mergeTagLines(const TagList& tags, Begin begin, End end, std::string& out,
                   const std::function<bool(std::string&)>& flush) {
  constexpr std::size_t kBlock = 1 << 20;
  struct Cursor {
    TagKey key;
    const char* at;    // the line's first byte
    const char* text;  // its text, of `length` bytes
    std::uint32_t length;
    unsigned shape;   // the line's first byte
    const char* end;  // the end of the run's lines
    const StoredTagRun* run;
  };
  // The key of the line at cursor.at, false at the end.
  auto load = [](Cursor& cursor) {
    if (cursor.at == cursor.end) return false;
    const char* at = cursor.at;
    cursor.shape = static_cast<unsigned char>(*at++);
    cursor.length = readLength(at);
    cursor.text = at;
    const char* tab = static_cast<const char*>(std::memchr(at, '\t', cursor.length));
    cursor.key.name = std::string_view(at, static_cast<std::size_t>(tab - at));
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
  for (std::size_t i = 0; i < tags.runs.size(); i++) {
    const StoredTagRun& run = tags.runs[i];
    Cursor cursor{{0, {}, false, run.fileIndex, 0},
                  run.lines.data() + begin(i),
                  nullptr,
                  0,
                  0,
                  run.lines.data() + end(i),
                  &run};
    if (load(cursor)) heap.push_back(cursor);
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
    const char* lineEnd = least.text + least.length;
    const FullLine line =
        fullLine(least.run->file, least.text, lineEnd, least.key.name.size(), least.shape);
    line.appendTo(out);
    out += '\n';
    if (out.size() >= kBlock && flush && !flush(out)) return false;
    least.at = lineEnd;
    if (!load(least)) {
      least = heap.back();
      heap.pop_back();
    }
    if (!heap.empty()) sink();
  }
  return true;
}

}  // namespace

TagParts tagParts(const TagList& tags, std::size_t parts) {
  // Bounds between the parts: folded prefixes at even steps through the sampled lines.
  // A few thousand samples place the bounds well enough.
  std::size_t sampled = 0;
  for (const StoredTagRun& run : tags.runs)
    sampled += run.samples;
  const std::size_t stride = sampled / 4096 + 1;
  std::vector<std::uint64_t> samples;
  samples.reserve(sampled / stride + 1);
  std::size_t next = 0;
  for (const StoredTagRun& run : tags.runs) {
    for (; next < run.samples; next += stride)
      samples.push_back(run.samplePrefixes[next]);
    next -= run.samples;
  }
  std::sort(samples.begin(), samples.end());
  TagParts cut;
  for (std::size_t part = 1; part < parts && !samples.empty(); part++) {
    const std::uint64_t bound = samples[part * samples.size() / parts];
    if (bound > 0 && (cut.bounds.empty() || bound > cut.bounds.back())) cut.bounds.push_back(bound);
  }
  cut.count = cut.bounds.size() + 1;
  // Where each part starts in each run: one pass over the run's lines up to its last part.
  cut.starts.resize(tags.runs.size() * (cut.count + 1));
  const std::vector<std::uint64_t>& bounds = cut.bounds;
  for (std::size_t i = 0; i < tags.runs.size(); i++) {
    const StoredTagRun& run = tags.runs[i];
    std::uint32_t* starts = cut.starts.data() + i * (cut.count + 1);
    const char* const lines = run.lines.data();
    const char* const end = lines + run.lines.size();
    std::size_t part = 0;
    starts[0] = 0;
    for (const char* at = lines; at != end && part < bounds.size();) {
      const char* line = at;
      const std::uint64_t prefix = storedPrefix(at);
      while (part < bounds.size() && prefix >= bounds[part])
        starts[++part] = static_cast<std::uint32_t>(line - lines);
    }
    while (part < cut.count)
      starts[++part] = static_cast<std::uint32_t>(run.lines.size());
  }
  return cut;
}

void appendTagPart(std::string& out, const TagList& tags, const TagParts& parts, std::size_t part) {
  const std::size_t stride = parts.count + 1;
  mergeTagLines(
      tags, [&](std::size_t run) { return parts.starts[run * stride + part]; },
      [&](std::size_t run) { return parts.starts[run * stride + part + 1]; }, out, nullptr);
}

bool writeTagsFile(const TagList& tags, std::string_view programVersion,
                   const std::function<bool(std::string_view)>& write) {
  std::string out = tagsHeader(programVersion);
  out.reserve((1 << 20) + (64 << 10));
  auto flush = [&](std::string& block) {
    if (!write(block)) return false;
    block.clear();
    return true;
  };
  if (!mergeTagLines(
          tags, [](std::size_t) { return std::size_t{0}; },
          [&](std::size_t run) { return tags.runs[run].lines.size(); }, out, flush))
    return false;
  return out.empty() || write(out);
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
