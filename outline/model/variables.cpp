// Variable statements: dim, redim [preserve], static, common and const in their type-first and
// name-first forms, and var with a type guessed from its initialiser. Every node is a leaf.
#include "parser_rules.h"

namespace outline {

using namespace parser_rules;

namespace {

bool containsDot(std::string_view text) {
  return text.find('.') != std::string_view::npos;
}

// dim [shared] as TYPE a, b(bounds) = init, c: one type for every name; "shared" kept as prot.
bool readTypeFirst(OutlineParser& p, std::string_view prot) {
  advance(p);
  std::string_view type = readAsType(p, true, true);
  if (type.empty()) return false;
  std::string withBounds;
  while (is(p, TokenKind::Identifier)) {
    std::int32_t line = currentToken(p).line;
    std::string_view name = readDeclaredName(p, withBounds);
    if (skip(p, TokenKind::Equals)) skipInitialiser(p);
    if (is(p, TokenKind::Comma)) {
      addToCurrent(p, name, NodeKind::Variable, prot, type, "", line);
      advance(p);
    } else if (atEndOfStatement(p)) {
      addToCurrent(p, name, NodeKind::Variable, prot, type, "", line);
      advance(p);
      return true;
    } else {
      return true;
    }
  }
  return true;
}

// const NAME = value: the type guessed from the value; only the first constant of a list.
void readConstantValue(OutlineParser& p, std::string_view name, std::int32_t line) {
  const Token& value = currentToken(p);
  if (value.kind == TokenKind::Number || value.kind == TokenKind::Identifier) {
    const char* type =
        value.kind == TokenKind::Number && containsDot(value.text()) ? "single" : "integer";
    advance(p);
    if (atEndOfStatement(p)) {
      advance(p);
      addToCurrent(p, name, NodeKind::Variable, "", type, "", line);
    }
  } else if (value.kind == TokenKind::StringLiteral) {
    advance(p);
    if (atEndOfStatement(p)) {
      addToCurrent(p, name, NodeKind::Variable, "", "string", "", line);
      advance(p);
    }
  }
}

}  // namespace

// dim|redim [preserve]|static|common|const [shared] (as TYPE names | name as TYPE, ...)
bool readDim(OutlineParser& p) {
  bool isConst = is(p, TokenKind::Const);
  if (is(p, TokenKind::ReDim) && nextIs(p, TokenKind::Preserve)) advance(p);
  advance(p);
  bool shared = skip(p, TokenKind::Shared);
  if (is(p, TokenKind::As)) return readTypeFirst(p, shared ? "shared" : "");

  // Name first: "dim shared x as integer" keeps no prot; initialisers after the type end the
  // statement ("dim x as integer = 5, y as integer" gives only x).
  bool read = false;
  std::string withBounds;
  while (is(p, TokenKind::Identifier)) {
    std::string_view name = currentToken(p).text();
    std::int32_t line = currentToken(p).line;
    advance(p);
    if (isConst && is(p, TokenKind::Equals)) {
      advance(p);
      TokenKind k = currentToken(p).kind;
      if (k == TokenKind::Number || k == TokenKind::Identifier || k == TokenKind::StringLiteral) {
        readConstantValue(p, name, line);
        return true;
      }
    }
    if (is(p, TokenKind::LeftParen)) {
      withBounds = name;
      withBounds += readBounds(p);
      name = withBounds;
    }
    if (!skip(p, TokenKind::As)) continue;
    skip(p, TokenKind::Const);
    if (!readProcedurePointer(p, name, line)) {
      std::string_view type = readAsType(p, false, true);
      if (type.empty()) continue;
      addToCurrent(p, name, NodeKind::Variable, "", type, "", line);
    }
    read = true;
    if (!skip(p, TokenKind::Comma)) break;
  }
  return read;
}

// var [shared] NAME = initialiser: type from new/cast/literal; base the initialiser up to "(".
bool readVar(OutlineParser& p) {
  std::int32_t line = currentToken(p).line;
  advance(p);
  skip(p, TokenKind::Shared);
  if (!is(p, TokenKind::Identifier) || !nextIs(p, TokenKind::Equals)) return false;
  std::string name(currentToken(p).text());
  advance(p);
  advance(p);

  std::string type;
  const Token& first = currentToken(p);
  switch (first.kind) {
    case TokenKind::New:
      advance(p);
      while (!atEnd(p) && !atEndOfStatement(p) && !is(p, TokenKind::LeftParen)) {
        type += currentToken(p).text();
        advance(p);
      }
      break;
    case TokenKind::Cast:
      advance(p);
      if (skip(p, TokenKind::LeftParen)) {
        while (!atEnd(p) && !atEndOfStatement(p) && !is(p, TokenKind::Comma)) {
          type += currentToken(p).text();
          advance(p);
        }
      }
      break;
    case TokenKind::StringLiteral:
      type = "string";
      advance(p);
      break;
    case TokenKind::Number:
      type = containsDot(first.text()) ? "double" : "integer";
      advance(p);
      break;
    default:
      break;
  }
  std::string base = collectToEndOfStatement(p);
  std::size_t paren = base.find('(');
  if (paren != std::string::npos) base.erase(paren);
  addToCurrent(p, name, NodeKind::Variable, "", type, base, line);
  return true;
}

}  // namespace outline
