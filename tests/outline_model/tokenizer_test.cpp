// The tokenizer's rules, one table row per rule or edge case, plus the word table, the
// invariants that the parser relies on (every prefix, CR LF against LF) and hostile inputs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "outline_support.h"

namespace outline {

namespace {

// Runs the tokenizer over fixed, generated and random texts and compares what comes out with
// rendered strings, with a second token list or with the rules in checkTokens. The table rows go
// through renderTokens, which makes a list for each call. The other tests mostly hold a TokenList
// themselves, because the tokens and their texts live in it and last only until it is given to
// tokenize again. A null result goes with a count of 0, so the count is taken from the list only
// when there is a first token. The word table is tested apart from texts, through classifyWord.
struct TokenCase {
  const char* name;
  std::string text;
  const char* tokens;
};

const TokenCase kTokenCases[] = {
    // Preparation
    {"empty text", "", "(null)"},
    {"spaces only", "     ", "(null)"},
    {"spaces trimmed at both ends", "   a   ", "I'a'@1 EOL@1"},
    {"line feeds only", "\n\n\n", "(null)"},
    {"sub foo", "Sub Foo", "69'Sub'@1 I'Foo'@1 EOL@1"},
    // A UTF-8 byte-order mark is no part of the first word; elsewhere its bytes are.
    {"byte-order mark", "\xEF\xBB\xBFSub Foo", "69'Sub'@1 I'Foo'@1 EOL@1"},
    {"byte-order mark not first",
     "a \xEF\xBB\xBF"
     "b",
     "I'a'@1 I'\xEF\xBB\xBF"
     "b'@1 EOL@1"},
    {"leading blank lines give no end of line", "\n\nSub A", "69'Sub'@3 I'A'@3 EOL@3"},
    {"blank lines collapse", "a\n\n \t \n\nb", "I'a'@1 EOL@1 I'b'@5 EOL@5"},
    // Continuations
    {"continuation joins lines", "a _\nb", "I'a'@1 I'b'@2 EOL@2"},
    {"continuation at the end leaves no end of line", "a _", "I'a'@1"},
    {"continuation before a comment", "a _ ' comment\nb", "I'a'@1 I'b'@2 EOL@2"},
    {"underscore inside a word", "a_\nb", "I'a_'@1 EOL@1 I'b'@2 EOL@2"},
    {"lone continuation first", "_\na", "I'a'@2 EOL@2"},
    {"underscore inside a statement stays", "a _ b", "I'a'@1 15'_'@1 I'b'@1 EOL@1"},
    {"continuation then blank line ends the statement", "a _\n\nb", "I'a'@1 EOL@2 I'b'@3 EOL@3"},
    // Comments
    {"line comment", "a ' b /' c\nd", "I'a'@1 EOL@1 I'd'@2 EOL@2"},
    {"nested block comment counts its lines", "x /' a\n /' b\n '/ c\n '/ y\nz",
     "I'x'@1 I'y'@4 EOL@4 I'z'@5 EOL@5"},
    {"block comment keeps the pending word", "ab/' c '/d", "I'abd'@1 EOL@1"},
    {"opener's quote closes at once", "/'/ x", "I'x'@1 EOL@1"},
    {"unterminated block comment hides the rest", "a\n/' b\nc", "I'a'@1 EOL@1"},
    {"apostrophe closing inside a comment needs the slash", "/' it's '/ k", "I'k'@1 EOL@1"},
    // Strings
    {"string", "x = \"a b\"", "I'x'@1 0'='@1 S'a b'@1 EOL@1"},
    {"two touching strings", "\"a\"\"b\"", "S'a'@1 S'b'@1 EOL@1"},
    {"empty string", "\"\"", "S''@1 EOL@1"},
    {"string lines do not count", "\"a\nb\" c\nd", "S'a\\nb'@1 I'c'@1 EOL@1 I'd'@2 EOL@2"},
    {"unterminated string hides the rest", "a\n\"b\nc d", "I'a'@1 EOL@1"},
    {"escaped string keeps its quote and pair", "!\"a\\\"b\"", "S'\"a\\\"b'@1 EOL@1"},
    {"backslash ends nothing without the bang", "\"a\\\"b", "S'a\\'@1 I'b'@1 EOL@1"},
    {"pending word goes into the string", "abc\"x\"", "S'bc\"x'@1 EOL@1"},
    {"comment marks inside a string", "\"/' '\" k", "S'/' ''@1 I'k'@1 EOL@1"},
    {"carriage return kept inside a string", "\"a\rb\"", "S'a\\rb'@1 EOL@1"},
    // Numbers and identifiers
    {"hex numbers and near misses", "&hFF -&h1 &h &b101 &o17 -&h",
     "N'&hFF'@1 N'-&h1'@1 I'&h'@1 I'&b101'@1 I'&o17'@1 N'-&h'@1 EOL@1"},
    {"leading dot", ".5", "I'.5'@1 EOL@1"},
    {"negative decimal splits at the dot", "-5.5", "I'-5'@1 14'.'@1 N'5'@1 EOL@1"},
    {"decimal number", "1.5e3", "N'1.5e3'@1 EOL@1"},
    {"member access", "a.b", "I'a'@1 14'.'@1 I'b'@1 EOL@1"},
    {"keyword before a dot", "x.type end.", "I'x'@1 14'.'@1 58'type'@1 54'end'@1 14'.'@1 EOL@1"},
    {"lone dot", "a . b", "I'a'@1 14'.'@1 I'b'@1 EOL@1"},
    {"suffix characters stay in words", "a$ b% c& d! e#f",
     "I'a$'@1 I'b%'@1 I'c&'@1 I'd!'@1 "
     "22'#'@1 I'f'@1 EOL@1"},
    // Minus
    {"minus joins a number", "x = -5", "I'x'@1 0'='@1 N'-5'@1 EOL@1"},
    {"minus joins words", "a-b", "I'a-b'@1 EOL@1"},
    {"spaced minus", "a - b", "I'a'@1 2'-'@1 I'b'@1 EOL@1"},
    {"spaced arrow", "p -> q", "I'p'@1 2'-'@1 10'>'@1 I'q'@1 EOL@1"},
    {"tight arrow", "p->q", "I'p-'@1 10'>'@1 I'q'@1 EOL@1"},
    // Hash
    {"hash discards the pending word", "x# y", "22'#'@1 I'y'@1 EOL@1"},
    {"token pasting", "a##b", "I'a##b'@1 EOL@1"},
    {"directive", "#include once \"x.bi\"", "22'#'@1 123'include'@1 125'once'@1 S'x.bi'@1 EOL@1"},
    // Operators
    {"operator characters", "f(a,b)=[c]:{d}<>+*/",
     "I'f'@1 25'('@1 I'a'@1 21','@1 I'b'@1 26')'@1 0'='@1 27'['@1 I'c'@1 28']'@1 20':'@1 "
     "29'{'@1 I'd'@1 30'}'@1 11'<'@1 10'>'@1 1'+'@1 4'*'@1 3'/'@1 EOL@1"},
    {"word-table symbols inside words", "a\\b c^d @e ?f",
     "I'a\\b'@1 I'c^d'@1 I'@e'@1 "
     "I'?f'@1 EOL@1"},
    {"lone word-table symbols", "\\ ^ @ ? ! $ & _x",
     "6'\\'@1 9'^'@1 24'@'@1 17'?'@1 16'!'@1 "
     "18'$'@1 23'&'@1 I'_x'@1 EOL@1"},
    // Line ends and odd bytes
    {"carriage return alone ends the line", "a\rb", "I'a'@1 EOL@1 I'b'@2 EOL@2"},
    {"no word joined over a carriage return", "integer\rend",
     "84'integer'@1 EOL@1 54'end'@2 EOL@2"},
    {"carriage return alone ends a line comment", "a 'c\rb", "I'a'@1 EOL@1 I'b'@2 EOL@2"},
    {"carriage returns alone count in a block comment", "/' \r\r\n '/ x", "I'x'@3 EOL@3"},
    {"cr cr lf is two line ends", "a\r\r\nb", "I'a'@1 EOL@1 I'b'@3 EOL@3"},
    {"continuation before a carriage return alone", "a _\rb", "I'a'@1 I'b'@2 EOL@2"},
    {"crlf lines", "a\r\nb\r\n", "I'a'@1 EOL@1 I'b'@2 EOL@2"},
    {"tab separates", "a\tb", "I'a'@1 I'b'@1 EOL@1"},
    {"zero byte is a word byte", std::string("a\0b c", 5), "I'a\\0b'@1 I'c'@1 EOL@1"},
    {"bytes above 127", "\xC3\xA9t\xE9 \xFF", "I'\xC3\xA9t\xE9'@1 I'\xFF'@1 EOL@1"},
    {"keywords in any case", "ENDIF EndIf endif", "127'ENDIF'@1 127'EndIf'@1 127'endif'@1 EOL@1"},
    {"virtual is no keyword", "Virtural Virtual", "114'Virtural'@1 I'Virtual'@1 EOL@1"},
};

// Some rows pin down results that look odd but are the rule. In "-5.5" the word before the dot
// begins with a minus and not a digit, so the dot ends it: -5 comes out as an identifier, then the
// dot, then 5 as a number. In "1.5e3" the word begins with a digit and the dot stays inside.
TEST(TokenizerTest, RulesAndEdgeCases) {
  // The text is a std::string, so the row with a zero byte arrives at its full length. Each row
  // gets a new list and cannot be affected by the one before.
  for (const TokenCase& c : kTokenCases)
    EXPECT_EQ(renderTokens(c.text), c.tokens) << c.name;
}

TEST(TokenizerTest, EmptyListAfterNullResult) {
  TokenList list;
  ASSERT_NE(tokenize(list, "a b c"), nullptr);
  // Three words and the end of line that closes the text. The count must fall from 4 to 0 below,
  // not keep its old value after the null result.
  EXPECT_EQ(tokenCount(list), 4);
  EXPECT_EQ(tokenize(list, "   "), nullptr);
  EXPECT_EQ(tokenCount(list), 0);
}

TEST(TokenizerTest, TextsStayValidUntilTheNextTokenize) {
  TokenList list;
  std::string text = "Dim alpha As Integer\n";
  const Token* first = tokenize(list, text);
  // Same length as before, so the bytes are overwritten where they stand; a token that still
  // pointed at them would read "zzzzz" in place of "alpha".
  text.assign(text.size(), 'z');  // the caller's text may change; the tokens keep their copy
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first[1].text(), "alpha");
}

// One list reused for texts of very different lengths, in both directions, gives each text
// the tokens a fresh list gives it: the blocks kept from the text before change nothing.
TEST(TokenizerTest, AReusedListGivesWhatAFreshOneGives) {
  // Each line gives seven tokens, the end of line among them, so the whole text gives 140000.
  std::string longText;
  for (int i = 0; i < 20000; i++)
    longText += "Dim a" + std::to_string(i) + " As Integer = " + std::to_string(i) + "\r\n";
  // Long and short texts alternate, and among them are an unterminated comment, a text of blanks
  // that gives null, and a prefix cut at 3000 bytes without regard to where a word ends. The long
  // text comes again last, after the list has held much smaller ones.
  const std::string texts[] = {longText,   "Sub Foo\n", longText + "/' open",
                               "x = -5\n", "   ",       longText.substr(0, 3000),
                               longText};
  TokenList reused;
  for (const std::string& text : texts) {
    TokenList fresh;
    const Token* want = tokenize(fresh, text);
    const Token* got = tokenize(reused, text);
    // Comparing the null state first also covers the blank text: both counts are then 0 and the
    // loop below reads neither pointer.
    ASSERT_EQ(got == nullptr, want == nullptr) << text.size();
    ASSERT_EQ(tokenCount(reused), tokenCount(fresh)) << text.size();
    for (int32_t i = 0; i < tokenCount(fresh); i++) {
      ASSERT_EQ(got[i].kind, want[i].kind) << text.size() << " at " << i;
      ASSERT_EQ(got[i].line, want[i].line) << text.size() << " at " << i;
      ASSERT_EQ(got[i].text(), want[i].text()) << text.size() << " at " << i;
    }
  }
}

// The room of the list's text copy is kept for a text of about the same length, not for one far
// smaller.
TEST(TokenizerTest, AListKeepsNoLargeRoomForASmallText) {
  const std::string large(4 << 20, 'x');
  const std::string near(3 << 20, 'y');
  TokenList list;
  ASSERT_NE(tokenize(list, large), nullptr);
  const size_t room = list.texts.capacity();
  ASSERT_GE(room, large.size());
  ASSERT_NE(tokenize(list, near), nullptr);
  EXPECT_EQ(list.texts.capacity(), room);
  ASSERT_NE(tokenize(list, "Sub Foo\n"), nullptr);
  EXPECT_LT(list.texts.capacity(), size_t{1} << 20);
  EXPECT_EQ(renderTokens(list.tokens.get(), tokenCount(list)), "69'Sub'@1 I'Foo'@1 EOL@1");
}

// A text taken from the list's own tokens (which live in its buffer) is read whole before the
// buffer is refilled.
TEST(TokenizerTest, ATextFromTheListsOwnBuffer) {
  TokenList list;
  const Token* first = tokenize(list, "\"Sub Foo (ByVal x As Long)\" rest\n");
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first[0].kind, TokenKind::StringLiteral);
  // This view points into the list and is good only up to the next tokenize on it. The expected
  // rendering is therefore made now, from a copy and with another list.
  std::string_view inner = first[0].text();
  std::string want = renderTokens(std::string(inner));
  EXPECT_EQ(want, "69'Sub'@1 I'Foo'@1 25'('@1 71'ByVal'@1 I'x'@1 56'As'@1 I'Long'@1 26')'@1 EOL@1");
  // Source and destination share the same storage here. After this call the bytes behind inner may
  // be anything, so only want and the new tokens are used from here on.
  first = tokenize(list, inner);
  EXPECT_EQ(renderTokens(first, tokenCount(list)), want);
  ASSERT_NE(first, nullptr);
  // Sub, Foo, the two brackets, ByVal, x, As, Long and the end of line. Foo and Long are checked
  // by index as well, as texts from near the start and the end of the refilled buffer.
  EXPECT_EQ(tokenCount(list), 9);
  EXPECT_EQ(first[1].text(), "Foo");
  EXPECT_EQ(first[6].text(), "Long");
}

