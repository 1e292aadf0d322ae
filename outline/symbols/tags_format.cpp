// tags_format.cpp: the tag lines of a tree's entries and the sorted tags file with its header.
#include "tags_format.h"

#include <algorithm>
#include <charconv>
#include <limits>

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

bool appendTagRecords(TagRun& run, const std::vector<SymbolEntry>& entries, std::string_view file,
                      std::uint32_t fileIndex) {
  if (!writable(file)) return false;
  run.file = file;
  run.fileIndex = fileIndex;
  std::string& text = run.lines;
  for (const SymbolEntry& entry : entries) {
    if (!writable(entry.name)) continue;
    std::size_t start = text.size();
    text += entry.name;
    text += '\t';
    text += entry.kind->letter;
    text += "\tline:";
    appendNumber(text, entry.line);
    if (entry.scopeKind != nullptr) appendField(text, entry.scopeKind->name, entry.scope);
    if (!entry.inherits.empty()) appendField(text, "inherits", entry.inherits);
    if (!entry.access.empty()) appendField(text, "access", entry.access);
    if (entry.fileLocal) text += "\tfile:";
    if (!entry.signature.empty()) appendField(text, "signature", entry.signature);
    if (!entry.typeName.empty()) {
      text += "\ttyperef:typename:";
      appendFieldValue(text, entry.typeName);
    }
    text += "\tend:";
    appendNumber(text, entry.end);
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; i++) {
      unsigned char c = i < entry.name.size() ? foldedByte(entry.name[i]) : 0;
      prefix = prefix << 8 | c;
    }
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) {
      text.resize(start);
      break;
    }
    run.records.push_back(
        {prefix, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(text.size() - start),
         static_cast<std::uint32_t>(entry.name.size()), entry.prototype, entry.line});
  }
  return true;
}

namespace {

// Appends the whole line of a record: its name and tab, the file's name and a tab, the address
// (its line number), then the kind and fields that the run holds.
void appendLine(std::string& out, const TagRun& run, const TagRecord& record) {
  std::string_view text = std::string_view(run.lines).substr(record.offset, record.length);
  out += text.substr(0, record.nameLength + 1);
  out += run.file;
  out += '\t';
  appendNumber(out, record.line);
  out += ";\"\t";
  out += text.substr(record.nameLength + 1);
}

}  // namespace

std::string tagLine(const TagRun& run, const TagRecord& record) {
  std::string line;
  appendLine(line, run, record);
  return line;
}

bool tagComesBefore(const TagRun& runA, const TagRecord& a, const TagRun& runB,
                    const TagRecord& b) {
  // Names hold no zero byte, so the padded folded prefixes order as the names' first folded
  // bytes do; only names alike in those need their rest compared.
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  if (a.nameLength > 8 || b.nameLength > 8) {
    if (int order = compareFolded(runA.name(a).substr(std::min<std::size_t>(8, a.nameLength)),
                                  runB.name(b).substr(std::min<std::size_t>(8, b.nameLength)));
        order != 0)
      return order < 0;
  }
  if (a.prototype != b.prototype) return b.prototype;
  if (runA.fileIndex != runB.fileIndex) return runA.fileIndex < runB.fileIndex;
  return a.line < b.line;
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

bool writeTagsFile(const TagList& tags, std::string_view programVersion,
                   const std::function<bool(std::string_view)>& write) {
  constexpr std::size_t kBlock = 1 << 20;
  std::string out = tagsHeader(programVersion);
  out.reserve(kBlock + (64 << 10));
  // The runs merged by a heap of their next records, the least on top. Each cursor carries its
  // record's folded prefix, the first key of tagComesBefore, so that most steps of the heap
  // compare two numbers at hand rather than reach into two runs.
  struct Cursor {
    std::uint64_t prefix;
    const TagRun* run;
    std::size_t next;
  };
  std::vector<Cursor> heap;
  for (const TagRun& run : tags.runs)
    if (!run.records.empty()) heap.push_back({run.records[0].prefix, &run, 0});
  auto later = [](const Cursor& x, const Cursor& y) {
    if (x.prefix != y.prefix) return x.prefix > y.prefix;
    return tagComesBefore(*y.run, y.run->records[y.next], *x.run, x.run->records[x.next]);
  };
  std::make_heap(heap.begin(), heap.end(), later);
  // The top's record is written and its cursor moved on (or dropped), then it sinks to its place.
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
    const TagRecord& record = least.run->records[least.next];
    appendLine(out, *least.run, record);
    out += '\n';
    if (++least.next < least.run->records.size()) {
      const TagRecord& next = least.run->records[least.next];
      least.prefix = next.prefix;
      __builtin_prefetch(least.run->lines.data() + next.offset);
    } else {
      least = heap.back();
      heap.pop_back();
    }
    if (!heap.empty()) sink();
    if (out.size() >= kBlock) {
      if (!write(out)) return false;
      out.clear();
    }
  }
  return out.empty() || write(out);
}

std::string tagsFileText(TagList& tags, std::string_view programVersion) {
  for (TagRun& run : tags.runs)
    sortTagRun(run);
  std::string out;
  writeTagsFile(tags, programVersion, [&](std::string_view part) {
    out += part;
    return true;
  });
  return out;
}

}  // namespace outline
