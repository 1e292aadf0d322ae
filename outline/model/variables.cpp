// Variable statements: dim, redim [preserve], static, common and const in their type-first and
// name-first forms, and var with a type guessed from its initialiser. Every node is a leaf.
#include "parser_rules.h"

namespace outline {

using namespace parser_rules;

namespace {

bool containsDot(std::string_view text) {
  return text.find('.') != std::string_view::npos;
}

// A declared name of a dim: NAME[.MEMBER...] (a static member defined outside its type), then
// its bounds. The view is of the token's text or of `room`.
std::string_view readDimName(OutlineParser& p, std::string& room) {
  if (!nextIs(p, TokenKind::Dot)) return readDeclaredName(p, room);
  room = currentToken(p).text();
  advance(p);
  while (is(p, TokenKind::Dot) && nextIs(p, TokenKind::Identifier)) {
    room += '.';
    room += nextToken(p).text();
    advance(p);
    advance(p);
  }
  room += readBounds(p);
  return room;
}

// dim [shared] as TYPE a, b(bounds) = init, c: one type for every name; "shared" kept as prot.
// The type may be a procedure pointer's ("dim as sub () p1, p2").
bool readTypeFirst(OutlineParser& p, std::string_view prot) {
  advance(p);
  NodeKind kind = NodeKind::Variable;
  std::string pointerType;
  std::string_view type;
  skip(p, TokenKind::Const);
  if (readPointerSignature(p, kind, pointerType, true)) {
    type = pointerType;
  } else {
    kind = NodeKind::Variable;
    type = readAsType(p, true, true);
    if (type.empty()) return false;
  }
  std::string withBounds;
  while (is(p, TokenKind::Identifier)) {
    std::int32_t line = currentToken(p).line;
    std::string_view name = readDimName(p, withBounds);
    if (skip(p, TokenKind::Equals)) skipInitialiser(p);
    if (is(p, TokenKind::Comma)) {
      addToCurrent(p, name, kind, prot, type, "", line);
      advance(p);
    } else if (atEndOfStatement(p)) {
      addToCurrent(p, name, kind, prot, type, "", line);
      advance(p);
      return true;
    } else {
      return true;
    }
  }
  return true;
}

// The type a constant's initialiser suggests when it is one token: "single" for a number with
// a ".", "integer" for another number or a name, "string" for a literal; "" otherwise.
std::string_view guessedConstantType(const Token& value, const Token& after) {
  if (!endsStatement(after) && after.kind != TokenKind::Comma) return "";
  switch (value.kind) {
    case TokenKind::Number:
      return containsDot(value.text()) ? "single" : "integer";
    case TokenKind::Identifier:
      return "integer";
    case TokenKind::StringLiteral:
      return "string";
    default:
      return "";
  }
}

// const NAME [as TYPE] = value, NAME2 = value ...: every constant of the list, with its type as
// written, else as its initialiser suggests.
bool readConstants(OutlineParser& p) {
  bool read = false;
  while (is(p, TokenKind::Identifier)) {
    std::string_view name = currentToken(p).text();
    std::int32_t line = currentToken(p).line;
    advance(p);
    std::string_view type;  // of the token, the word table or the parser's typeRoom
    if (skip(p, TokenKind::As)) type = readAsType(p, true, true);
    if (!skip(p, TokenKind::Equals)) break;
    if (type.empty()) type = guessedConstantType(currentToken(p), nextToken(p));
    skipInitialiser(p);
    addToCurrent(p, name, NodeKind::Variable, "", type, "", line);
    read = true;
    if (!skip(p, TokenKind::Comma)) break;
  }
  if (atEndOfStatement(p)) advance(p);
  return read;
}

}  // namespace

// dim|redim [preserve]|static|common|const [shared] [byref] (as TYPE names | name as TYPE, ...)
bool readDim(OutlineParser& p) {
  bool isConst = is(p, TokenKind::Const);
  if (is(p, TokenKind::ReDim) && nextIs(p, TokenKind::Preserve)) advance(p);
  advance(p);
  bool shared = skip(p, TokenKind::Shared);
  skip(p, TokenKind::ByRef);  // "dim byref r as T = x": a reference
  if (isConst && !is(p, TokenKind::As)) return readConstants(p);
  if (is(p, TokenKind::As)) return readTypeFirst(p, shared ? "shared" : "");

  // Name first: "dim shared x as integer" keeps no prot; an initialiser after a type is
  // stepped over to the next name ("dim n as integer = 0, maxN as integer = 1").
  bool read = false;
  std::string withBounds;
  for (;;) {
    skip(p, TokenKind::ByRef);  // "dim shared byref a as integer = x, byref b as ..."
    if (!is(p, TokenKind::Identifier)) break;
    std::int32_t line = currentToken(p).line;
    std::string_view name = readDimName(p, withBounds);
    if (name.size() > 1 && name[0] == '.') name.remove_prefix(1);  // "redim .a(2)": the global a
    if (!skip(p, TokenKind::As)) continue;
    skip(p, TokenKind::Const);
    if (!readProcedurePointer(p, name, line)) {
      std::string_view type = readAsType(p, false, true);
      if (type.empty()) continue;
      addToCurrent(p, name, NodeKind::Variable, "", type, "", line);
    }
    read = true;
    if (skip(p, TokenKind::Equals)) skipInitialiser(p);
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
  std::string_view name = currentToken(p).text();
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

// A variable statement read by `reader` (readDim or readVar), with the NodeMark bits of its
// first words set on every node it added: const, common, shared.
bool readMarkedVariables(OutlineParser& p, bool (*reader)(OutlineParser&)) {
  std::uint8_t marks = is(p, TokenKind::Const)    ? NodeMark::Constant
                       : is(p, TokenKind::Common) ? NodeMark::Common
                                                  : 0;
  std::int32_t after = is(p, TokenKind::ReDim) && nextIs(p, TokenKind::Preserve) ? 2 : 1;
  if ((after == 1 ? nextToken(p) : tokenAfterNext(p)).kind == TokenKind::Shared)
    marks |= NodeMark::Shared;
  OutlineNode* block = p.current;
  std::int32_t first = block->sonCount;
  bool read = reader(p);
  for (std::int32_t i = first; i < block->sonCount; i++)
    block->sons[static_cast<std::size_t>(i)]->marks |= marks;
  return read;
}

}  // namespace outline