// The tokens a window at a time, as the parser takes them, all in one array.
std::string scannedTokens(TokenList& list, size_t textSize) {
  std::vector<Token> room(textSize + 8);
  Token* first = room.data();
  Token* end = first;
  while (!tokensDone(list))
    end = scanTokens(list, first, end, first + textSize + 4);
  return renderTokens(first, static_cast<int32_t>(end - first));
}

// A text the list takes over gives the tokens of its copy, with or without room after its end
// (the reader leaves some), and the caller gets the list's former room back. A text with
// nothing to scan (spaces only, after a byte-order mark or not) stays with the caller.
TEST(TokenizerTest, ATakenTextGivesTheTokensOfItsCopy) {
  TokenList taking;
  for (const TokenCase& c : kTokenCases) {
    for (bool roomAfter : {false, true}) {
      std::string bytes = c.text;
      if (roomAfter) bytes.reserve(bytes.size() + 4096);
      const size_t heldRoom = taking.texts.capacity();
      const bool started = startTokensTaking(taking, bytes);
      const std::string want = c.tokens;
      if (!started) {
        EXPECT_EQ(bytes, c.text) << c.name;
        EXPECT_TRUE(scansNothing(c.text)) << c.name;
        EXPECT_TRUE(tokensDone(taking)) << c.name;
        continue;
      }
      EXPECT_FALSE(scansNothing(c.text)) << c.name;
      EXPECT_EQ(bytes.capacity(), heldRoom) << c.name << ": the list's former room comes back";
      const std::string got = scannedTokens(taking, c.text.size());
      EXPECT_EQ(got.empty() ? "(null)" : got, want) << c.name << (roomAfter ? ", room after" : "");
    }
  }
}

