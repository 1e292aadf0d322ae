// tags_format.cpp: the tag lines of a tree's entries and the sorted tags file with its header.
#include "tags_format.h"

#include <algorithm>
#include <charconv>

#include "text_rules.h"

namespace outline {

namespace {

bool writable(std::string_view text) {
  return text.find_first_of("\t\r\n") == std::string_view::npos;
}

using textrules::appendNumber;

void appendField(std::string& out, std::string_view key, std::string_view value) {
  out += '\t';
  out += key;
  out += ':';
  appendFieldValue(out, value);
}

}  // namespace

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
      default:
        out += c;
    }
  }
}

void appendTagRecords(TagList& tags, const std::vector<SymbolEntry>& entries, std::string_view file,
                      std::uint32_t fileIndex) {
  if (!writable(file)) return;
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
    if (!entry.signature.empty()) appendField(text, "signature", entry.signature);
    if (!entry.typeName.empty()) {
      text += "\ttyperef:typename:";
      appendFieldValue(text, entry.typeName);
    }
    text += "\tend:";
    appendNumber(text, entry.end);
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; i++) {
      unsigned char c = i < entry.name.size() ? static_cast<unsigned char>(entry.name[i]) : 0;
      prefix = prefix << 8 | c;
    }
    tags.records.push_back({prefix, start, static_cast<std::uint32_t>(text.size() - start),
                            static_cast<std::uint32_t>(entry.name.size()), fileIndex, entry.line,
                            entry.prototype});
  }
}

void sortTagRecords(TagList& tags) {
  const std::string& bytes = tags.bytes;
  std::sort(tags.records.begin(), tags.records.end(), [&](const TagRecord& a, const TagRecord& b) {
    // Names hold no zero byte, so the padded prefixes order as the names' first bytes do.
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (a.nameLength > 8 || b.nameLength > 8) {
      std::string_view restA(bytes.data() + a.offset, a.nameLength),
          restB(bytes.data() + b.offset, b.nameLength);
      restA.remove_prefix(std::min<std::size_t>(8, restA.size()));
      restB.remove_prefix(std::min<std::size_t>(8, restB.size()));
      if (int order = restA.compare(restB); order != 0) return order < 0;
    }
    if (a.prototype != b.prototype) return b.prototype;
    if (a.fileIndex != b.fileIndex) return a.fileIndex < b.fileIndex;
    return a.line < b.line;
  });
}

std::string tagsHeader(std::string_view programVersion) {
  std::string out =
      "!_TAG_FILE_FORMAT\t2\t/extended format; --format=1 will not append ;\" to lines/\n"
      "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n";
  for (const SymbolKindInfo& kind : symbolKinds()) {
    if (!kind.tagged) continue;
    out += "!_TAG_KIND_DESCRIPTION!FreeBASIC\t";
    out += kind.letter;
    out += ',';
    out += kind.name;
    out += "\t/";
    out += kind.description;
    out += "/\n";
  }
  out +=
      "!_TAG_OUTPUT_EXCMD\tnumber\t/number, pattern, mixed, or combineV2/\n"
      "!_TAG_OUTPUT_FILESEP\tslash\t/slash or backslash/\n"
      "!_TAG_OUTPUT_MODE\tu-ctags\t/u-ctags or e-ctags/\n"
      "!_TAG_PROGRAM_NAME\tfboutline\t/FreeBASIC declarations from the outline model/\n"
      "!_TAG_PROGRAM_VERSION\t";
  out += programVersion;
  out += "\t//\n";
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
