// Renderings and invariant checks for the outline model's tests and fuzz target.
#include "outline_support.h"

#include <cstdio>
#include <vector>

namespace outline {

namespace {

// Keeps each rendered node on one line and makes zero bytes visible. Other bytes, backslashes
// included, pass through unchanged.
void appendShownText(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
}

// Lines as the editor counts them: LF, CR LF and a CR alone each end one.
int32_t lineCountOf(std::string_view text) {
  // Counting starts at 1, so an empty text has one line and "a\n" has two. In CR LF the CR is
  // skipped and the LF counts, so "a\r\nb" also has two.
  int32_t lines = 1;
  for (size_t i = 0; i < text.size(); i++)
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      lines++;
  return lines;
}

}  // namespace

std::string renderTokens(const Token* tokens, int32_t count) {
  std::string out;
  for (int32_t i = 0; i < count; i++) {
    const Token& t = tokens[i];
    if (i > 0) out += ' ';
    int32_t code = static_cast<int32_t>(t.kind);
    // An end of line is written without its text, so the loop goes on before the label and quotes
    // are added.
    if (t.kind == TokenKind::EndOfLine) {
      out += "EOL@" + std::to_string(t.line);
      continue;
    }
    if (t.kind == TokenKind::Identifier) {
      out += 'I';
    } else if (t.kind == TokenKind::Number) {
      out += 'N';
    } else if (t.kind == TokenKind::StringLiteral) {
      out += 'S';
    } else {
      out += std::to_string(code);
    }
    out += '\'';
    appendShownText(out, t.text());
    out += "'@" + std::to_string(t.line);
  }
  return out;
}

std::string renderTokens(std::string_view text) {
  TokenList list;
  const Token* first = tokenize(list, text);
  // Keeps a null result apart from an empty rendering.
  if (first == nullptr) return "(null)";
  return renderTokens(first, tokenCount(list));
}

std::string renderSons(const OutlineNode* node) {
  std::string out;
  // One level of the walk: the node whose sons are being written and the index of the next one. An
  // explicit stack replaces recursion, so the depth of the tree does not use up the call stack.
  struct Frame {
    const OutlineNode* node;
    int32_t next;
  };
  std::vector<Frame> stack{{node, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.node->sonCount) {
      stack.pop_back();
      continue;
    }
    // The index moves on before the son is pushed, so the walk resumes with the next sibling once
    // the son's own subtree is done. `top` must not be used after the push_back below, which may
    // move the frames.
    const OutlineNode* son = top.node->sons[static_cast<size_t>(top.next++)];
    // Direct sons are written with one frame on the stack and get no indent; their sons see two
    // frames and get two spaces.
    out.append((stack.size() - 1) * 2, ' ');
    char kind[16];
    std::snprintf(kind, sizeof kind, "0x%X ", static_cast<unsigned>(son->kind));
    out += kind;
    if (son->name().empty()) {
      out += "\"\"";
    } else {
      appendShownText(out, son->name());
    }
    if (!son->prot().empty()) out += " p=" + std::string(son->prot());
    if (!son->type().empty()) {
      out += " t=";
      appendShownText(out, son->type());
    }
    if (!son->base().empty()) out += " b=" + std::string(son->base());
    out += " @" + std::to_string(son->line);
    if (son->tail != son->line) out += "-" + std::to_string(son->tail);
    out += '\n';
    stack.push_back({son, 0});
  }
  return out;
}

OutlineNode* outlineText(OutlineParser& parser, std::string_view text, std::string_view name) {
  TokenList list;
  const Token* first = tokenize(list, text);
  // A null token pointer is passed on with a count of 0. The list is local and ends with this
  // call, while callers go on using the tree, so the nodes must not point into the list.
  setTokens(parser, first, first ? tokenCount(list) : 0);
  return parse(parser, name);
}

std::string checkTokens(const Token* tokens, int32_t count, std::string_view text) {
  // Each token takes at least one byte of the text, except an end of line added after the last
  // one: "x" gives x and EOL, 2 tokens from 1 byte.
  if (count < 0 || static_cast<size_t>(count) > text.size() + 1) return "token count out of range";
  int32_t lines = lineCountOf(text);
  int32_t lastLine = 1;
  for (int32_t i = 0; i < count; i++) {
    const Token& t = tokens[i];
    int32_t code = static_cast<int32_t>(t.kind);
    // Codes run from 0 to 139, and the four left out here count as unknown.
    bool known =
        (code >= 0 && code <= 139 && code != 13 && code != 19 && code != 97 && code != 122);
    if (!known) return "token " + std::to_string(i) + ": unknown kind " + std::to_string(code);
    // A continuation mark joins two lines, so it must not reach the parser together with the end
    // of line it cancels.
    if (t.kind == TokenKind::Underscore && i + 1 < count &&
        tokens[i + 1].kind == TokenKind::EndOfLine)
      return "token " + std::to_string(i) + ": continuation mark kept before an end of line";
    // Lines start at 1 and may repeat but not fall.
    if (t.line < lastLine || t.line > lines)
      return "token " + std::to_string(i) + ": line " + std::to_string(t.line) + " out of order";
    lastLine = t.line;
    if (t.kind == TokenKind::EndOfLine) {
      // Has to come before the next check, which reads the token at i - 1.
      if (i == 0) return "end of line stands first";
      if (tokens[i - 1].kind == TokenKind::EndOfLine) return "two ends of line in a row";
      if (t.text() != "\n") return "end of line text is not a line feed";
    }
  }
  return "";
}

std::string checkTree(const OutlineNode* root, std::string_view text) {
  if (root == nullptr) return "no root";
  if (root->parent != nullptr) return "root has a parent";
  if (root->line != 0) return "root line is not 0";
  if (root->tail != kTailAllClosed && root->tail != kTailLeftOpen) return "root tail is neither";
  int32_t lines = lineCountOf(text);
  // Nodes still to be visited, in no particular order. A list instead of recursion lets the check
  // handle the trees 100000 levels deep.
  std::vector<const OutlineNode*> pending{root};
  while (!pending.empty()) {
    const OutlineNode* node = pending.back();
    pending.pop_back();
    std::string name(node->name());
    // Checked before the loop below indexes `sons`.
    if (node->sonCount < 0 || (node->sonCount > 0 && node->sons == nullptr))
      return "sonCount does not fit the sons at " + name;
    for (int32_t i = 0; i < node->sonCount; i++) {
      const OutlineNode* son = node->sons[i];
      if (son == nullptr) return "null son under " + name;
      // A node listed under two parents fails here, which also keeps a cycle from running the walk
      // forever.
      if (son->parent != node) return "son " + std::string(son->name()) + " names another parent";
      if (son->line < 0 || son->line > lines)
        return "line " + std::to_string(son->line) + " beyond the text at " +
               std::string(son->name());
      // Equal values are fine: a node that fits on one line has its tail there.
      if (son->tail < son->line) return "tail before line at " + std::string(son->name());
      if (son->tail > lines) return "tail beyond the text at " + std::string(son->name());
      if (son->kind == NodeKind::BasRoot || son->kind == NodeKind::OtherRoot)
        return "root kind below the root";
      pending.push_back(son);
    }
  }
  return "";
}

}  // namespace outline
