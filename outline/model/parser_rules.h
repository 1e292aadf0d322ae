// The parser's small cursor vocabulary, shared by the reader files: test the current or a
// following token, skip one optional token, tell an end of statement. Internal to the model.
#pragma once

#include <string>
#include <string_view>

#include "outline_parser.h"
#include "text_rules.h"

namespace parser_rules {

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

// Advances over the current token when it has kind k; says whether it did.
inline bool skip(OutlineParser& p, TokenKind k) {
  if (!is(p, k)) return false;
  advance(p);
  return true;
}
inline bool isCallingConvention(TokenKind k) {
  return k == TokenKind::StdCall || k == TokenKind::Cdecl || k == TokenKind::Pascal;
}
inline bool isPtrWord(TokenKind k) {
  return k == TokenKind::Ptr || k == TokenKind::Pointer;
}

// Appends "*" and advances for every ptr or pointer at the cursor.
inline void readPointerSuffixes(OutlineParser& p, std::string& type) {
  while (isPtrWord(currentToken(p).kind)) {
    type += '*';
    advance(p);
  }
}

// After "string", "zstring" or "wstring": skips "*" and the length that follows it.
inline void skipStringLength(OutlineParser& p, const std::string& type) {
  if ((type == "string" || type == "zstring" || type == "wstring") && is(p, TokenKind::Star)) {
    advance(p);
    advance(p);
  }
}

// Steps over one passing mode, byref or byval, when one stands at the cursor.
inline void skipPassingMode(OutlineParser& p) {
  if (!skip(p, TokenKind::ByRef)) skip(p, TokenKind::ByVal);
}

// The type after "as": [const] TYPE [* LENGTH] [ptr...], with "*" for each ptr, and the cursor
// after it; "" when no type name stands there (the cursor then stays on what does). `skipConst`
// steps over a leading const first; `stringLength` over the "* LENGTH" of a string type.
inline std::string readAsType(OutlineParser& p, bool skipConst, bool stringLength) {
  if (skipConst) skip(p, TokenKind::Const);
  std::string type = readTypeName(p);
  if (type.empty()) return type;
  advance(p);
  if (stringLength) skipStringLength(p, type);
  readPointerSuffixes(p, type);
  return type;
}

// Adds a son to the current node.
inline OutlineNode* addToCurrent(OutlineParser& p, std::string_view name, uint32_t kind,
                                 std::string_view prot, std::string_view type,
                                 std::string_view base, int32_t line) {
  return addSon(p.current, name, kind, prot, type, base, line, -1);
}

// Closes the current node with `line` and makes its parent current, when it has a parent.
inline void closeCurrent(OutlineParser& p, int32_t line) {
  if (closeBlock(p.current, -1) == nullptr) return;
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

// ASCII case, the same in every locale.
using frame::asciiLowered;
using frame::asciiUppered;

}  // namespace parser_rules