// What has nothing to scan: no byte but spaces, after one byte-order mark at the start.
TEST(TokenizerTest, ScansNothing) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"    ", true},
      {"\xEF\xBB\xBF", true},
      {"\xEF\xBB\xBF   ", true},
      {"\xEF\xBB\xBF\xEF\xBB\xBF", false},
      {" \xEF\xBB\xBF", false},
      {"\xEF\xBB", false},
      {"\t", false},
      {"\n", false},
      {std::string(1, '\0'), false},
      {"   x   ", false},
  };
  for (const auto& [text, nothing] : cases)
    EXPECT_EQ(scansNothing(text), nothing) << renderTokens(text);
}

// Long tokens come back whole: lengths around 16 MiB (where a 24-bit length would end), for a
// literal, a plain word and a word copied together (a block comment inside it).
TEST(TokenizerTest, TokensOfSixteenMegabytesAndMore) {
  // The largest value that 24 bits hold, 16777215. The loop takes one below it, the value itself,
  // one above and 4096 above, so a length cut to 24 bits would come back as 0 for limit + 1.
  const size_t limit = (size_t{1} << 24) - 1;
  for (size_t n : {limit - 1, limit, limit + 1, limit + 4096}) {
    std::string quoted(n, 'q'), word(n, 'w'), split(n, 's');
    // An empty block comment, opened and closed in four bytes. It does not end the word, so the
    // halves on both sides must come back as one token of n bytes.
    split.insert(n / 2, "/''/");
    std::string text = "x = \"" + quoted + "\" " + word + "\n" + split + " next\n";
    TokenList list;
    const Token* t = tokenize(list, text);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(tokenCount(list), 8) << n;
    EXPECT_EQ(t[2].kind, TokenKind::StringLiteral);
    // Compared inside EXPECT_TRUE so that a failure does not print two strings of 16 MB each.
    EXPECT_TRUE(t[2].text() == quoted) << n;
    EXPECT_EQ(t[3].kind, TokenKind::Identifier);
    EXPECT_TRUE(t[3].text() == word) << n;
    EXPECT_EQ(t[4].kind, TokenKind::EndOfLine);
    // Takes the four comment bytes out again: the second half starts at n / 2 + 4.
    std::string joined = split.substr(0, n / 2) + split.substr(n / 2 + 4);
    EXPECT_TRUE(t[5].text() == joined) << n;
    EXPECT_EQ(t[5].line, 2);
    EXPECT_EQ(t[6].text(), "next");
    EXPECT_EQ(t[7].line, 2);
  }
}

