// The parser's frame: cursor, the parse entry, the statement dispatch loop with block ends, the
// small block constructs (scope, with, namespace, using, declare) and the reading rules that the
// readers share (type names, array bounds, initialisers).
#include "outline_parser.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "parser_rules.h"

namespace outline {

using namespace parser_rules;

namespace {

// The block words after `end` that close the innermost block, whatever its kind:
// "sub foo ... end function" closes the sub.
bool closesAnyBlock(TokenKind k) {
  switch (k) {
    case TokenKind::Sub:
    case TokenKind::Function:
    case TokenKind::Property:
    case TokenKind::Operator:
    case TokenKind::Constructor:
    case TokenKind::Destructor:
    case TokenKind::Type:
    case TokenKind::Enum:
    case TokenKind::Union:
    case TokenKind::Scope:
    case TokenKind::With:
    case TokenKind::Class:
      return true;
    default:
      return false;
  }
}

bool isProcedureWord(TokenKind k) {
  switch (k) {
    case TokenKind::Sub:
    case TokenKind::Function:
    case TokenKind::Property:
    case TokenKind::Operator:
    case TokenKind::Constructor:
    case TokenKind::Destructor:
      return true;
    default:
      return false;
  }
}

// private/protected/public, then a procedure or operator header in definition mode when one
// follows ("private sub x", "private operator T.let"); the word alone does nothing more.
void readAccessWord(OutlineParser& p) {
  TokenKind word = currentToken(p).kind;
  advance(p);
  if (!isProcedureWord(currentToken(p).kind) || p.body != nullptr) return;
  const char* prot = word == TokenKind::Private     ? "private"
                     : word == TokenKind::Protected ? "protected"
                                                    : "public";
  if (is(p, TokenKind::Operator)) {
    readOperator(p, false, prot);
  } else {
    readProcedure(p, false, prot);
  }
}

// end KEYWORD: a procedure word closes the open procedure body (and whatever was left open
// inside it); another block word closes the innermost block, except that it never ends a
// procedure body (FreeBASIC has no nested procedures: a body ends only at its own end); "end
// namespace" closes all levels of a dotted namespace; "end if", "end select" or a bare "end" close
// nothing (the word after end is then left for the loop).
void readBlockEnd(OutlineParser& p) {
  advance(p);
  const Token& keyword = currentToken(p);
  if (closesAnyBlock(keyword.kind)) {
    const OutlineNode* body = p.body;
    if (isProcedureWord(keyword.kind) && body != nullptr) {
      while (p.body == body && p.current->parent != nullptr)
        closeCurrent(p, keyword.line);
    } else if (p.current != body) {
      closeCurrent(p, keyword.line);
    }
    advance(p);
  } else if (keyword.kind == TokenKind::Namespace) {
    if (p.current->kind == NodeKind::Namespace) {
      // The namespace's type holds its index within "namespace A.B.C": close that many more.
      const long levels = static_cast<long>(
          textrules::leadingInteger(p.current->type(), 0, 0x7FFFFFFF).value_or(0));
      for (long i = 0; i <= levels && closeBlock(p.current, -1) != nullptr; i++)
        closeCurrent(p, keyword.line);
    }
    advance(p);
  }
}

// #endmacro: closes the innermost macro and whatever its body left open; with no macro open,
// the innermost block.
void readMacroEnd(OutlineParser& p) {
  const std::int32_t line = currentToken(p).line;
  if (p.openMacros > 0) {
    const std::int32_t outer = p.openMacros - 1;
    while (p.openMacros > outer)
      closeCurrent(p, line);
  } else {
    closeCurrent(p, line);
  }
  advance(p);
}

// scope, then an end of statement: opens an anonymous block ("scope x" opens nothing).
void readScope(OutlineParser& p) {
  advance(p);
  if (!atEndOfStatement(p)) return;
  p.current = addToCurrent(p, "", NodeKind::Scope, "", "", "", currentToken(p).line);
}

// with EXPRESSION: a block named after the expression's tokens joined. The first token after
// with is taken even when it ends the statement.
void readWith(OutlineParser& p) {
  advance(p);
  std::string name(currentToken(p).text());
  advance(p);
  name += collectToEndOfStatement(p);
  p.current = addToCurrent(p, name, NodeKind::With, "", "", "", currentToken(p).line);
}

// namespace A.B.C: one nested block per part, each with its index as type, so that one
// "end namespace" can close them all.
void readNamespace(OutlineParser& p) {
  advance(p);
  if (!is(p, TokenKind::Identifier)) return;
  std::string names;
  while (!atEnd(p) && !atEndOfStatement(p) && !is(p, TokenKind::Alias)) {
    names += currentToken(p).text();
    advance(p);
  }
  while (!atEnd(p) && !atEndOfStatement(p))  // alias "name"
    advance(p);
  std::int32_t line = currentToken(p).line;
  std::size_t start = 0;
  for (int index = 0;; index++) {
    std::size_t dot = names.find('.', start);
    std::string_view part = std::string_view(names).substr(
        start, dot == std::string::npos ? std::string::npos : dot - start);
    p.current = addToCurrent(p, part, NodeKind::Namespace, "", std::to_string(index), "", line);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
}

// using A.B, C: one leaf per dotted name; anything unexpected ends the statement's reading.
void readUsing(OutlineParser& p) {
  advance(p);
  std::string name;
  std::int32_t line = 0;
  for (;;) {
    while (is(p, TokenKind::Identifier)) {
      name += currentToken(p).text();
      line = currentToken(p).line;
      advance(p);
    }
    if (is(p, TokenKind::Dot)) {
      name += '.';
      advance(p);
    } else if (is(p, TokenKind::Comma)) {
      addToCurrent(p, name, NodeKind::Using, "", "", "", line);
      name.clear();
      advance(p);
    } else if (atEndOfStatement(p)) {
      addToCurrent(p, name, NodeKind::Using, "", "", "", line);
      advance(p);
      return;
    } else {
      return;
    }
  }
}

// Whether the current token begins a statement: between it and a line end, a ":", the then or
// else of a one-line if, or the document's start, only statement prefixes stand. A block word
// anywhere else ("s->scope", "x.type", "#define F(type)", "print using") is a name.
bool atStatementStart(const OutlineParser& p) {
  for (std::int32_t i = p.position - 1; i >= p.position - kStatementHistory; i--) {
    if (i < 0) return true;  // the window always keeps this much of what came before
    const Token& t = p.tokens[i];
    if (endsStatement(t) || t.kind == TokenKind::Then || t.kind == TokenKind::Else) return true;
    if (!isStatementPrefix(t)) return false;
  }
  return false;
}

// One turn of the dispatch loop: the current token selects a reader; every branch consumes at
// least one token.
void dispatch(OutlineParser& p) {
  TokenKind kind = currentToken(p).kind;
  if (kind != TokenKind::Hash && kind != TokenKind::EndMacro && !atStatementStart(p)) {
    advance(p);
    return;
  }
  // Inside a procedure body a header opens nothing ("operator = x" assigns the result):
  // FreeBASIC has no nested procedures.
  if (isProcedureWord(kind) && p.body != nullptr) {
    advance(p);
    return;
  }
  switch (kind) {
    case TokenKind::Private:
    case TokenKind::Protected:
    case TokenKind::Public:
      readAccessWord(p);
      break;
    case TokenKind::Hash:
      readDirective(p);
      break;
    case TokenKind::Const:
    case TokenKind::Common:
    case TokenKind::Static:
    case TokenKind::Dim:
    case TokenKind::ReDim:
      readMarkedVariables(p, readDim);
      break;
    case TokenKind::Var:
      readMarkedVariables(p, readVar);
      break;
    case TokenKind::Sub:
      // "sub" NAME "," is a list, not a header.
      if (nextIs(p, TokenKind::Identifier) && tokenAfterNext(p).kind == TokenKind::Comma) {
        advance(p);
      } else {
        readProcedure(p, false, "");
      }
      break;
    case TokenKind::Function:
    case TokenKind::Property:
    case TokenKind::Constructor:
    case TokenKind::Destructor:
      readProcedure(p, false, "");
      break;
    case TokenKind::Operator:
      readOperator(p, false, "");
      break;
    case TokenKind::End:
      readBlockEnd(p);
      break;
    case TokenKind::Type:
    case TokenKind::Union:
      readTypeHead(p, false);
      break;
    case TokenKind::Class:
      readTypeHead(p, true);
      break;
    case TokenKind::Enum:
      readEnum(p);
      break;
    case TokenKind::Scope:
      readScope(p);
      break;
    case TokenKind::With:
      readWith(p);
      break;
    case TokenKind::Namespace:
      readNamespace(p);
      break;
    case TokenKind::Using:
      // "print using" followed by a format string declares nothing.
      if (nextIs(p, TokenKind::Identifier)) {
        readUsing(p);
      } else {
        advance(p);
      }
      break;
    case TokenKind::Declare:
      readDeclaration(p, "");
      break;
    case TokenKind::EndMacro:
      readMacroEnd(p);
      break;
    default:
      advance(p);
      break;
  }
}

// The kinds dispatch has a case for (keep the two in step: a kind missing here is never read);
// every other token it only steps over.
struct KindSet {
  bool has[256] = {};
};
constexpr KindSet buildStartsRead() {
  KindSet set;
  for (TokenKind k :
       {TokenKind::Private,  TokenKind::Protected,   TokenKind::Public,     TokenKind::Hash,
        TokenKind::Const,    TokenKind::Common,      TokenKind::Static,     TokenKind::Dim,
        TokenKind::ReDim,    TokenKind::Var,         TokenKind::Sub,        TokenKind::Function,
        TokenKind::Property, TokenKind::Constructor, TokenKind::Destructor, TokenKind::Operator,
        TokenKind::End,      TokenKind::Type,        TokenKind::Union,      TokenKind::Class,
        TokenKind::Enum,     TokenKind::Scope,       TokenKind::With,       TokenKind::Namespace,
        TokenKind::Using,    TokenKind::Declare,     TokenKind::EndMacro})
    set.has[static_cast<std::uint8_t>(k)] = true;
  return set;
}
constexpr KindSet kStartsReadSet = buildStartsRead();
constexpr const bool* kStartsRead = kStartsReadSet.has;

}  // namespace

// The room at least doubles, as a std::string's does.
void ParamText::grow(std::size_t more) {
  if (more > room_.max_size() - size_) throw std::length_error("parameter text");
  std::size_t wanted = size_ + more;
  room_.resize(wanted > 2 * room_.size() ? wanted + 64 : 2 * room_.size());
}

void setTokens(OutlineParser& parser, const Token* first, std::int32_t count) {
  parser.tokens = first;
  parser.count = first == nullptr || count < 0 ? 0 : count;
  parser.position = 0;
  parser.source = nullptr;
  parser.refillAt = INT32_MAX;
}

namespace {
// Tokens in a window; a refill keeps the few before the position, so each makes about this many
// new ones. A short text takes a window as large as it can fill.
constexpr std::int32_t kWindowTokens = 4096;
}  // namespace

namespace {

// No tokens installed, none to come.
void clearFeed(OutlineParser& parser) {
  parser.tokens = nullptr;
  parser.count = 0;
  parser.made = 0;
  parser.position = 0;
  parser.refillAt = INT32_MAX;
  parser.source = nullptr;
}

// Feeds the parser from a list that startTokens (or startTokensTaking) has just prepared.
void feedFrom(OutlineParser& parser, TokenList& list) {
  // No text yields more tokens than it has bytes (the line feed appended is one of them).
  std::size_t bytes = list.length - list.start;
  std::int32_t size = kWindowTokens;
  if (bytes + 8 < static_cast<std::size_t>(size)) size = static_cast<std::int32_t>(bytes) + 8;
  if (parser.windowSize < size) {
    parser.window.reset(
        static_cast<Token*>(std::malloc(static_cast<std::size_t>(size) * sizeof(Token))));
    parser.windowSize = parser.window != nullptr ? size : 0;
    if (parser.window == nullptr) return;  // no memory: no token comes
  }
  parser.tokens = parser.window.get();
  parser.source = &list;
  readMoreTokens(parser);
}

}  // namespace

void setText(OutlineParser& parser, TokenList& list, std::string_view text) {
  clearFeed(parser);
  if (startTokens(list, text)) feedFrom(parser, list);
}

bool setTextTaking(OutlineParser& parser, TokenList& list, std::string& bytes) {
  clearFeed(parser);
  if (!startTokensTaking(list, bytes)) return scansNothing(bytes);
  feedFrom(parser, list);
  return parser.tokens != nullptr;
}

bool tokensLostForMemory(const OutlineParser& parser, const TokenList& list,
                         std::string_view text) {
  if (scansNothing(text)) return false;
  return list.length == 0 || parser.tokens == nullptr;
}

void readMoreTokens(OutlineParser& p) {
  Token* window = p.window.get();
  // tokenAfterNext must find its token, or the last tokens must be in.
  while (p.source != nullptr && p.position + 2 >= p.count) {
    if (tokensDone(*p.source)) {
      p.count = p.made;
      p.source = nullptr;
      break;
    }
    // From the tokens a statement's start is looked for in on (see atStatementStart).
    std::int32_t keep = p.position > kStatementHistory ? p.position - kStatementHistory : 0;
    if (keep > 0) {
      std::memmove(window, window + keep, static_cast<std::size_t>(p.made - keep) * sizeof(Token));
      p.position -= keep;
      p.count -= keep;
      p.made -= keep;
    }
    Token* end =
        scanTokens(*p.source, window, window + p.made, window + p.windowSize - kTokensPerScanStep);
    p.made = static_cast<std::int32_t>(end - window);
    p.count = p.made;
    // A continuation mark last may still be taken back by the line end after it.
    if (!tokensDone(*p.source) && p.count > 0 && window[p.count - 1].kind == TokenKind::Underscore)
      p.count--;
  }
  p.refillAt = p.source != nullptr ? p.count - 2 : INT32_MAX;
}

OutlineNode* parse(OutlineParser& parser, std::string_view documentName) {
  std::size_t dot = documentName.rfind('.');
  bool isBas = dot != std::string_view::npos && asciiLowered(documentName.substr(dot + 1)) == "bas";
  std::string name(documentName);
  for (char& c : name)
    if (c == '\\') c = '/';

  OutlineNode* root =
      newNode(name, isBas ? NodeKind::BasRoot : NodeKind::OtherRoot, "", "", "", 0, kTailAllClosed);
  parser.current = root;
  parser.body = nullptr;
  parser.openMacros = 0;
  parser.paramDepth = 0;
  while (parser.position < parser.count) {
    // Most tokens start nothing that dispatch reads: they are stepped over here in one run.
    const Token* t = parser.tokens + parser.position;
    const Token* end =
        parser.tokens + (parser.count < parser.refillAt ? parser.count : parser.refillAt);
    while (t < end && !kStartsRead[static_cast<std::uint8_t>(t->kind)])
      t++;
    std::int32_t at = static_cast<std::int32_t>(t - parser.tokens);
    if (at > parser.position) {
      parser.position = at;
      if (at >= parser.refillAt) readMoreTokens(parser);
      continue;
    }
    dispatch(parser);
  }
  root->tail = parser.current == root ? kTailAllClosed : kTailLeftOpen;
  parser.current = root;
  return root;
}

namespace {

bool isLengthOperator(TokenKind k) {
  switch (k) {
    case TokenKind::Plus:
    case TokenKind::Minus:
    case TokenKind::Star:
    case TokenKind::Slash:
    case TokenKind::Backslash:
    case TokenKind::Mod:
    case TokenKind::Shl:
    case TokenKind::Shr:
      return true;
    default:
      return false;
  }
}

// One operand of a length: a token, with the parenthesised group after it when one follows
// ("sizeof(T)"), or a parenthesised group alone.
void skipOperand(OutlineParser& p) {
  if (!is(p, TokenKind::LeftParen)) {
    if (atEnd(p) || atEndOfStatement(p)) return;
    advance(p);
    if (!is(p, TokenKind::LeftParen)) return;
  }
  int depth = 0;
  while (!atEnd(p) && !is(p, TokenKind::EndOfLine)) {
    if (is(p, TokenKind::LeftParen)) depth++;
    if (is(p, TokenKind::RightParen) && --depth == 0) {
      advance(p);
      return;
    }
    advance(p);
  }
}

// The length of a fixed string after "*": an operand, then more joined by arithmetic
// ("zstring * N+1", "string * (2 * LEN) ", "wstring * sizeof(T)").
void skipLength(OutlineParser& p) {
  skipOperand(p);
  while (isLengthOperator(currentToken(p).kind)) {
    advance(p);
    skipOperand(p);
  }
}

}  // namespace

std::string_view readAsType(OutlineParser& p, bool skipConst, bool stringLength) {
  if (skipConst) skip(p, TokenKind::Const);
  std::string_view type;
  bool built = false;  // type is typeRoom
  TokenKind kind = currentToken(p).kind;
  if (kind == TokenKind::Unsigned) {
    advance(p);
    switch (currentToken(p).kind) {
      case TokenKind::Byte:
        type = "ubyte";
        break;
      case TokenKind::Short:
        type = "ushort";
        break;
      case TokenKind::Integer:
        type = "uinteger";
        break;
      case TokenKind::LongInt:
        type = "ulongint";
        break;
      default:
        break;
    }
    kind = currentToken(p).kind;
  }
  if (type.empty()) {
    skip(p, TokenKind::Const);
    kind = currentToken(p).kind;
    if (isBuiltInType(kind) || kind == TokenKind::Object) {
      // A word of the table: its text in lower case is the table's spelling.
      type = wordSpelling(kind);
    } else if (kind == TokenKind::Identifier && !nextIs(p, TokenKind::Dot)) {
      type = currentToken(p).text();
    } else if (kind == TokenKind::Identifier) {
      // ns.Klass is one type name.
      p.typeRoom.clear();
      while (nextIs(p, TokenKind::Dot)) {
        p.typeRoom += currentToken(p).text();
        p.typeRoom += '.';
        advance(p);
        advance(p);
      }
      p.typeRoom += currentToken(p).text();
      type = p.typeRoom;
      built = true;
    }
    if (type.empty()) return type;
  }
  advance(p);
  // After string, zstring or wstring: "*" and the length that follows it.
  if (stringLength && is(p, TokenKind::Star) &&
      (kind == TokenKind::String || kind == TokenKind::ZString || kind == TokenKind::WString)) {
    advance(p);
    skipLength(p);
  }
  // "integer const ptr": a const before a ptr belongs to the pointer.
  auto pointerFollows = [&p] {
    return isPtrWord(currentToken(p).kind) ||
           (is(p, TokenKind::Const) && isPtrWord(nextToken(p).kind));
  };
  if (!pointerFollows()) return type;
  if (!built) p.typeRoom = type;
  while (pointerFollows()) {
    skip(p, TokenKind::Const);
    p.typeRoom += '*';
    advance(p);
  }
  return p.typeRoom;
}

std::string readBounds(OutlineParser& p) {
  if (!is(p, TokenKind::LeftParen)) return "";
  advance(p);
  if (skip(p, TokenKind::RightParen)) return "()";
  std::string text = "(";
  int depth = 1;
  while (!atEnd(p)) {
    const Token& t = currentToken(p);
    if (t.kind == TokenKind::RightParen) {
      depth--;
      advance(p);
      text += ')';
      if (depth == 0) break;
    } else if (t.kind == TokenKind::LeftParen) {
      depth++;
      advance(p);
      text += '(';
    } else if (t.kind == TokenKind::To) {
      text += " to ";
      advance(p);
    } else if (endsStatement(t)) {
      advance(p);
      return "";
    } else {
      text += t.text();
      advance(p);
    }
  }
  return text;
}

void skipInitialiser(OutlineParser& p) {
  int parens = 0;
  int braces = 0;
  while (!atEnd(p) && !atEndOfStatement(p)) {
    switch (currentToken(p).kind) {
      case TokenKind::Comma:
        if (parens == 0 && braces == 0) return;
        break;
      case TokenKind::LeftParen:
        parens++;
        break;
      case TokenKind::RightParen:
        parens--;
        break;
      case TokenKind::LeftBrace:
        braces++;
        break;
      case TokenKind::RightBrace:
        braces--;
        break;
      default:
        break;
    }
    advance(p);
  }
}

}  // namespace outline
