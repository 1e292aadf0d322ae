#include "document_symbols.h"

#include <charconv>
#include <cstring>

#include "symbol_entries.h"
#include "symbol_kinds.h"
#include "tree_print.h"

namespace {

void appendNumber(std::string& out, int32_t value) {
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void appendPosition(std::string& out, const Position& position) {
  out += "{\"line\":";
  appendNumber(out, position.line);
  out += ",\"character\":";
  appendNumber(out, position.character);
  out += '}';
}

bool isWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

char folded(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Byte offset of the first match of word in text, ignoring ASCII case; a word that starts
// with a word byte must stand alone.
size_t findWord(std::string_view text, std::string_view word) {
  if (word.empty() || word.size() > text.size()) return std::string_view::npos;
  bool whole = isWordByte(static_cast<unsigned char>(word.front()));
  for (size_t at = 0; at + word.size() <= text.size(); at++) {
    size_t i = 0;
    while (i < word.size() && folded(text[at + i]) == folded(word[i]))
      i++;
    if (i < word.size()) continue;
    if (whole) {
      if (at > 0 && isWordByte(static_cast<unsigned char>(text[at - 1]))) continue;
      size_t after = at + word.size();
      if (after < text.size() && isWordByte(static_cast<unsigned char>(text[after]))) continue;
    }
    return at;
  }
  return std::string_view::npos;
}

struct Frame {
  const OutlineNode* node;
  int32_t nextSon;
};

void appendSymbolOpen(std::string& out, const OutlineNode* node, const LineIndex& lines) {
  const SymbolKindInfo* info = symbolKindOf(node->kind);
  out += "{\"name\":";
  appendJsonString(out, displayName(node));
  std::string detail = symbolDetail(node);
  if (!detail.empty()) {
    out += ",\"detail\":";
    appendJsonString(out, detail);
  }
  out += ",\"kind\":";
  appendNumber(out, info != nullptr ? info->lspKind : 13);
  int32_t line = node->line > 0 ? node->line : 1;
  out += ",\"range\":";
  appendRange(out, declarationRange(lines, line, node->tail));
  out += ",\"selectionRange\":";
  appendRange(out, nameRange(lines, line, nameWord(node)));
  out += ",\"children\":[";
}

}  // namespace

LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  const char* base = text.data();
  size_t at = 0;
  while (at < text.size()) {
    const void* found = std::memchr(base + at, '\n', text.size() - at);
    if (found == nullptr) break;
    at = static_cast<size_t>(static_cast<const char*>(found) - base) + 1;
    starts_.push_back(at);
  }
}

std::string_view LineIndex::lineText(int32_t line) const {
  if (line < 0 || line >= lineCount()) return {};
  size_t start = starts_[static_cast<size_t>(line)];
  size_t end = line + 1 < lineCount() ? starts_[static_cast<size_t>(line) + 1] - 1 : text_.size();
  std::string_view text = text_.substr(start, end - start);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

int32_t utf16Length(std::string_view text) {
  int32_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

Range declarationRange(const LineIndex& lines, int32_t line, int32_t end) {
  if (end < line) end = line;
  Range range;
  range.start = {line - 1, 0};
  range.end = {end - 1, utf16Length(lines.lineText(end - 1))};
  return range;
}

Range nameRange(const LineIndex& lines, int32_t line, std::string_view word) {
  std::string_view text = lines.lineText(line - 1);
  size_t at = findWord(text, word);
  size_t length = word.size();
  if (at == std::string_view::npos) {
    at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos) at = text.size();
    length = text.size() - at;
  }
  int32_t first = utf16Length(text.substr(0, at));
  return {{line - 1, first}, {line - 1, first + utf16Length(text.substr(at, length))}};
}

std::string_view nameWord(const OutlineNode* node) {
  std::string_view name = node->name;
  if (name.empty()) return displayName(node);
  if (node->kind == NodeKind::Operator || node->kind == NodeKind::Include) {
    size_t dot = name.find('.');
    if (node->kind == NodeKind::Operator && dot != std::string_view::npos && dot > 0)
      name = name.substr(dot + 1);
    return name;
  }
  size_t bounds = name.find('(');
  if (bounds != std::string_view::npos) name = name.substr(0, bounds);
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot + 1 < name.size()) name = name.substr(dot + 1);
  return name;
}

std::string_view displayName(const OutlineNode* node) {
  if (!node->name.empty()) return node->name;
  const SymbolKindInfo* info = symbolKindOf(node->kind);
  return info != nullptr ? info->name : std::string_view("?");
}

std::string symbolDetail(const OutlineNode* node) {
  if (node->kind == NodeKind::Type || node->kind == NodeKind::Class) {
    if (node->base.empty()) return {};
    return "extends " + std::string(node->base);
  }
  SignatureParts parts = signatureParts(node);
  std::string detail(parts.parameters);
  if (!parts.type.empty()) {
    if (!detail.empty()) detail += " as ";
    detail += parts.type;
  }
  if (node->kind == NodeKind::Parameter) detail.assign(node->type);
  return detail;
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
      out += stack.empty() ? "]" : "]}";
      continue;
    }
    if (top.nextSon > 0) out += ',';
    const OutlineNode* son = top.node->sons[static_cast<size_t>(top.nextSon++)];
    appendSymbolOpen(out, son, lines);
    stack.push_back({son, 0});
  }
}
