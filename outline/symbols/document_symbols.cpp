// document_symbols.cpp: the DocumentSymbol JSON of a tree, written without a JSON library:
// line starts, UTF-16 columns, name and declaration ranges, and the symbols themselves.
#include "document_symbols.h"

#include <charconv>
#include <cstring>

#include "json_text.h"
#include "symbol_entries.h"
#include "symbol_kinds.h"
#include "text_rules.h"

namespace outline {

namespace {

using textrules::appendNumber;

void appendPosition(std::string& out, const Position& position) {
  out += "{\"line\":";
  appendNumber(out, position.line);
  out += ",\"character\":";
  appendNumber(out, position.character);
  out += '}';
}

struct Frame {
  const OutlineNode* node;
  std::int32_t nextSon;
};

// The texts of a symbol's detail, written one after the other: the parameters, " as " and the
// type, or either alone; "extends BASE" for a type or class with a base; a parameter's type.
struct DetailParts {
  std::string_view first, separator, second;
};

DetailParts detailParts(const OutlineNode* node) {
  if (node->kind == NodeKind::Type || node->kind == NodeKind::Class) {
    if (node->base().empty()) return {};
    return {"extends ", {}, node->base()};
  }
  if (node->kind == NodeKind::Parameter) return {node->type(), {}, {}};
  SignatureParts parts = splitSignature(node->kind, node->type());
  if (parts.parameters.empty()) return {parts.type, {}, {}};
  if (parts.type.empty()) return {parts.parameters, {}, {}};
  return {parts.parameters, " as ", parts.type};
}

// Most symbols are written into a buffer on the stack and go into the result in one append:
// the writes below need no size checks once the symbol's longest length is known to fit.
struct SymbolBuffer {
  char bytes[2048];
  char* at = bytes;
  void put(std::string_view text) {
    if (text.empty()) return;  // an empty view may have no address
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  }
  void put(std::int32_t value) { at = std::to_chars(at, at + 11, value).ptr; }
  void put(const Position& position) {
    put("{\"line\":");
    put(position.line);
    put(",\"character\":");
    put(position.character);
    put("}");
  }
  void put(const Range& range) {
    put("{\"start\":");
    put(range.start);
    put(",\"end\":");
    put(range.end);
    put("}");
  }
};

// Everything of a symbol but its children and the closing brace.
void appendSymbol(std::string& out, const OutlineNode* node, const LineIndex& lines) {
  const SymbolKindInfo* info = symbolKindOfNode(node);
  std::string_view name = displayName(node);
  DetailParts detail = detailParts(node);
  std::int32_t line = node->line > 0 ? node->line : 1;
  Range range = declarationRange(lines, line, node->tail);
  Range selection = nameRange(lines, line, nameWord(node));
  std::int32_t kind = info != nullptr ? info->lspKind : 13;
  std::size_t textBytes =
      name.size() + detail.first.size() + detail.separator.size() + detail.second.size();
  bool detailPlain = isPlainJson(detail.first) && isPlainJson(detail.second);
  if (textBytes + 256 <= sizeof(SymbolBuffer::bytes) && isPlainJson(name) && detailPlain) {
    SymbolBuffer buffer;
    buffer.put("{\"name\":\"");
    buffer.put(name);
    if (textBytes > name.size()) {
      buffer.put("\",\"detail\":\"");
      buffer.put(detail.first);
      buffer.put(detail.separator);
      buffer.put(detail.second);
    }
    buffer.put("\",\"kind\":");
    buffer.put(kind);
    buffer.put(",\"range\":");
    buffer.put(range);
    buffer.put(",\"selectionRange\":");
    buffer.put(selection);
    out.append(buffer.bytes, static_cast<std::size_t>(buffer.at - buffer.bytes));
    return;
  }
  // Long texts, or texts with bytes to escape.
  out += "{\"name\":";
  appendJsonString(out, name);
  if (textBytes > name.size()) {
    std::string text(detail.first);
    text += detail.separator;
    text += detail.second;
    out += ",\"detail\":";
    appendJsonString(out, text);
  }
  out += ",\"kind\":";
  appendNumber(out, kind);
  out += ",\"range\":";
  appendRange(out, range);
  out += ",\"selectionRange\":";
  appendRange(out, selection);
}

}  // namespace

bool isWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

std::size_t findWord(std::string_view text, std::string_view word) {
  if (word.empty() || word.size() > text.size()) return std::string_view::npos;
  bool whole = isWordByte(static_cast<unsigned char>(word.front()));
  for (std::size_t at = 0; at + word.size() <= text.size(); at++) {
    std::size_t i = 0;
    while (i < word.size() && textrules::asciiLower(text[at + i]) == textrules::asciiLower(word[i]))
      i++;
    if (i < word.size()) continue;
    if (whole) {
      if (at > 0 && isWordByte(static_cast<unsigned char>(text[at - 1]))) continue;
      std::size_t after = at + word.size();
      if (after < text.size() && isWordByte(static_cast<unsigned char>(text[after]))) continue;
    }
    return at;
  }
  return std::string_view::npos;
}

// A line ends at LF, at CR LF and at a CR alone, as the outline numbers lines and as clients
// count them.
LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t at = 0; at < text.size(); at++) {
    const char c = text[at];
    if (c == '\n' || (c == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')))
      starts_.push_back(at + 1);
  }
}

std::string_view LineIndex::lineText(std::int32_t line) const {
  if (line < 0 || line >= lineCount()) return {};
  std::size_t start = starts_[static_cast<std::size_t>(line)];
  std::size_t end =
      line + 1 < lineCount() ? starts_[static_cast<std::size_t>(line) + 1] - 1 : text_.size();
  std::string_view text = text_.substr(start, end - start);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

std::int32_t utf16Length(std::string_view text) {
  // ASCII, which most lines are throughout, eight bytes at a time.
  std::size_t ascii = 0;
  for (std::uint64_t word; ascii + 8 <= text.size(); ascii += 8) {
    std::memcpy(&word, text.data() + ascii, 8);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  std::int32_t units = static_cast<std::int32_t>(ascii);
  for (unsigned char c : text.substr(ascii)) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

Range declarationRange(const LineIndex& lines, std::int32_t line, std::int32_t end) {
  if (end < line) end = line;
  Range range;
  range.start = {line - 1, 0};
  range.end = {end - 1, utf16Length(lines.lineText(end - 1))};
  return range;
}

Range nameRange(const LineIndex& lines, std::int32_t line, std::string_view word) {
  std::string_view text = lines.lineText(line - 1);
  std::size_t at = findWord(text, word);
  std::size_t length = word.size();
  if (at == std::string_view::npos) {
    at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) at = text.size();
    length = text.size() - at;
  }
  std::int32_t first = utf16Length(text.substr(0, at));
  return {{line - 1, first}, {line - 1, first + utf16Length(text.substr(at, length))}};
}

std::string_view nameWord(const OutlineNode* node) {
  if (node->name().empty()) return displayName(node);
  return lookupName(node->kind, node->name()).word;
}

std::string_view displayName(const OutlineNode* node) {
  if (!node->name().empty()) return node->name();
  const SymbolKindInfo* info = symbolKindOf(node->kind);
  return info != nullptr ? info->name : std::string_view("?");
}

void appendRange(std::string& out, const Range& range) {
  out += "{\"start\":";
  appendPosition(out, range.start);
  out += ",\"end\":";
  appendPosition(out, range.end);
  out += '}';
}

void appendDocumentSymbols(std::string& out, const OutlineNode* root, const LineIndex& lines) {
  out += '[';
  if (root == nullptr) {
    out += ']';
    return;
  }
  std::vector<Frame> stack{{root, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.nextSon >= top.node->sonCount) {
      stack.pop_back();
      // A symbol with children closes its array and itself; the root closes the result.
      out += stack.empty() ? "]" : "]}";
      continue;
    }
    if (top.nextSon > 0) out += ',';
    const OutlineNode* son = top.node->sons[static_cast<std::size_t>(top.nextSon++)];
    appendSymbol(out, son, lines);
    if (son->sonCount == 0) {
      out += '}';
    } else {
      out += ",\"children\":[";
      stack.push_back({son, 0});
    }
  }
}

}  // namespace outline
