// The parser's small cursor vocabulary, shared by the reader files: test the current or a
// following token, skip one optional token, tell an end of statement. Internal to the model.
#ifndef OUTLINE_MODEL_PARSER_RULES_H
#define OUTLINE_MODEL_PARSER_RULES_H

#include <string>
#include <string_view>

#include "outline_parser.h"
#include "text_rules.h"

namespace outline {

namespace parser_rules {

// ASCII case, the same in every locale.
using textrules::asciiLowered;
using textrules::asciiUppered;

inline bool is(const OutlineParser& p, TokenKind k) {
  return currentToken(p).kind == k;
}
inline bool nextIs(const OutlineParser& p, TokenKind k) {
  return nextToken(p).kind == k;
}
inline bool atEnd(const OutlineParser& p) {
  return p.position >= p.count;
}

// An end of statement is an EndOfLine or a ":".
inline bool endsStatement(const Token& t) {
  return t.kind == TokenKind::EndOfLine || t.kind == TokenKind::Colon;
}
inline bool atEndOfStatement(const OutlineParser& p) {
  return endsStatement(currentToken(p));
}

// The word table spells the keyword "virtural"; "virtual" comes as an identifier.
inline bool isVirtualWord(const Token& t) {
  return t.kind == TokenKind::Identifier && t.text().size() == 7 &&
         asciiLowered(t.text()) == "virtual";
}

// The words that may stand before a statement's keyword: "private sub", "declare static
// function", "static shared x".
inline bool isStatementPrefix(const Token& t) {
  switch (t.kind) {
    case TokenKind::Public:
    case TokenKind::Private:
    case TokenKind::Protected:
    case TokenKind::Static:
    case TokenKind::Extern:
    case TokenKind::Declare:
    case TokenKind::Abstract:
    case TokenKind::Const:
    case TokenKind::Shared:
    case TokenKind::Virtural:
      return true;
    default:
      return isVirtualWord(t);
  }
}

// How many tokens before the current one the statement-start test may look at: the longest run
// of statement prefixes it steps over, and one more. A window of tokens keeps this many.
constexpr std::int32_t kStatementHistory = 8;

// The line a statement starts on, for a header whose keyword is current: that of the first of
// the prefixes before the keyword ("private _" on a line of its own), else the keyword's.
inline std::int32_t statementLine(const OutlineParser& p) {
  std::int32_t line = currentToken(p).line;
  for (std::int32_t i = p.position - 1; i >= 0 && i >= p.position - kStatementHistory; i--) {
    if (!isStatementPrefix(p.tokens[i])) break;
    line = p.tokens[i].line;
  }
  return line;
}

// Advances over the current token when it has kind k; says whether it did.
inline bool skip(OutlineParser& p, TokenKind k) {
  if (!is(p, k)) return false;
  advance(p);
  return true;
}
inline bool isCallingConvention(TokenKind k) {
  return k == TokenKind::StdCall || k == TokenKind::Cdecl || k == TokenKind::Pascal;
}
// The built-in type keywords, byte to any, that the type-name rule takes as they are.
inline bool isBuiltInType(TokenKind k) {
  return k >= TokenKind::Byte && k <= TokenKind::Any;
}
inline bool isPtrWord(TokenKind k) {
  return k == TokenKind::Ptr || k == TokenKind::Pointer;
}

// Steps over one passing mode, byref or byval, when one stands at the cursor.
inline void skipPassingMode(OutlineParser& p) {
  if (!skip(p, TokenKind::ByRef)) skip(p, TokenKind::ByVal);
}

// A declared name: the current token's text, then the array bounds that follow it, if any;
// the cursor ends after them. The view is of the token's text, or of `withBounds` when bounds
// follow.
inline std::string_view readDeclaredName(OutlineParser& p, std::string& withBounds) {
  std::string_view name = currentToken(p).text();
  advance(p);
  if (!is(p, TokenKind::LeftParen)) return name;
  withBounds = name;
  withBounds += readBounds(p);
  return withBounds;
}

// Adds a son to the current node.
inline OutlineNode* addToCurrent(OutlineParser& p, std::string_view name, NodeKind kind,
                                 std::string_view prot, std::string_view type,
                                 std::string_view base, std::int32_t line) {
  return addSon(p.current, name, kind, prot, type, base, line, -1);
}

// Closes the current node with `line` and makes its parent current, when it has a parent.
inline void closeCurrent(OutlineParser& p, std::int32_t line) {
  if (closeBlock(p.current, -1) == nullptr) return;
  if (p.current == p.body) p.body = nullptr;
  if (p.current->kind == NodeKind::Macro) p.openMacros--;
  p.current = closeBlock(p.current, line);
}

// The texts of the tokens from the cursor up to (not including) the end of statement, joined
// without separators.
inline std::string collectToEndOfStatement(OutlineParser& p) {
  std::string text;
  while (!atEnd(p) && !atEndOfStatement(p)) {
    text += currentToken(p).text();
    advance(p);
  }
  return text;
}

}  // namespace parser_rules

}  // namespace outline

#endif  // OUTLINE_MODEL_PARSER_RULES_H
