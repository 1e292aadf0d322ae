// Preprocessor lines: #include leaves tagged with the conditional branch, #define value and
// parameter definitions, #macro blocks with their parameters, and the conditional lines that
// keep the condition text (one text, not a stack: an inner #endif empties it for the outer too).
#include "parser_rules.h"

namespace outline {

using namespace parser_rules;

namespace {

void readInclude(OutlineParser& p) {
  advance(p);
  skip(p, TokenKind::Once);
  if (!is(p, TokenKind::StringLiteral)) return;
  std::string name(currentToken(p).text());
  for (char& c : name)
    if (c == '\\') c = '/';
  std::int32_t line = currentToken(p).line;
  advance(p);
  addToCurrent(p, name, NodeKind::Include, "", p.condition, "", line);
}

// #define NAME value: typed by the value's first token. "(": the parameter list as written,
// tokens joined, so "#define X (1 + 2)" reads like a definition with parameters.
void readDefine(OutlineParser& p) {
  advance(p);
  if (!is(p, TokenKind::Identifier)) return;
  std::string_view name = currentToken(p).text();
  std::int32_t line = currentToken(p).line;
  advance(p);
  if (atEndOfStatement(p)) return;
  const Token& value = currentToken(p);
  switch (value.kind) {
    case TokenKind::Number:
      addToCurrent(p, name, NodeKind::DefineValue, "",
                   value.text().find('.') != std::string_view::npos ? "single" : "integer", "",
                   line);
      advance(p);
      break;
    case TokenKind::StringLiteral:
      addToCurrent(p, name, NodeKind::DefineValue, "", "string", "", line);
      advance(p);
      break;
    case TokenKind::Identifier:
      addToCurrent(p, name, NodeKind::DefineValue, "", "", "", line);
      advance(p);
      break;
    case TokenKind::LeftParen: {
      std::string params;
      while (!atEnd(p) && !is(p, TokenKind::EndOfLine)) {
        params += currentToken(p).text();
        bool closing = is(p, TokenKind::RightParen);
        advance(p);
        if (closing) break;
      }
      addToCurrent(p, name, NodeKind::DefineWithParams, "", params, "", line);
      advance(p);
      break;
    }
    default:
      break;
  }
}

// #macro NAME(a, b): a block holding one parameter node per name; #endmacro closes it.
void readMacro(OutlineParser& p) {
  advance(p);
  if (!is(p, TokenKind::Identifier)) return;
  std::int32_t line = currentToken(p).line;
  OutlineNode* macro = addToCurrent(p, currentToken(p).text(), NodeKind::Macro, "", "", "", line);
  p.current = macro;
  p.openMacros++;
  advance(p);
  std::string text;
  std::string parameter;
  while (!atEnd(p) && !atEndOfStatement(p)) {
    const Token& t = currentToken(p);
    text += t.text();
    if (t.kind == TokenKind::LeftParen) {
      advance(p);
    } else if (t.kind == TokenKind::RightParen) {
      if (!parameter.empty()) addSon(macro, parameter, NodeKind::Parameter, "", "", "", line, -1);
      advance(p);
      break;
    } else if (t.kind == TokenKind::Comma) {
      addSon(macro, parameter, NodeKind::Parameter, "", "", "", line, -1);
      parameter.clear();
      advance(p);
    } else {
      parameter += t.text();
      advance(p);
    }
  }
  setNodeType(macro, text);
}

// #else / #elseif: the negated branch, upper-cased. The #elseif condition is not read.
void negateCondition(OutlineParser& p) {
  advance(p);
  if (p.condition.empty()) return;
  if (p.condition[0] == '!') {
    p.condition = asciiUppered(std::string_view(p.condition).substr(1));
  } else {
    p.condition = "!" + asciiUppered(p.condition);
  }
}

}  // namespace

void readDirective(OutlineParser& p) {
  advance(p);
  switch (currentToken(p).kind) {
    case TokenKind::Include:
      readInclude(p);
      break;
    case TokenKind::Define:
      readDefine(p);
      break;
    case TokenKind::Macro:
      readMacro(p);
      break;
    case TokenKind::IfDef:
      advance(p);
      p.condition = asciiUppered(currentToken(p).text());
      advance(p);
      break;
    case TokenKind::IfNDef:
      advance(p);
      p.condition = "!";
      p.condition += currentToken(p).text();
      advance(p);
      break;
    case TokenKind::Else:
    case TokenKind::ElseIf:
      negateCondition(p);
      break;
    case TokenKind::EndIf:
      advance(p);
      p.condition.clear();
      break;
    default:
      break;  // #if, #undef, #pragma, #endmacro ...: the loop goes on with the directive word
  }
}

}  // namespace outline
