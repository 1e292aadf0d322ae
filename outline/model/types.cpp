// User-defined types: the head of a type, union or class statement (block or alias form), its
// body with access sections, fields, member declarations and nested anonymous blocks, and
// enumerations with their members.
#include <vector>

#include "parser_rules.h"

namespace outline {

using namespace parser_rules;

namespace {

// One body being read; nested anonymous blocks stack up here instead of on the call stack.
struct BodyFrame {
  TokenKind closingKeyword;  // union for a union block, type otherwise (a class too)
  const char* section;       // the current access section: "", "public", ...
};

enum class BodyStep { Continue, Return };

// [field = N]: the alignment of a type, up to the end of its statement ("field = 1", "field =>
// 1"). Returns false when field stands without "=".
bool skipFieldAlignment(OutlineParser& p) {
  if (!is(p, TokenKind::Field)) return true;
  if (!nextIs(p, TokenKind::Equals)) return false;
  while (!atEnd(p) && !atEndOfStatement(p))
    advance(p);
  return true;
}

// [NAME] [(bounds)] [: WIDTH]: the bit width must be a number. Returns false when it is not.
bool skipBitWidth(OutlineParser& p) {
  if (!skip(p, TokenKind::Colon)) return true;
  return skip(p, TokenKind::Number);
}

// As TYPE name1, name2(bounds), name3 : 4 = init: fields of one type.
BodyStep readFieldList(OutlineParser& p, const BodyFrame& frame) {
  advance(p);
  std::string_view type = readAsType(p, false, true);
  if (type.empty()) {
    advance(p);
    return BodyStep::Continue;
  }
  std::string withBounds;
  while (!atEnd(p) && !atEndOfStatement(p)) {
    std::int32_t line = currentToken(p).line;
    std::string_view name = readDeclaredName(p, withBounds);
    if (!skipBitWidth(p)) return BodyStep::Return;
    if (skip(p, TokenKind::Equals)) skipInitialiser(p);
    if (is(p, TokenKind::Comma)) {
      addToCurrent(p, name, NodeKind::Variable, frame.section, type, "", line);
      advance(p);
    } else if (atEndOfStatement(p)) {
      addToCurrent(p, name, NodeKind::Variable, frame.section, type, "", line);
      advance(p);
      return BodyStep::Continue;
    } else {
      return BodyStep::Return;
    }
  }
  return BodyStep::Continue;
}

// NAME [(bounds)] [: WIDTH] As TYPE [= value]: a single field, or a procedure-pointer member.
BodyStep readSingleField(OutlineParser& p, const BodyFrame& frame) {
  std::string withBounds;
  std::int32_t line = currentToken(p).line;
  std::string_view name = readDeclaredName(p, withBounds);
  if (!skipBitWidth(p)) return BodyStep::Return;
  if (!skip(p, TokenKind::As)) return BodyStep::Return;
  if (readProcedurePointer(p, name, line)) {
    if (skip(p, TokenKind::Equals)) skipInitialiser(p);
    return BodyStep::Continue;
  }
  std::string_view type = readAsType(p, true, true);
  if (type.empty()) return BodyStep::Continue;
  // The initialiser may be any expression ("= any", "= (1, 2)", "=> 5").
  if (skip(p, TokenKind::Equals)) skipInitialiser(p);
  addToCurrent(p, name, NodeKind::Variable, frame.section, type, "", line);
  return BodyStep::Continue;
}

// enum inside a body, closed by its own "end enum" here.
BodyStep readNestedEnum(OutlineParser& p) {
  readEnum(p);
  if (!is(p, TokenKind::End) && !nextIs(p, TokenKind::Enum)) return BodyStep::Return;
  advance(p);
  advance(p);
  closeCurrent(p, currentToken(p).line);
  return BodyStep::Continue;
}

// type|union [NAME] [field = N] then an end of statement: a nested block, anonymous or named.
// Pushes its frame.
BodyStep openNestedBlock(OutlineParser& p, std::vector<BodyFrame>& frames) {
  bool isUnion = is(p, TokenKind::Union);
  std::int32_t line = currentToken(p).line;
  advance(p);
  std::string_view name;
  if (is(p, TokenKind::Identifier)) {
    name = currentToken(p).text();
    line = currentToken(p).line;
    advance(p);
  }
  if (!skipFieldAlignment(p) || !atEndOfStatement(p)) return BodyStep::Return;
  advance(p);
  p.current = addToCurrent(p, name, isUnion ? NodeKind::Union : NodeKind::Type, "", "", "", line);
  frames.push_back({isUnion ? TokenKind::Union : TokenKind::Type, ""});
  return BodyStep::Continue;
}

// One statement of the body on top of `frames`.
BodyStep readBodyStatement(OutlineParser& p, std::vector<BodyFrame>& frames) {
  BodyFrame& frame = frames.back();
  if (atEnd(p)) return BodyStep::Return;
  // end type / end union closes the block; any other "end", or the closing word coming next,
  // hands the rest to the dispatch loop with the block still open.
  if (is(p, TokenKind::End) || nextIs(p, frame.closingKeyword)) {
    if (is(p, TokenKind::End) && nextIs(p, frame.closingKeyword)) {
      advance(p);
      advance(p);
      closeCurrent(p, currentToken(p).line);
    }
    return BodyStep::Return;
  }
  switch (currentToken(p).kind) {
    case TokenKind::Public:
    case TokenKind::Private:
    case TokenKind::Protected: {
      TokenKind word = currentToken(p).kind;
      advance(p);
      if (skip(p, TokenKind::Colon))
        frame.section = word == TokenKind::Public    ? "public"
                        : word == TokenKind::Private ? "private"
                                                     : "protected";
      return BodyStep::Continue;
    }
    case TokenKind::Dim:
      readDim(p);
      return BodyStep::Continue;
    case TokenKind::As:
      return readFieldList(p, frame);
    case TokenKind::Static:
    case TokenKind::Const:
      advance(p);
      return BodyStep::Continue;
    case TokenKind::Declare:
      readDeclaration(p, frame.section);
      return BodyStep::Continue;
    case TokenKind::EndOfLine:
    case TokenKind::Colon:
      advance(p);
      return BodyStep::Continue;
    case TokenKind::Enum:
      return readNestedEnum(p);
    case TokenKind::Type:
    case TokenKind::Union:
      if (!nextIs(p, TokenKind::As)) return openNestedBlock(p, frames);
      return readSingleField(p, frame);
    case TokenKind::Hash:
      readDirective(p);
      return BodyStep::Continue;
    default:
      return readSingleField(p, frame);
  }
}

}  // namespace

// type|union|class NAME [as TYPE | extends BASE] [field = N]
bool readTypeHead(OutlineParser& p, bool classMode) {
  // x.type = 1: a member named "type" in an expression.
  if (previousToken(p).kind == TokenKind::Dot) {
    advance(p);
    return false;
  }
  TokenKind keyword = currentToken(p).kind;
  NodeKind kind;
  if (keyword == TokenKind::Type) {
    kind = NodeKind::Type;
  } else if (keyword == TokenKind::Union) {
    kind = NodeKind::Union;
  } else if (keyword == TokenKind::Class && classMode) {
    kind = NodeKind::Class;
  } else {
    advance(p);  // not reached from the dispatch loop; keeps every caller moving
    return false;
  }
  advance(p);
  std::string_view name = currentToken(p).text();
  std::int32_t line = currentToken(p).line;
  advance(p);
  // type T alias "name": the name a library gives it.
  if (is(p, TokenKind::Alias) && nextIs(p, TokenKind::StringLiteral)) {
    advance(p);
    advance(p);
  }

  if (skip(p, TokenKind::As)) {
    if (readProcedurePointer(p, name, line)) return true;
    std::string_view type = readAsType(p, true, false);
    if (!atEndOfStatement(p)) return false;
    addToCurrent(p, name, NodeKind::TypeAlias, "", type, "", line);
    return true;
  }

  // The base may be any type name: "extends Object", "extends ZString", "extends ns.Base".
  std::string base;
  if (skip(p, TokenKind::Extends) && (is(p, TokenKind::Identifier) || is(p, TokenKind::Object) ||
                                      isBuiltInType(currentToken(p).kind))) {
    while (!atEnd(p) && !atEndOfStatement(p) && !is(p, TokenKind::Field)) {
      base += currentToken(p).text();
      advance(p);
    }
  }
  if (!skipFieldAlignment(p)) return false;
  // "type T : a as integer : end type" is a block on one line.
  if (!atEndOfStatement(p)) return false;
  p.current = addToCurrent(p, name, kind, "", "", base, line);
  advance(p);
  readTypeBody(p, kind);
  return true;
}

void readTypeBody(OutlineParser& p, NodeKind blockKind) {
  std::vector<BodyFrame> frames;
  frames.push_back({blockKind == NodeKind::Union ? TokenKind::Union : TokenKind::Type, ""});
  // A nested block's body runs on top of its parent's; when it returns, however it ended, the
  // parent body goes on with its next statement.
  while (!frames.empty()) {
    if (readBodyStatement(p, frames) == BodyStep::Return) frames.pop_back();
  }
}

// enum [NAME] [explicit] then an end of statement: a block of members ("enum E : a : b : end
// enum" on one line too).
bool readEnum(OutlineParser& p) {
  advance(p);
  std::string_view name;
  // The name may be a word of the table ("enum Option", "enum explicit").
  const Token& after = nextToken(p);
  if (is(p, TokenKind::Identifier) ||
      (!atEndOfStatement(p) && (endsStatement(after) || after.kind == TokenKind::Explicit))) {
    name = currentToken(p).text();
    advance(p);
  }
  skip(p, TokenKind::Explicit);
  if (!atEndOfStatement(p)) return false;
  p.current = addToCurrent(p, name, NodeKind::Enum, "", "", "", currentToken(p).line);
  advance(p);
  readEnumMembers(p);
  return true;
}

// NAME [= value] separated by "," or ends of statement, up to "end" or a non-identifier.
void readEnumMembers(OutlineParser& p) {
  for (;;) {
    if (is(p, TokenKind::End) || nextIs(p, TokenKind::Enum) || !is(p, TokenKind::Identifier))
      return;
    std::string_view name = currentToken(p).text();
    std::int32_t line = currentToken(p).line;
    advance(p);
    skip(p, TokenKind::Equals);
    while (!atEnd(p) && !atEndOfStatement(p) && !is(p, TokenKind::Comma))
      advance(p);
    if (atEnd(p)) return;
    addToCurrent(p, name, NodeKind::EnumMember, "", "", "", line);
    advance(p);
  }
}

}  // namespace outline
