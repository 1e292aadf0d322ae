#include "tags_format.h"

#include <algorithm>
#include <charconv>

namespace {

bool writable(std::string_view text) {
  return text.find_first_of("\t\r\n") == std::string_view::npos;
}

void appendNumber(std::string& out, int32_t value) {
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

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

void appendTagRecords(std::vector<TagRecord>& records, const std::vector<SymbolEntry>& entries,
                      std::string_view file, uint32_t fileIndex) {
  if (!writable(file)) return;
  for (const SymbolEntry& entry : entries) {
    if (!writable(entry.name)) continue;
    std::string text;
    text.reserve(entry.name.size() + file.size() + entry.scope.size() + entry.signature.size() +
                 entry.typeName.size() + 64);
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
    records.push_back({std::move(text), entry.name.size(), entry.prototype, fileIndex, entry.line});
  }
}

std::string tagsFileText(std::vector<TagRecord>& records, std::string_view programVersion) {
  std::sort(records.begin(), records.end(), [](const TagRecord& a, const TagRecord& b) {
    std::string_view nameA(a.text.data(), a.nameLength), nameB(b.text.data(), b.nameLength);
    if (int order = nameA.compare(nameB); order != 0) return order < 0;
    if (a.prototype != b.prototype) return b.prototype;
    if (a.fileIndex != b.fileIndex) return a.fileIndex < b.fileIndex;
    return a.line < b.line;
  });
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
  size_t total = out.size();
  for (const TagRecord& record : records)
    total += record.text.size() + 1;
  out.reserve(total);
  for (const TagRecord& record : records) {
    out += record.text;
    out += '\n';
  }
  return out;
}
