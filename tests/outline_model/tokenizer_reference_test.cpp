// The tokenizer against a plain reading of its rules: a reference that goes one character at a
// time with a growable pending word, as the rules are written, compared token by token (kind,
// text, line) with the fast scanner on generated texts. The fast scanner takes words as slices
// of its copy, skips runs and emits most words without the pending word; this catches any
// place where those short cuts part from the rules.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "outline_support.h"

namespace outline {

namespace {

struct RefToken {
  int32_t kind;
  std::string text;
  int32_t line;
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

int32_t kindOfFinishedWord(const std::string& w) {
  int32_t code = classifyWord(w);
  if (code >= 0) return code;
  bool number = isDigit(w[0]) || (w.size() > 1 && w[0] == '-' && isDigit(w[1])) ||
                (w.size() > 2 && w[0] == '&' && lower(w[1]) == 'h') ||
                (w.size() > 2 && w[0] == '-' && w[1] == '&' && lower(w[2]) == 'h');
  return number ? static_cast<int32_t>(TokenKind::Number)
                : static_cast<int32_t>(TokenKind::Identifier);
}

std::vector<RefToken> referenceTokens(std::string_view input) {
  std::vector<RefToken> out;
  size_t first = input.find_first_not_of(' ');
  if (first == std::string_view::npos) return out;
  size_t last = input.find_last_not_of(' ');
  std::string t(input.substr(first, last - first + 1));
  t += '\n';
  auto at = [&](size_t i) -> char { return i < t.size() ? t[i] : '\0'; };

  std::string pending;
  int32_t line = 1;
  bool inString = false, escapes = false, inComment = false;
  long depth = 0;
  auto emit = [&](int32_t kind, std::string text) { out.push_back({kind, std::move(text), line}); };
  auto flush = [&] {
    if (pending.empty()) return;
    emit(kindOfFinishedWord(pending), pending);
    pending.clear();
  };

  for (size_t i = 0; i < t.size(); i++) {
    char c = t[i];
    if (inComment) {
      for (; i < t.size(); i++) {
        if (t[i] == '/' && at(i + 1) == '\'') {
          depth++;
        } else if (t[i] == '\'' && at(i + 1) == '/') {
          if (--depth == 0) {
            i++;  // on the "/"; the loop steps past it
            inComment = false;
            break;
          }
        } else if (t[i] == '\n' || (t[i] == '\r' && at(i + 1) != '\n')) {
          line++;
        }
      }
      continue;
    }
    if (!inString && c == '/' && at(i + 1) == '\'') {
      inComment = true;
      depth = 1;
      continue;
    }
    if (!inString && c == '\'') {
      while (t[i] != '\n' && t[i] != '\r')
        i++;
      i--;  // the line feed is handled by the next turn
      continue;
    }
    if (inString) {
      if (escapes && c == '\\') {
        pending += c;
        pending += at(i + 1);
        i++;
      } else if (c == '"') {
        pending += c;
        inString = escapes = false;
        emit(static_cast<int32_t>(TokenKind::StringLiteral),
             pending.size() < 3 ? std::string() : pending.substr(1, pending.size() - 2));
        pending.clear();
      } else {
        pending += c;
      }
      continue;
    }
    if (c == '"') {
      if (i > 0 && t[i - 1] == '!') escapes = true;
      inString = true;
      pending += c;
      continue;
    }
    switch (c) {
      case '#':
        if (at(i + 1) == '#') {
          pending += "##";
          i++;
        } else {
          pending.clear();
          emit(static_cast<int32_t>(TokenKind::Hash), "#");
        }
        break;
      case '-':
        pending += c;
        break;
      case ',':
      case '+':
      case '*':
      case '/':
      case ':':
      case '(':
      case ')':
      case '[':
      case ']':
      case '<':
      case '>':
      case '=':
      case '{':
      case '}':
        flush();
        emit(classifyWord(std::string(1, c)), std::string(1, c));
        break;
      case '\r':
        if (at(i + 1) == '\n') break;  // CR LF: the line feed ends the line
        c = '\n';                      // a carriage return alone ends it itself
        [[fallthrough]];
      case '\t':
      case ' ':
      case '\n':
        flush();
        if (c == '\n') {
          if (!out.empty()) {
            if (out.back().kind == static_cast<int32_t>(TokenKind::Underscore)) {
              out.pop_back();
            } else if (out.back().kind != static_cast<int32_t>(TokenKind::EndOfLine)) {
              emit(static_cast<int32_t>(TokenKind::EndOfLine), "\n");
            }
          }
          line++;
        }
        break;
      case '.':
        if (pending.empty() || isDigit(pending[0])) {
          pending += c;
        } else {
          int32_t code = classifyWord(pending);
          emit(code >= 0 ? code : static_cast<int32_t>(TokenKind::Identifier), pending);
          pending.clear();
          emit(static_cast<int32_t>(TokenKind::Dot), ".");
        }
        break;
      default:
        pending += c;
        break;
    }
  }
  return out;
}

// The first difference between the fast tokens and the reference, or "".
std::string compareWithReference(TokenList& list, const std::string& text) {
  const Token* first = tokenize(list, text);
  std::vector<RefToken> expected = referenceTokens(text);
  int32_t count = first == nullptr ? 0 : tokenCount(list);
  if (first == nullptr && !expected.empty()) return "null result, reference has tokens";
  if (static_cast<size_t>(count) != expected.size())
    return "count " + std::to_string(count) + ", reference " + std::to_string(expected.size());
  for (int32_t i = 0; i < count; i++) {
    const Token& got = first[i];
    const RefToken& want = expected[static_cast<size_t>(i)];
    if (static_cast<int32_t>(got.kind) != want.kind || got.line != want.line ||
        got.text() != want.text)
      return "token " + std::to_string(i) + ": " + renderTokens(&got, 1) +
             " where the rules give " + std::to_string(want.kind) + "'" + want.text + "'@" +
             std::to_string(want.line);
  }
  return "";
}

// Texts where the short cuts matter: a word broken by a carriage return or a comment and then
// ended by a blank, carriage returns alone and before line feeds inside comments, pasting and a
// pending word before a quote, words after comments.
const char* const kTexts[] = {
    "ab\rcd ef",
    "ab/' c '/de f\n",
    "x\r-\r1 . 5",
    "a\r## b",
    "a\rb\"s\" c",
    "a\rb.c d",
    "1\r.5 x",
    "a\r# b",
    "p\r-> q",
    "_\r \n",
    "a \r_\r\nb",
    "Sub\tFoo\t( x As Integer )",
    "/' '/ Sub F",
    "x/'\n'/y z",
    "!\"a\\\\\" b",
    "a!\"\\\"\" c",
    "a 'c\rb",
    "a 'c\r\nb",
    "/'\r\r\n'/ x",
    "x\r\r\ny",
    // Indentation of eight spaces and more, with tabs among them; words of odd and even
    // lengths, up to the end of the text.
    "a\n                 b",
    "a\n        \t  \t b\n        ",
    "x\n\t        y",
    "abcdefghijklmnopq rs t",
    "ab$c%d = e",
    "sub\n",

};

TEST(TokenizerReferenceTest, ShortCutsAgreeWithTheRules) {
  TokenList list;
  for (const char* text : kTexts)
    EXPECT_EQ(compareWithReference(list, text), "") << text;
}

TEST(TokenizerReferenceTest, GeneratedTextsAgreeWithTheRules) {
  // Pieces that make up statements, comments, strings, continuations and odd bytes.
  const std::string pieces[] = {"Sub",  "End",  "type",
                                "x",    "Abc",  "a_b",
                                "1",    "2.5",  "&h",
                                "&HFF", " ",    "  ",
                                "\t",   "\n",   "\r\n",
                                "\r",   "_",    " _\n",
                                "'c",   "/'",   "'/",
                                "\"",   "!\"",  "\\",
                                "#",    "##",   "-",
                                ".",    ",",    "(",
                                ")",    "=",    ":",
                                "/",    "*",    "<",
                                ">",    "{",    "}",
                                "[",    "]",    "!",
                                "$",    "@",    "&",
                                "^",    "%",    ";",
                                "\xE9", "\xFF", std::string(1, '\0')};
  std::mt19937 random(20240611);
  TokenList list;
  for (int round = 0; round < 20000; round++) {
    std::string text;
    size_t n = random() % 40;
    for (size_t k = 0; k < n; k++)
      text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    std::string fault = compareWithReference(list, text);
    ASSERT_EQ(fault, "") << renderTokens(text) << "\nfor the text of " << text.size() << " bytes";
  }
}

}  // namespace

}  // namespace outline
