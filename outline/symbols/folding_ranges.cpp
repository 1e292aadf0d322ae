#include "folding_ranges.h"

#include <algorithm>

namespace outline {

namespace {

// The blocks of the tree: nodes whose tail is below their line.
void addBlocks(std::vector<FoldingRange>& out, const OutlineNode* root) {
  eachBelow(root, [&](const OutlineNode* node) {
    if (node->line > 0 && node->tail > node->line)
      out.push_back({node->line - 1, node->tail - 1, false});
    return true;
  });
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The preprocessor regions and the comment runs, from the tokens: a directive is a "#" that
// starts its line, and a comment line is a line that is not blank and holds no token (the
// tokenizer leaves comments out).
void addRegionsAndComments(std::vector<FoldingRange>& out, std::string_view text,
                           const LineIndex& lines, TokenList& tokens) {
  const Token* token = tokenize(tokens, text);
  std::int32_t count = token != nullptr ? tokenCount(tokens) : 0;
  std::vector<std::int32_t> open;  // the start lines of the #if regions not yet closed
  std::int32_t lastTokenLine = 0;  // the line of the last token that was not a line end
  std::vector<bool> hasToken(static_cast<std::size_t>(lines.lineCount()) + 2, false);
  for (std::int32_t i = 0; i < count; i++) {
    const Token& at = token[i];
    if (at.kind == TokenKind::EndOfLine) continue;
    if (static_cast<std::size_t>(at.line) >= hasToken.size())
      hasToken.resize(static_cast<std::size_t>(at.line) + 1, false);
    hasToken[static_cast<std::size_t>(at.line)] = true;
    bool startsLine = at.line != lastTokenLine;
    lastTokenLine = at.line;
    if (at.kind != TokenKind::Hash || !startsLine || i + 1 >= count) continue;
    TokenKind word = token[i + 1].kind;
    if (word == TokenKind::If || word == TokenKind::IfDef || word == TokenKind::IfNDef) {
      open.push_back(at.line);
    } else if (word == TokenKind::EndIf && !open.empty()) {
      if (at.line > open.back()) out.push_back({open.back() - 1, at.line - 1, false});
      open.pop_back();
    }
  }
  // Comment runs: lines with text and no token, two or more in a row.
  std::int32_t runStart = 0;
  auto endRun = [&](std::int32_t lastLine) {
    if (runStart > 0 && lastLine > runStart) out.push_back({runStart - 1, lastLine - 1, true});
    runStart = 0;
  };
  for (std::int32_t line = 1; line <= lines.lineCount(); line++) {
    if (static_cast<std::size_t>(line) < hasToken.size() &&
        hasToken[static_cast<std::size_t>(line)]) {
      endRun(line - 1);
      continue;
    }
    std::string_view lineText = lines.lineText(line - 1);
    if (std::all_of(lineText.begin(), lineText.end(), isBlank)) {
      endRun(line - 1);
    } else if (runStart == 0) {
      runStart = line;
    }
  }
  endRun(lines.lineCount());
}

void appendNumber(std::string& out, std::int32_t value) {
  out += std::to_string(value);
}

}  // namespace

std::vector<FoldingRange> foldingRanges(const OutlineNode* root, std::string_view text,
                                        const LineIndex& lines, TokenList& tokens) {
  std::vector<FoldingRange> out;
  addBlocks(out, root);
  addRegionsAndComments(out, text, lines, tokens);
  std::stable_sort(out.begin(), out.end(), [](const FoldingRange& a, const FoldingRange& b) {
    if (a.startLine != b.startLine) return a.startLine < b.startLine;
    return a.endLine > b.endLine;
  });
  return out;
}

void appendFoldingRanges(std::string& out, const std::vector<FoldingRange>& ranges) {
  out += '[';
  bool first = true;
  for (const FoldingRange& range : ranges) {
    if (!first) out += ',';
    first = false;
    out += "{\"startLine\":";
    appendNumber(out, range.startLine);
    out += ",\"endLine\":";
    appendNumber(out, range.endLine);
    if (range.comment) out += ",\"kind\":\"comment\"";
    out += '}';
  }
  out += ']';
}

}  // namespace outline