struct WordCase {
  std::string_view word;  // a view, so that a row may hold a NUL byte
  int32_t code;
};

TEST(TokenizerTest, ClassifyWord) {
  const WordCase cases[] = {
      {"=", 0},
      {"mod", 5},
      {"MOD", 5},
      {"\\", 6},
      {"is", 12},
      {".", 14},
      {"_", 15},
      {"#", 22},
      {"}", 30},
      {"AndAlso", 37},
      {"let", 39},
      {"end", 54},
      {"enum", 57},
      {"naked", 79},
      {"byte", 80},
      {"Any", 93},
      {"const", 94},
      {"ptr", 96},
      {"unsigned", 98},
      {"using", 135},
      {"virtural", 114},
      {"constructor", 116},
      {"CONSTRUCTOR", 116},
      {"include", 123},
      {"endmacro", 132},
      {"namespace", 134},
      // Near misses: no prefixes, no other spellings, nothing beyond A to Z folded.
      {"", -1},
      {"virtual", -1},
      {"en", -1},
      {"ends", -1},
      {"constructors", -1},
      {"%", -1},
      {";", -1},
      {"-5", -1},
      {"\xC5nd", -1},
      {"endif ", -1},
      {std::string_view("e\0d", 3), -1},  // a NUL inside a word of the right length
      // Words that share the first two and the last two letters and the length of a table word,
      // or differ from one only in the bytes read as the second group of eight.
      {"dexxte", -1},
      {"constrXctor", -1},
      {"constructoR", 116},
      {"namespacf", -1},
      {"uintegex", -1},
      {"destructoy", -1},
      {"eNdMaCrO", 132},
      {"\xC5\xCE\xC4", -1},
      {"end@", -1},
      {"en\x04", -1},
  };
  for (const WordCase& c : cases)
    EXPECT_EQ(classifyWord(c.word), c.code) << c.word;
  EXPECT_EQ(classifyWord(std::string_view("end\0", 4)), -1);
}

