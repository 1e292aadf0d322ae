// etags_format.cpp: the etags file of a set of symbol entries.
#include "etags_format.h"

#include "document_symbols.h"
#include "text_rules.h"

namespace outline {

namespace {

constexpr char kDelete = '\x7f', kStartOfHeading = '\x01';

bool writable(std::string_view text) {
  for (char c : text)
    if (c == '\n' || c == '\r' || c == kDelete || c == kStartOfHeading || c == '\f' || c == '\0')
      return false;
  return true;
}

// The text etags puts before the name: the line up to the end of the name's first match, or
// the whole line when the name is not on it; cut before any byte the format cannot hold.
std::string_view patternOf(std::string_view line, std::string_view name) {
  std::size_t at = findWord(line, name);
  if (at != std::string_view::npos) line = line.substr(0, at + name.size());
  for (std::size_t i = 0; i < line.size(); i++)
    if (line[i] == kDelete || line[i] == kStartOfHeading || line[i] == '\0')
      return line.substr(0, i);
  return line;
}

}  // namespace

bool appendEtagsSection(std::string& out, const std::vector<SymbolEntry>& entries,
                        std::string_view file, std::string_view source) {
  if (!writable(file)) return false;
  LineIndex lines(source);
  std::string body;
  for (const SymbolEntry& entry : entries) {
    if (!writable(entry.name) || entry.line < 1 || entry.line > lines.lineCount()) continue;
    std::string_view line = lines.lineText(entry.line - 1);
    body += patternOf(line, entry.name);
    body += kDelete;
    body += entry.name;
    body += kStartOfHeading;
    textrules::appendNumber(body, entry.line);
    body += ',';
    textrules::appendNumber(body, line.data() - source.data());
    body += '\n';
  }
  out += "\f\n";
  out += file;
  out += ',';
  textrules::appendNumber(out, static_cast<std::int64_t>(body.size()));
  out += '\n';
  out += body;
  return true;
}

}  // namespace outline
