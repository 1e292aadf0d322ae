// Procedure and operator headers: sub, function, property, constructor, destructor, operator
// and procedure-pointer types. A header read in definition mode opens a block; in declaration
// mode its node is closed at once. Parameter lists become text and, for definitions, nodes.
#include "parser_rules.h"

namespace outline {

using namespace parser_rules;

namespace {

// Nested parameter lists (a function pointer among the parameters of a function pointer ...)
// are read by recursion; deeper than this, a list is no longer descended into.
constexpr std::int32_t kDeepestParamList = 64;

NodeKind procedureKind(TokenKind keyword) {
  switch (keyword) {
    case TokenKind::Function:
      return NodeKind::Function;
    case TokenKind::Sub:
      return NodeKind::Sub;
    case TokenKind::Property:
      return NodeKind::Property;
    case TokenKind::Constructor:
      return NodeKind::Constructor;
    default:
      return NodeKind::Destructor;
  }
}

// as TYPE [ptr...]: advances over `as` when present and reads an operator's return type with
// its "*" suffixes. Empty when no `as` follows or no type name comes. No `const` is skipped
// before the type name: the type-name rule skips one itself, and "as const unsigned integer"
// is then no type.
std::string_view readReturnType(OutlineParser& p) {
  if (!skip(p, TokenKind::As)) return "";
  return readAsType(p, false, false);
}

// The parameter text of a header, "" when no "(" stands at the cursor, in the parser's
// headerParams (no header is read while another one's parameters are).
ParamText& headerParams(OutlineParser& p, bool declarationMode) {
  p.headerParams.clear();
  if (is(p, TokenKind::LeftParen)) readParams(p, declarationMode, p.headerParams);
  return p.headerParams;
}

// Closes a just-declared operator with the line of the token after its header.
void closeDeclaredOperator(OutlineParser& p, bool declarationMode) {
  if (declarationMode) closeCurrent(p, currentToken(p).line);
}

// Adds the operator node and makes it current; a definition's node is the open body.
OutlineNode* openOperator(OutlineParser& p, const std::string& name, std::int32_t line,
                          std::string_view prot, bool declarationMode) {
  p.current = addToCurrent(p, name, NodeKind::Operator, prot, "", "", line);
  if (!declarationMode) p.body = p.current;
  return p.current;
}

// The symbols that take a compound assignment ("+=") and that stand alone as binary operators.
bool isArithmeticSymbol(TokenKind k) {
  switch (k) {
    case TokenKind::Plus:
    case TokenKind::Minus:
    case TokenKind::Star:
    case TokenKind::Ampersand:
    case TokenKind::Slash:
    case TokenKind::Backslash:
    case TokenKind::Mod:
    case TokenKind::Shl:
    case TokenKind::Shr:
    case TokenKind::And:
    case TokenKind::Or:
    case TokenKind::Xor:
    case TokenKind::Imp:
    case TokenKind::Eqv:
    case TokenKind::Caret:
      return true;
    default:
      return false;
  }
}

bool isIntrinsicFunctionName(std::string_view text) {
  static constexpr std::string_view kNames[] = {"abs",  "sgn", "fix", "frac", "int",
                                                "exp",  "log", "sin", "asin", "cos",
                                                "acos", "tan", "atn", "len",  "sqr"};
  std::string lower = asciiLowered(text);
  for (std::string_view n : kNames)
    if (lower == n) return true;
  return false;
}

// Form A: operators without a result ("let", "+=", and "for" and "step" of an iterator).
bool isAssignmentForm(const OutlineParser& p) {
  const Token& t = currentToken(p);
  if (t.kind == TokenKind::Let || t.kind == TokenKind::For || t.kind == TokenKind::Step)
    return nextIs(p, TokenKind::LeftParen);
  return isArithmeticSymbol(t.kind) && nextIs(p, TokenKind::Equals) &&
         tokenAfterNext(p).kind == TokenKind::LeftParen;
}

// Form B: operators with a result. Returns the number of tokens that make the operator's name
// (1, or 2 for "->", "<>", "<=", ">="), 0 when the tokens are no such operator.
int resultFormLength(const OutlineParser& p) {
  const Token& t = currentToken(p);
  TokenKind next = nextToken(p).kind;
  if (t.kind == TokenKind::Minus && next == TokenKind::Greater)
    return tokenAfterNext(p).kind == TokenKind::LeftParen ? 2 : 0;
  if (t.kind == TokenKind::Not || t.kind == TokenKind::Next)
    return next == TokenKind::LeftParen ? 1 : 0;
  if (t.kind == TokenKind::Identifier)
    return isIntrinsicFunctionName(t.text()) && next == TokenKind::LeftParen ? 1 : 0;
  if (isArithmeticSymbol(t.kind) || t.kind == TokenKind::Equals)
    return next == TokenKind::LeftParen ? 1 : 0;
  if (t.kind == TokenKind::Less) {
    if (next == TokenKind::Greater || next == TokenKind::Equals) return 2;
    return next == TokenKind::LeftParen ? 1 : 0;
  }
  if (t.kind == TokenKind::Greater) {
    if (next == TokenKind::Equals) return 2;
    return next == TokenKind::LeftParen ? 1 : 0;
  }
  return 0;
}

// After the operator's parameters: [byref|byval] [as TYPE]; with a type, sets it before the
// parameter text, closes a declaration and skips export. Without, the node stays open.
void finishOperatorWithResult(OutlineParser& p, OutlineNode* node, const ParamText& params,
                              bool declarationMode) {
  skipPassingMode(p);
  if (!is(p, TokenKind::As)) return;
  setNodeType(node, readReturnType(p), params);
  closeDeclaredOperator(p, declarationMode);
  skip(p, TokenKind::Export);
}

// operator cast / operator @: "() as TYPE".
bool readCastOperator(OutlineParser& p, std::string& name, bool declarationMode,
                      std::string_view prot) {
  name += currentToken(p).text();
  std::int32_t line = currentToken(p).line;
  advance(p);
  if (is(p, TokenKind::LeftParen) && nextIs(p, TokenKind::RightParen)) {
    advance(p);
    advance(p);
  }
  skipPassingMode(p);
  if (!is(p, TokenKind::As)) return false;
  std::string type(readReturnType(p));
  OutlineNode* node = openOperator(p, name, line, prot, declarationMode);
  setNodeType(node, type += "()");
  closeDeclaredOperator(p, declarationMode);
  return true;
}

// operator [] (...) as TYPE
bool readIndexOperator(OutlineParser& p, std::string& name, bool declarationMode,
                       std::string_view prot) {
  std::int32_t line = currentToken(p).line;
  advance(p);
  advance(p);
  name += "[]";
  if (!is(p, TokenKind::LeftParen)) return false;
  OutlineNode* node = openOperator(p, name, line, prot, declarationMode);
  ParamText& params = headerParams(p, declarationMode);
  skipPassingMode(p);
  if (is(p, TokenKind::As)) {
    setNodeType(node, readReturnType(p), params);
    closeDeclaredOperator(p, declarationMode);
  }
  return true;
}

// operator new / new[] / delete / delete[]: only new has a result type.
bool readAllocationOperator(OutlineParser& p, std::string& name, bool declarationMode,
                            std::string_view prot) {
  std::int32_t line = currentToken(p).line;
  name += currentToken(p).text();
  advance(p);
  if (is(p, TokenKind::LeftBracket) && nextIs(p, TokenKind::RightBracket)) {
    advance(p);
    advance(p);
    name += "[]";
  }
  if (!is(p, TokenKind::LeftParen)) return false;
  OutlineNode* node = openOperator(p, name, line, prot, declarationMode);
  ParamText& params = headerParams(p, declarationMode);
  if (asciiLowered(name).rfind("new", 0) != 0) {
    setNodeType(node, params);
    closeDeclaredOperator(p, declarationMode);
  } else if (is(p, TokenKind::As)) {
    setNodeType(node, readReturnType(p), params);
    closeDeclaredOperator(p, declarationMode);
    skip(p, TokenKind::Export);
  }
  return true;
}

// The symbol operators: form A (no result) and form B (with a result).
bool readSymbolOperator(OutlineParser& p, std::string& name, bool declarationMode,
                        std::string_view prot) {
  std::int32_t line = currentToken(p).line;
  if (isAssignmentForm(p)) {
    name += currentToken(p).text();
    advance(p);
    if (skip(p, TokenKind::Equals)) name += '=';
    if (!is(p, TokenKind::LeftParen)) return false;
    OutlineNode* node = openOperator(p, name, line, prot, declarationMode);
    setNodeType(node, headerParams(p, declarationMode));
    closeDeclaredOperator(p, declarationMode);
    skip(p, TokenKind::Export);
    return true;
  }
  int length = resultFormLength(p);
  if (length == 0) return false;
  for (int i = 0; i < length; i++) {
    name += currentToken(p).text();
    advance(p);
  }
  if (!is(p, TokenKind::LeftParen)) return false;
  OutlineNode* node = openOperator(p, name, line, prot, declarationMode);
  ParamText& params = headerParams(p, declarationMode);
  finishOperatorWithResult(p, node, params, declarationMode);
  return true;
}

// A procedure-pointer parameter after "name as": function|sub [convention] [overload]
// [alias "x"] [(params)] [as TYPE]. Appends its signature to `text` and adds its node. Returns
// false when the whole parameter list must be given up.
bool readPointerParameter(OutlineParser& p, ParamText& text, std::string_view name,
                          std::int32_t line) {
  bool isFunction = is(p, TokenKind::Function);
  text += currentToken(p).text();
  advance(p);
  TokenKind k = currentToken(p).kind;
  if (isCallingConvention(k) || k == TokenKind::Identifier) advance(p);
  skip(p, TokenKind::Overload);
  if (skip(p, TokenKind::Alias) && !skip(p, TokenKind::StringLiteral)) return false;
  ParamText pointerParams;
  if (is(p, TokenKind::LeftParen)) {
    readParams(p, false, pointerParams);
    text += pointerParams;
  }
  if (isFunction) {
    if (!is(p, TokenKind::As)) return false;
    text += ' ';
    text += currentToken(p).text();
    advance(p);
    if (is(p, TokenKind::Const)) {
      text += ' ';
      text += currentToken(p).text();
      advance(p);
    }
    std::string_view type = readAsType(p, false, false);
    if (!type.empty()) {
      text += ' ';
      text += type;
      std::string signature(type);
      signature += pointerParams;
      addToCurrent(p, name, NodeKind::Function, "", signature, "", line);
    }
  } else if (!is(p, TokenKind::As)) {
    addToCurrent(p, name, NodeKind::Sub, "", pointerParams, "", line);
  }
  if (!skip(p, TokenKind::Static)) skip(p, TokenKind::Export);
  if (skip(p, TokenKind::Comma)) text += ',';
  return true;
}

// Skips a parameter's default value: up to a "," or ")" outside parentheses, or the line's end.
void skipDefaultValue(OutlineParser& p) {
  int depth = 0;
  while (!atEnd(p)) {
    TokenKind k = currentToken(p).kind;
    if (k == TokenKind::EndOfLine) return;
    if (depth == 0 && (k == TokenKind::RightParen || k == TokenKind::Comma)) return;
    if (k == TokenKind::LeftParen) depth++;
    if (k == TokenKind::RightParen) depth--;
    advance(p);
  }
}

// Whether `node` is `block` or lies inside it.
bool isWithin(const OutlineNode* node, const OutlineNode* block) {
  for (; node != nullptr; node = node->parent)
    if (node == block) return true;
  return false;
}

// After a declaration's header: a declaration never opens a body. The rest of its statement is
// stepped over, whatever the header left open inside `block` is closed, and the node made
// (the son of `block` at `sonsBefore`) ends on the header's last line.
void endDeclaration(OutlineParser& p, OutlineNode* block, std::int32_t sonsBefore) {
  while (!atEnd(p) && !atEndOfStatement(p))
    advance(p);
  std::int32_t last = atEnd(p) ? previousToken(p).line : currentToken(p).line;
  while (p.current != block && isWithin(p.current, block))
    closeCurrent(p, last);
  if (block->sonCount > sonsBefore) {
    OutlineNode* node = block->sons[sonsBefore];
    if (node->tail < last) node->tail = last;
  }
}

// Procedure words may be qualified by any number of owners: "UDT1.UDT3.returnI3".
void appendQualifiers(OutlineParser& p, std::string& name) {
  while (is(p, TokenKind::Dot) && nextIs(p, TokenKind::Identifier)) {
    name += '.';
    name += nextToken(p).text();
    advance(p);
    advance(p);
  }
}

// The words a declaration may carry before its keyword: "declare static const function",
// "declare virtual sub", "declare abstract operator".
bool isDeclarationPrefix(const Token& t) {
  switch (t.kind) {
    case TokenKind::Static:
    case TokenKind::Const:
    case TokenKind::Abstract:
    case TokenKind::Virtural:
      return true;
    default:
      return isVirtualWord(t);
  }
}

// sub|function|property|constructor|destructor NAME[.NAME...] [naked] [convention] [overload]
// [lib "x"] [alias "x"] [(params)] [byref|byval] [as TYPE] [static|export]
bool readProcedureHeader(OutlineParser& p, bool declarationMode, std::string_view prot) {
  TokenKind keyword = currentToken(p).kind;
  NodeKind kind = procedureKind(keyword);
  bool isStructor = keyword == TokenKind::Constructor || keyword == TokenKind::Destructor;
  if (!declarationMode || !isStructor) {
    advance(p);
    if (declarationMode && isCallingConvention(currentToken(p).kind)) advance(p);
  }

  // In a declaration the constructor or destructor keyword may stand as the name, after any
  // procedure keyword ("declare sub destructor" names a sub "destructor").
  const Token& nameToken = currentToken(p);
  bool nameIsKeyword = declarationMode && (nameToken.kind == TokenKind::Constructor ||
                                           nameToken.kind == TokenKind::Destructor);
  if (nameToken.kind != TokenKind::Identifier && !nameIsKeyword) return false;
  std::string_view name = nameToken.text();
  std::string dotted;
  std::int32_t line = nameToken.line;
  advance(p);
  if (is(p, TokenKind::Dot) && nextIs(p, TokenKind::Identifier)) {
    dotted = name;
    appendQualifiers(p, dotted);
    name = dotted;
  }

  // naked and a calling convention may stand after any header's name ("declare constructor
  // naked cdecl ()"); a sub or a function may have an unknown word there instead.
  skip(p, TokenKind::Naked);
  TokenKind convention = currentToken(p).kind;
  if (isCallingConvention(convention) || (convention == TokenKind::Identifier &&
                                          (kind == NodeKind::Function || kind == NodeKind::Sub)))
    advance(p);
  skip(p, TokenKind::Overload);
  if (declarationMode && skip(p, TokenKind::Lib) && !skip(p, TokenKind::StringLiteral))
    return false;
  if (skip(p, TokenKind::Alias) && !skip(p, TokenKind::StringLiteral)) return false;

  OutlineNode* node = addToCurrent(p, name, kind, prot, "", "", line);
  p.current = node;
  if (!declarationMode) p.body = node;
  ParamText& params = headerParams(p, declarationMode);
  skipPassingMode(p);

  const bool typed = skip(p, TokenKind::As);
  if (typed) {
    std::string_view type = readAsType(p, true, false);
    if (!type.empty()) {
      setNodeType(node, type, params);
      if (declarationMode) closeCurrent(p, -1);
      skip(p, TokenKind::Static);
      return true;
    }
  }
  if (!skip(p, TokenKind::Static)) skip(p, TokenKind::Export);
  // A declaration keeps its parameters whatever words follow them ("... override").
  if (atEndOfStatement(p) || (declarationMode && !typed)) {
    setNodeType(node, params);
    if (declarationMode) closeCurrent(p, -1);
  }
  return true;
}

// operator [Owner.[Inner.]] OPERATOR ...: cast/@, [], new/delete, and the symbol forms.
bool readOperatorHeader(OutlineParser& p, bool declarationMode, std::string_view prot) {
  advance(p);
  std::string name;
  while (!declarationMode && is(p, TokenKind::Identifier) && nextIs(p, TokenKind::Dot)) {
    name += currentToken(p).text();
    name += '.';
    advance(p);
    advance(p);
  }
  switch (currentToken(p).kind) {
    case TokenKind::Cast:
    case TokenKind::At:
      return readCastOperator(p, name, declarationMode, prot);
    case TokenKind::New:
    case TokenKind::Delete:
      return readAllocationOperator(p, name, declarationMode, prot);
    case TokenKind::LeftBracket:
      if (nextIs(p, TokenKind::RightBracket))
        return readIndexOperator(p, name, declarationMode, prot);
      return false;
    default:
      return readSymbolOperator(p, name, declarationMode, prot);
  }
}

}  // namespace

namespace {

// Reads a header with `reader`; its node takes the line the statement starts on (a header
// continued from a line of prefixes), and a declaration is ended as endDeclaration says.
bool readHeader(OutlineParser& p, bool declarationMode, std::string_view prot,
                bool (*reader)(OutlineParser&, bool, std::string_view)) {
  OutlineNode* block = p.current;
  std::int32_t sonsBefore = block->sonCount;
  std::int32_t first = statementLine(p);
  bool read = reader(p, declarationMode, prot);
  if (declarationMode) endDeclaration(p, block, sonsBefore);
  if (block->sonCount > sonsBefore && block->sons[sonsBefore]->line > first)
    block->sons[sonsBefore]->line = first;
  return read;
}

}  // namespace

bool readProcedure(OutlineParser& p, bool declarationMode, std::string_view prot) {
  // "function = 0" assigns the result; it is no header.
  if (nextIs(p, TokenKind::Equals)) {
    advance(p);
    return false;
  }
  return readHeader(p, declarationMode, prot, readProcedureHeader);
}

bool readOperator(OutlineParser& p, bool declarationMode, std::string_view prot) {
  return readHeader(p, declarationMode, prot, readOperatorHeader);
}

void readDeclaration(OutlineParser& p, std::string_view prot) {
  advance(p);
  while (isDeclarationPrefix(currentToken(p)))
    advance(p);
  switch (currentToken(p).kind) {
    case TokenKind::Function:
    case TokenKind::Sub:
    case TokenKind::Constructor:
    case TokenKind::Destructor:
    case TokenKind::Property:
      readProcedure(p, true, prot);
      break;
    case TokenKind::Operator:
      readOperator(p, true, prot);
      break;
    default:
      break;
  }
}

// (name [bounds] as [const] TYPE [ptr...] [= default], ...): "(w As integer,h As single*)".
void readParams(OutlineParser& p, bool declarationMode, ParamText& text) {
  advance(p);
  if (skip(p, TokenKind::RightParen)) {
    text += "()";
    return;
  }
  if (p.paramDepth >= kDeepestParamList) return;
  p.paramDepth++;
  const std::size_t start = text.size();
  text += '(';
  std::string withBounds;
  bool givenUp = false;
  while (!is(p, TokenKind::RightParen) && !atEnd(p)) {
    skipPassingMode(p);
    // Whatever stands here is the parameter's name.
    std::int32_t line = currentToken(p).line;
    std::string_view name = readDeclaredName(p, withBounds);
    text += name;
    text += ' ';
    if (!is(p, TokenKind::As)) continue;
    text += currentToken(p).text();
    text += ' ';
    advance(p);
    if (is(p, TokenKind::Function) || is(p, TokenKind::Sub)) {
      if (!readPointerParameter(p, text, name, line)) {
        givenUp = true;
        break;
      }
      continue;
    }
    if (is(p, TokenKind::Const)) {
      text += currentToken(p).text();
      text += ' ';
      advance(p);
    }
    std::string_view type = readAsType(p, false, false);
    if (type.empty()) break;
    text += type;
    if (skip(p, TokenKind::Equals)) skipDefaultValue(p);
    if (is(p, TokenKind::Comma) || is(p, TokenKind::RightParen)) {
      // The text ends with the type, a word or words joined by dots and stars: no blank to cut.
      if (!declarationMode) addToCurrent(p, name, NodeKind::Parameter, "", type, "", line);
      if (skip(p, TokenKind::Comma)) text += ',';
    } else {
      text += ' ';
    }
  }
  p.paramDepth--;
  if (givenUp) {
    text.resize(start);
  } else if (skip(p, TokenKind::RightParen)) {
    if (text.back() == ' ') text.pop_back();
    text += ')';
  }
}

// As function|sub [convention] [overload] [alias "x"] [(params)] [byref] [as TYPE]
// [static|export], then an end of statement, an initialiser or the next name; or, when
// `namesFollow` (the type of "dim as TYPE a, b"), anything.
bool readPointerSignature(OutlineParser& p, NodeKind& kind, std::string& type, bool namesFollow) {
  if (is(p, TokenKind::Function)) {
    kind = NodeKind::Function;
  } else if (is(p, TokenKind::Sub)) {
    kind = NodeKind::Sub;
  } else {
    return false;
  }
  advance(p);
  TokenKind k = currentToken(p).kind;
  if (isCallingConvention(k) || k == TokenKind::Identifier) advance(p);
  skip(p, TokenKind::Overload);
  if (skip(p, TokenKind::Alias) && !skip(p, TokenKind::StringLiteral)) return false;
  ParamText& params = headerParams(p, true);
  skipPassingMode(p);  // "function () byref as integer"
  if (skip(p, TokenKind::As)) {
    std::string_view result = readAsType(p, true, false);
    if (result.empty()) return false;
    type = result;
    type += params;
    return true;
  }
  if (!skip(p, TokenKind::Static)) skip(p, TokenKind::Export);
  if (!namesFollow && !atEndOfStatement(p) && !is(p, TokenKind::Equals) && !is(p, TokenKind::Comma))
    return false;
  type = params;
  return true;
}

bool readProcedurePointer(OutlineParser& p, std::string_view name, std::int32_t line) {
  NodeKind kind = NodeKind::None;
  std::string type;
  if (!readPointerSignature(p, kind, type, false)) return false;
  addToCurrent(p, name, kind, "", type, "", line);
  return true;
}

}  // namespace outline