TEST(TokenizerTest, EveryCodeOfTheTableRoundTrips) {
  // Every code from 0 to 135 except the four gaps is reachable by one word, and by the same
  // word in upper case.
  int found = 0;
  // The order matters: the words stand in the order of their codes, and the loop below works out
  // each code from the position. A word added, dropped or moved here shifts the expected code of
  // those after it.
  const char* words[] = {
      "=",        "+",           "-",          "/",        "*",         "mod",      "\\",
      "shl",      "shr",         "^",          ">",        "<",         "is",       ".",
      "_",        "!",           "?",          "$",        ":",         ",",        "#",
      "&",        "@",           "(",          ")",        "[",         "]",        "{",
      "}",        "and",         "or",         "xor",      "not",       "eqv",      "imp",
      "andalso",  "orelse",      "let",        "for",      "to",        "next",     "step",
      "exit",     "new",         "delete",     "do",       "loop",      "while",    "wend",
      "if",       "then",        "else",       "end",      "dim",       "as",       "enum",
      "type",     "union",       "field",      "return",   "with",      "select",   "case",
      "cast",     "option",      "explicit",   "declare",  "sub",       "function", "byval",
      "byref",    "stdcall",     "cdecl",      "pascal",   "overload",  "alias",    "export",
      "naked",    "byte",        "ubyte",      "short",    "ushort",    "integer",  "uinteger",
      "longint",  "ulongint",    "single",     "double",   "string",    "zstring",  "wstring",
      "any",      "const",       "pointer",    "ptr",      "unsigned",  "extern",   "common",
      "shared",   "static",      "scope",      "redim",    "var",       "preserve", "erase",
      "class",    "private",     "protected",  "public",   "extends",   "object",   "virtural",
      "abstract", "constructor", "destructor", "property", "operator",  "this",     "base",
      "include",  "libpath",     "once",       "elseif",   "endif",     "ifdef",    "ifndef",
      "define",   "macro",       "endmacro",   "lib",      "namespace", "using"};
  int32_t expected = 0;
  for (const char* w : words) {
    // Steps over the codes that no word has. After "is" with 12, expected becomes 13 and is moved
    // on to 14, the code of the dot.
    while (expected == 13 || expected == 19 || expected == 97 || expected == 122)
      expected++;
    std::string upper = w;
    // Only a to z are changed, so symbols such as "=" are simply looked up twice.
    for (char& ch : upper)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    EXPECT_EQ(classifyWord(w), expected) << w;
    EXPECT_EQ(classifyWord(upper), expected) << upper;
    expected++;
    found++;
  }
  // The last word, using, has code 135 and is followed by one more step. The 132 words and the 4
  // gaps add up to the same 136.
  EXPECT_EQ(expected, 136);
  EXPECT_EQ(found, 132);
}

