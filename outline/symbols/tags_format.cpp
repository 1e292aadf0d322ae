// tags_format.cpp: the tag lines of a tree's entries and the sorted tags file with its header.
#include "tags_format.h"

#include <algorithm>
#include <charconv>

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

bool appendTagRecords(TagList& tags, const std::vector<SymbolEntry>& entries, std::string_view file,
                      std::uint32_t fileIndex) {
  if (!writable(file)) return false;
  std::string& text = tags.bytes;
  for (const SymbolEntry& entry : entries) {
    if (!writable(entry.name)) continue;
    std::size_t start = text.size();
    text += entry.name;
    text += '\t';
    text += file;
    text += '\t';
    appendNumber(text, entry.line);
    text += ";\"\t";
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
    tags.records.push_back({prefix, start, static_cast<std::uint32_t>(text.size() - start),
                            static_cast<std::uint32_t>(entry.name.size()), fileIndex, entry.line,
                            entry.prototype});
  }
  return true;
}

bool tagComesBefore(const TagList& tags, const TagRecord& a, const TagRecord& b) {
  // Names hold no zero byte, so the padded folded prefixes order as the names' first folded
  // bytes do; only names alike in those need their rest compared.
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  if (a.nameLength > 8 || b.nameLength > 8) {
    if (int order = compareFolded(tags.name(a).substr(std::min<std::size_t>(8, a.nameLength)),
                                  tags.name(b).substr(std::min<std::size_t>(8, b.nameLength)));
        order != 0)
      return order < 0;
  }
  if (a.prototype != b.prototype) return b.prototype;
  if (a.fileIndex != b.fileIndex) return a.fileIndex < b.fileIndex;
  return a.line < b.line;
}

void sortTagRecords(TagList& tags) {
  std::sort(tags.records.begin(), tags.records.end(),
            [&](const TagRecord& a, const TagRecord& b) { return tagComesBefore(tags, a, b); });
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

std::string tagsFileText(TagList& tags, std::string_view programVersion) {
  sortTagRecords(tags);
  std::string out = tagsHeader(programVersion);
  std::size_t size = out.size();
  for (const TagRecord& record : tags.records)
    size += record.length + 1;
  out.reserve(size);
  for (const TagRecord& record : tags.records) {
    out += tags.text(record);
    out += '\n';
  }
  return out;
}

}  // namespace outline
