// Inputs built to hurt: nesting far deeper than any call stack allows, lone block ends, stray
// marks, long lines, and random token soups. Every tree must keep its invariants.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "outline_support.h"

namespace outline {

namespace {

// The result is reserved in one step, so 100000 appends never regrow the buffer. `times` may be 0,
// which gives an empty string, but not negative: the cast to size_t would turn it into a huge
// reservation.
std::string repeat(std::string_view piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; i++)
    out += piece;
  return out;
}

// Follows the last son of each level in a loop, so measuring a tree 100000 levels deep needs no
// recursion. Earlier sons are not looked at, and a root without sons gives 0.
int32_t depthOf(const OutlineNode* node) {
  int32_t depth = 0;
  while (node->sonCount > 0) {
    node = node->sons[node->sonCount - 1];
    depth++;
  }
  return depth;
}

struct DeepCase {
  const char* name;
  std::string text;
  int32_t depth;  // of the last branch
  // The marker expected in the root's tail: kTailLeftOpen when blocks are still open at the end of
  // the text, else kTailAllClosed. The case that ends its scopes with "end sub" also expects
  // kTailAllClosed, though no "end scope" appears in it.
  int32_t rootTail;
};

TEST(RobustnessTest, DeepNestingCostsNoStack) {
  const int n = 100000;
  // Closing a block leaves its node in the tree, so the open and the closed scopes share the depth
  // n. Two cases expect n + 1: the type adds one level above its 100000 unions, and "A." repeated
  // 100000 times plus "B" makes 100001 namespace parts, one level each.
  const DeepCase cases[] = {
      {"open scopes", repeat("scope\n", n), n, kTailLeftOpen},
      {"closed scopes", repeat("scope\n", n) + repeat("end scope\n", n), n, kTailAllClosed},
      {"open namespaces", repeat("namespace N\n", n), n, kTailLeftOpen},
      // Procedures never nest: the headers inside a body open nothing.
      {"headers inside a body", repeat("sub s\n", n), 1, kTailLeftOpen},
      {"lone block ends inside deep scopes", repeat("scope\n", n) + repeat("end sub\n", n), n,
       kTailAllClosed},
      {"with blocks", repeat("with x\n", n), n, kTailLeftOpen},
      {"nested anonymous unions",
       "type T\n" + repeat("union\n", n) + repeat("end union\n", n) + "end type\n", n + 1,
       kTailAllClosed},
      {"one namespace of many parts", "namespace " + repeat("A.", n) + "B\nend namespace\n", n + 1,
       kTailAllClosed},
      {"macros", repeat("#macro M\n", n), n, kTailLeftOpen},
  };
  for (const DeepCase& c : cases) {
    // A new parser for each case, because the condition text carries over between calls and would
    // tie one case to the one before it.
    OutlineParser parser;
    OutlineNode* root = outlineText(parser, c.text);
    EXPECT_EQ(depthOf(root), c.depth) << c.name;
    EXPECT_EQ(root->tail, c.rootTail) << c.name;
    // Must get the very text that was parsed, since the limits for lines and tails are counted
    // from it.
    EXPECT_EQ(checkTree(root, c.text), "") << c.name;
    destroyTree(root);
  }
}

TEST(RobustnessTest, DeepParameterListsAreBounded) {
  // Each function pointer parameter nests one more list; past a fixed depth the reader gives up
  // the list instead of descending, and the header still gets its node.
  const int n = 100000;
  std::string text =
      "sub f (" + repeat("a as function (", n) + repeat(") as integer", n) + ")\nend sub\n";
  OutlineParser parser;
  OutlineNode* root = outlineText(parser, text);
  // Stops the test before sonAt asks for a son that is not there. Only the first son is pinned
  // down, not how many follow once the list has been given up.
  ASSERT_GE(sonCount(root), 1);
  EXPECT_EQ(sonAt(root, 0)->name(), "f");
  EXPECT_EQ(checkTree(root, text), "");
  destroyTree(root);

  // Three function parameters nested in one another with x in the innermost list, shallow enough
  // for the reader to go through all of them.
  std::string shallow = "sub f (" + repeat("a As function (", 3) + "x As byte" +
                        repeat(") As integer", 3) + ")\nend sub\n";
  root = outlineText(parser, shallow);
  // All four parameters become direct sons of f, innermost first: x, then the `a` whose list holds
  // just x, and so on out to the `a` that wraps the other two. A reader that added the outer
  // parameter before reading its list would reverse this order.
  EXPECT_EQ(
      renderSons(root),
      "0x4 f t=(a As function(a As function(a As function(x As byte) As integer) As integer) "
      "As integer) @1-2\n"
      "  0x40 x t=byte @1\n"
      "  0x2 a t=integer(x As byte) @1\n"
      "  0x2 a t=integer(a As function(x As byte) As integer) @1\n"
      "  0x2 a t=integer(a As function(a As function(x As byte) As integer) As integer) @1\n");
  destroyTree(root);
}

TEST(RobustnessTest, StraysAndLongLines) {
  const std::string megabyte(1 << 20, 'x');
  // No particular tree is expected from these texts, just one that keeps the invariants. The text
  // with zero bytes passes its length of 27, because a string built from the pointer alone would
  // end at the first zero byte, after "dim ".
  const std::string texts[] = {
      repeat("end\n", 1000) + repeat("end sub\n", 1000) + repeat("end namespace\n", 100),
      repeat("#\n", 1000) + repeat("# # #define\n", 100) + "#",
      "dim a(" + repeat("(", 1 << 20) + ") as integer\n",
      "dim " + megabyte + " as integer\n",
      "#define " + megabyte,
      "sub f (" + repeat("a, ", 100000) + "\n",
      "type T\n" + repeat("as integer a, ", 100000) + "\n",
      "enum E\n" + repeat("a = 1, ", 100000),
      "using " + repeat("a.", 100000),
      "var x = new " + megabyte,
      "namespace " + repeat(".", 1000) + "\n",
      std::string("dim \0 as integer\n\0\0end\0sub\n", 27),
      "\xff\xfe type \xe9\n  \x80 as \xc3\n end type",
      "operator " + repeat("[", 1000) + repeat("]", 1000) + "(",
  };
  for (const std::string& text : texts) {
    OutlineParser parser;
    OutlineNode* root = outlineText(parser, text);
    // The message shows the first 20 bytes, as some of these texts are over a megabyte long.
    EXPECT_EQ(checkTree(root, text), "") << text.substr(0, 20);
    destroyTree(root);
  }
}

TEST(RobustnessTest, RandomTokenSoupsKeepTheInvariants) {
  // Statements cut and mixed at random from the constructs the parser knows.
  const char* pieces[] = {
      "sub",      "function",    "end",      "type",     "union",  "class",    "enum",     "scope",
      "with",     "namespace",   "using",    "declare",  "static", "virtural", "private:", "public",
      "dim",      "redim",       "preserve", "const",    "var",    "as",       "integer",  "ptr",
      "string",   "*",           "operator", "cast",     "new",    "delete",   "[",        "]",
      "(",        ")",           ",",        "=",        ":",      "\n",       ".",        "#",
      "include",  "define",      "macro",    "endmacro", "ifdef",  "else",     "endif",    "\"s\"",
      "1.5",      "42",          "x",        "T",        "_",      "field",    "extends",  "object",
      "property", "constructor", "lib",      "alias",    "byval",  "->",       "+",        "<",
      ">",        "let",         "not",      "abs",      "'c\n",   "/'",       "'/",
  };
  // A fixed seed makes each run produce the same texts in the same order.
  std::mt19937 random(20261222);
  OutlineParser parser;  // one parser for all, as in the plug-in: the condition carries over
  for (int round = 0; round < 3000; round++) {
    std::string text;
    // Gives 0 to 59 pieces, so empty texts are among the rounds.
    int length = static_cast<int>(random() % 60);
    for (int i = 0; i < length; i++) {
      text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
      // About one separator in four ends the line, which keeps statements a few pieces long. Some
      // pieces bring a line feed of their own.
      text += random() % 4 == 0 ? "\n" : " ";
    }
    OutlineNode* root = outlineText(parser, text);
    // Stops at the first broken round and prints its text. As the parser is shared, the result may
    // also depend on earlier rounds, so repeat the run from round 0 if the text alone does not
    // show the fault.
    ASSERT_EQ(checkTree(root, text), "") << text;
    destroyTree(root);
  }
}

}  // namespace

}  // namespace outline