// Sample text with every token family, comments, strings and continuations.
const char kSample[] =
    "' header comment\n"
    "#include once \"inc\\win.bi\"\n"
    "/' block\n  comment '/ Type Vec Extends Object\n"
    "  x As Single = 1.5 : y As Integer = -&h10\n"
    "  Declare Function Length() As Single\n"
    "End Type\n"
    "Function Vec.Length() As Single _\n"
    "  ' continued\n"
    "  Dim s As String = !\"tab\\t\\\"q\\\"\"\n"
    "  Return Sqr(x*x + y*y) ' comment\n"
    "End Function\n";

TEST(TokenizerTest, EveryPrefixKeepsTheInvariants) {
  std::string text = kSample;
  TokenList list;
  // Runs from the empty prefix to the whole sample, both included, so the text is cut once at
  // every byte: inside comments, strings, escape pairs and numbers, and between a continuation
  // mark and its line feed.
  for (size_t n = 0; n <= text.size(); n++) {
    // The view has no zero at its end; the rest of the sample follows it in memory. The tokenizer
    // has to stop by length, or it would pick up text from beyond the cut.
    std::string_view prefix(text.data(), n);
    const Token* first = tokenize(list, prefix);
    std::string fault = checkTokens(first, first ? tokenCount(list) : 0, prefix);
    EXPECT_EQ(fault, "") << "prefix of " << n << " bytes";
  }
}

// Puts a carriage return before each line feed without looking at what is there already. A text
// with CR LF would get CR CR LF, which counts as two line ends, so the caller leaves out rows that
// hold a carriage return.
std::string withCrLf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(TokenizerTest, CrLfGivesTheSameTokensAsLf) {
  // The sample may contain strings and still compare equal, because none of them spans a line end
  // and so no carriage return gets inside one.
  EXPECT_EQ(renderTokens(withCrLf(kSample)), renderTokens(kSample));
  for (const TokenCase& c : kTokenCases) {
    if (c.text.find('\r') != std::string::npos) continue;
    // Inside strings the carriage return is kept, so only texts without strings compare equal.
    if (c.text.find('"') != std::string::npos) continue;
    // Compared with the tokens written for the LF text, line numbers included: CR LF has to count
    // as one line end, not two.
    EXPECT_EQ(renderTokens(withCrLf(c.text)), c.tokens) << c.name;
  }
}

TEST(TokenizerTest, HostileTexts) {
  const std::string megabyte(1 << 20, 'a');
  // Each text is about a megabyte made of one kind of byte or one open construct. The last is half
  // dots, half minus signs, two characters that can either join a word or stand alone.
  const std::string texts[] = {
      megabyte,                      // one 1 MB word
      "x = \"" + megabyte,           // 1 MB unterminated string
      "/'" + megabyte,               // 1 MB unterminated comment
      std::string(1 << 20, '#'),     // stray hashes (and pasting)
      std::string(1 << 20, '('),     // operators only
      std::string(1 << 20, '\0'),    // zero bytes
      std::string(1 << 20, '\xFF'),  // bytes above 127
      std::string(1 << 20, '_'),     // one long identifier of underscores
      std::string(1 << 19, '.') + std::string(1 << 19, '-'),
  };
  // One list serves all the texts, so each of them also runs on the storage left by the one
  // before.
  TokenList list;
  for (const std::string& text : texts) {
    const Token* first = tokenize(list, text);
    // The tokens are not compared with fixed ones, only with the rules. The label shows the first
    // 8 bytes, enough to tell which text failed.
    EXPECT_EQ(checkTokens(first, first ? tokenCount(list) : 0, text), "") << text.substr(0, 8);
  }
}

TEST(TokenizerTest, RandomBytesKeepTheInvariants) {
  std::mt19937 random(12345);
  // Mostly marks that open, close or join something, with few letters, so that short texts often
  // hit comments, strings, continuations and both kinds of line end.
  const char alphabet[] = "ab_ -.#\"'/!\\\n\r\t(),:=&h0\xE9";
  TokenList list;
  for (int round = 0; round < 2000; round++) {
    // From 0 to 63 bytes; the blanks only set the length and are overwritten below.
    std::string text(random() % 64, ' ');
    // The 1 taken from the size leaves out the zero that ends the literal, so no zero bytes are
    // drawn here.
    for (char& c : text)
      c = alphabet[random() % (sizeof alphabet - 1)];
    const Token* first = tokenize(list, text);
    // Stops at the first failing text and prints it; with the fixed seed the same round fails
    // again on the next run.
    ASSERT_EQ(checkTokens(first, first ? tokenCount(list) : 0, text), "") << text;
  }
}

}  // namespace

}  // namespace outline
