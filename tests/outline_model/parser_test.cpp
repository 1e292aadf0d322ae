// The declaration parser's rules as tables, one table per group of constructs: each row is a
// source text and the tree the rules give for it (rendered by renderSons), plus the root.
#include <gtest/gtest.h>

#include <string>

#include "outline_support.h"

namespace outline {

namespace {

// A row's expected text lists one node per line, indented two spaces for a level of depth: the
// kind in hex, the name ("" when empty), then p= for protection, t= for type and b= for base where
// they are set, and the lines as @first-last. A node that ends on its first line, or is still open
// when the text ends, shows a single number: "0x4 foo @1".
struct TreeCase {
  // Goes into the failure messages, so a failing row can be found in its table; it has no part in
  // the comparison.
  const char* name;
  const char* source;
  // An empty string means the source gives no node at all. The root has no line of its own here,
  // so its end is checked through leftOpen.
  const char* sons;       // renderSons of the root
  // The default lets a row leave the value out when its blocks are closed. A row whose text ends
  // inside a block must say true: "sub foo\nx = 1\n" has no end sub.
  bool leftOpen = false;  // root tail 0x7FFFFFFE instead of 0x7FFFFFFF
};

// Parses the rows one by one and makes three checks on each tree: its rendered text, the root's
// tail and the invariants of checkTree. The checks are EXPECTs, so a failing row still reaches
// destroyTree and the rows after it still run.
void expectTrees(const TreeCase* cases, size_t count) {
  for (size_t i = 0; i < count; i++) {
    const TreeCase& c = cases[i];
    // The parser is made anew for each row because a preprocessor condition outlives a parse. The
    // row "elseif negates without reading" leaves its #ifdef A open, and the row after it expects
    // an include without a condition; with a shared parser it would start under the old one.
    OutlineParser parser;
    OutlineNode* root = outlineText(parser, c.source);
    EXPECT_EQ(renderSons(root), c.sons) << c.name;
    // The rendered text leaves the root out, so this is the check that tells a block cut off by
    // the end of the text from a closed one.
    EXPECT_EQ(root->tail, c.leftOpen ? kTailLeftOpen : kTailAllClosed) << c.name;
    // An empty string from checkTree means that the tree is sound. This can find a fault that the
    // rendered text does not print, and it needs the source to compare the tree with.
    EXPECT_EQ(checkTree(root, c.source), "") << c.name;
    // The caller owns the tree that outlineText returns. The checks above read through root, so
    // this comes last in the round.
    destroyTree(root);
  }
}

// Takes the number of rows from the array's own type, so a table can grow without a count to keep
// in step. It accepts real arrays only: a table passed on as a pointer has lost its length and
// needs the overload above.
template <size_t N>
void expectTrees(const TreeCase (&cases)[N]) {
  // Two arguments fit only the plain function, so this call does not come back to the template.
  expectTrees(cases, N);
}

// Parse entry, dispatch loop, block ends and the small block constructs.
const TreeCase kFrameCases[] = {
    {"no declaration", "print 1\nx = 2\n", ""},
    {"scope block", "scope\n  dim i as integer\nend scope\n",
     "0x40000 \"\" @1-3\n  0x1 i t=integer @2\n"},
    {"scope before a colon", "scope : x = 1\nend scope\n", "0x40000 \"\" @1-2\n"},
    {"scope with a word opens nothing", "scope x\nend scope\n", ""},
    {"with block", "with foo.bar\n  .x = 1\nend with\n", "0x200000 foo.bar @1-3\n"},
    // The end of statement after with is its first token; the collection runs on to the next.
    {"with takes the first token even at the end", "with\nend with\n", "0x200000 \\nendwith @2\n",
     true},
    {"namespace levels close together", "namespace A.B\n  dim x as integer\nend namespace\n",
     "0x10000 A t=0 @1-3\n  0x10000 B t=1 @1-3\n    0x1 x t=integer @2\n"},
    {"inner namespace closes alone",
     "namespace A\nnamespace B\nend namespace\nsub s\nend sub\nend namespace\n",
     "0x10000 A t=0 @1-6\n  0x10000 B t=0 @2-3\n  0x4 s @4-5\n"},
    {"namespace without a name", "namespace\nend namespace\n", ""},
    {"end namespace closes nothing else", "sub s\nend namespace\nend sub\n", "0x4 s @1-3\n"},
    {"block keyword is not matched", "sub foo\nend function\n", "0x4 foo @1-2\n"},
    {"end if closes nothing", "sub foo\nif a then\nend if\nend sub\n", "0x4 foo @1-4\n"},
    {"surplus ends close nothing", "end sub\nend type\nend\n", ""},
    {"open block leaves the root open", "sub foo\nx = 1\n", "0x4 foo @1\n", true},
    {"using list", "using A.B, Z\n", "0x400000 A.B @1\n0x400000 Z @1\n"},
    {"print using adds nothing", "print using \"##.##\"; x\n", ""},
    {"using stops at an odd token", "using A = 1\n", ""},
    {"private sub", "private sub s\nend sub\n", "0x4 s p=private @1-2\n"},
    {"public function", "public function f() as integer\nend function\n",
     "0x2 f p=public t=integer() @1-2\n"},
    {"protected word alone", "protected x as integer\n", ""},
    {"sub with a comma is a list", "sub a, b\n", ""},
    {"assignment to the function result", "function f() as integer\nfunction = 5\nend function\n",
     "0x2 f t=integer() @1-3\n"},
    {"endmacro at the top closes nothing", "#endmacro\n", ""},
    {"declare at the top", "declare sub s (x as integer)\n", "0x4 s t=(x as integer) @1\n"},
    {"declare of something else", "declare x\n", ""},
    {"function header cut by the end of the tokens", "function _", ""},
    {"root of an empty text", "   ", ""},
};

TEST(ParserTest, FrameRules) {
  expectTrees(kFrameCases);
}

// The name given to the parse, with the kind and the name that its root must have. The two names
// differ where the given one holds backslashes.
struct RootCase {
  const char* documentName;
  NodeKind kind;
  const char* name;
};

// The kind follows from the last characters of the whole name, in either case: "MAIN.BAS" and a
// bare ".bas" count, while "a.bas.txt", "x.basic" and "dir.bas\file" do not, since their .bas is
// not at the end. The root's name keeps its case and gets forward slashes for backslashes.
TEST(ParserTest, RootKindAndName) {
  const RootCase cases[] = {
      {"D:\\src\\main.bas", NodeKind::BasRoot, "D:/src/main.bas"},
      {"util.BI", NodeKind::OtherRoot, "util.BI"},
      {"MAIN.BAS", NodeKind::BasRoot, "MAIN.BAS"},
      {"Main.Bas", NodeKind::BasRoot, "Main.Bas"},
      {"noextension", NodeKind::OtherRoot, "noextension"},
      {"a.bas.txt", NodeKind::OtherRoot, "a.bas.txt"},
      {"dir.bas\\file", NodeKind::OtherRoot, "dir.bas/file"},
      {"x.basic", NodeKind::OtherRoot, "x.basic"},
      {".bas", NodeKind::BasRoot, ".bas"},
      {"", NodeKind::OtherRoot, ""},
  };
  for (const RootCase& c : cases) {
    OutlineParser parser;
    // A string of its own, so that a change made in place can be seen afterwards. For the first
    // row the root is called D:/src/main.bas while this string must still hold the backslashes.
    std::string name = c.documentName;
    OutlineNode* root = outlineText(parser, "dim x as integer\n", name);
    EXPECT_EQ(root->kind, c.kind) << c.documentName;
    EXPECT_EQ(root->name(), c.name) << c.documentName;
    EXPECT_EQ(name, c.documentName) << "the caller's name stays as it was";
    EXPECT_EQ(root->line, 0);
    EXPECT_EQ(root->parent, nullptr);
    destroyTree(root);
  }
}

// Feeds the parser a hand-made list through setTokens, without the tokenizer. Line ends by
// themselves must give a bare root that counts as closed, since no block was ever opened.
TEST(ParserTest, OnlyEndOfLineTokens) {
  const Token tokens[] = {{TokenKind::EndOfLine, 1, "\n"}, {TokenKind::EndOfLine, 2, "\n"}};
  OutlineParser parser;
  setTokens(parser, tokens, 2);
  OutlineNode* root = parse(parser, "x.bas");
  EXPECT_EQ(sonCount(root), 0);
  EXPECT_EQ(root->tail, kTailAllClosed);
  destroyTree(root);
}

TEST(ParserTest, CursorReadsTheSentinelBeyondEitherEnd) {
  const Token tokens[] = {{TokenKind::Identifier, 1, "a"}, {TokenKind::Identifier, 1, "b"}};
  OutlineParser parser;
  setTokens(parser, tokens, 2);
  // The cursor starts at 0, so this asks for index -1.
  EXPECT_EQ(previousToken(parser).kind, TokenKind::Equals);
  EXPECT_EQ(previousToken(parser).line, 0);
  EXPECT_EQ(currentToken(parser).text(), "a");
  EXPECT_EQ(nextToken(parser).text(), "b");
  // Index 0 + 2 equals the count of 2, the first place after the list.
  EXPECT_EQ(tokenAfterNext(parser).kind, TokenKind::Equals);
  advance(parser);
  EXPECT_EQ(previousToken(parser).text(), "a");
  // The cursor is now at 1, so next means index 2, which is already outside.
  EXPECT_EQ(nextToken(parser).text(), "");
  advance(parser);
  advance(parser);  // stays at the count
  // Three advances over two tokens: 0 to 1, 1 to 2, then no move. Without the stop at the count,
  // previousToken below would no longer give the last token, "b".
  EXPECT_EQ(parser.position, 2);
  EXPECT_EQ(currentToken(parser).kind, TokenKind::Equals);
  EXPECT_EQ(previousToken(parser).text(), "b");
}

// The nine-line worked example, field by field.
TEST(ParserTest, DemoDocument) {
  // The literals join into one text, one source line to each, so the line numbers in the table
  // below can be counted off here. It mixes an include, a type with a field and a declared member,
  // and that member's definition with a local variable.
  const char* source =
      "#include once \"vec.bi\"\n"
      "Type Vec\n"
      "  x As Single\n"
      "  Declare Function Length() As Single\n"
      "End Type\n"
      "Function Vec.Length() As Single\n"
      "  Dim r As Single\n"
      "  Return r\n"
      "End Function\n";
  OutlineParser parser;
  OutlineNode* root = outlineText(parser, source, "demo.bas");
  // One node with the values its fields must have. The node is a pointer into the tree, so the
  // tree has to live until the loop over the rows is done.
  struct Expected {
    const OutlineNode* node;
    const char* name;
    NodeKind kind;
    const char* type;
    int32_t line;
    int32_t tail;
    int32_t sons;
  };
  // The counts are checked with ASSERT because the lines below take sons by index; with fewer sons
  // there would be nothing at those places to read.
  ASSERT_EQ(sonCount(root), 3);
  const OutlineNode* type = sonAt(root, 1);
  const OutlineNode* function = sonAt(root, 2);
  ASSERT_EQ(sonCount(type), 2);
  ASSERT_EQ(sonCount(function), 1);
  // The kinds stand as plain numbers, so the rows also fix the values behind the NodeKind names,
  // which the rendered trees print. A node of one line has tail equal to line (3, 3), a block has
  // the line of its end (Vec: 2, 5), and the closed root has 0x7FFFFFFF. The definition Vec.Length
  // is a son of the root, not of Vec.
  const Expected rows[] = {
      {root, "demo.bas", static_cast<NodeKind>(0x4000), "", 0, 0x7FFFFFFF, 3},
      {sonAt(root, 0), "vec.bi", static_cast<NodeKind>(0x800), "", 1, 1, 0},
      {type, "Vec", static_cast<NodeKind>(0x80), "", 2, 5, 2},
      {sonAt(type, 0), "x", static_cast<NodeKind>(0x1), "single", 3, 3, 0},
      {sonAt(type, 1), "Length", static_cast<NodeKind>(0x2), "single()", 4, 4, 0},
      {function, "Vec.Length", static_cast<NodeKind>(0x2), "single()", 6, 9, 1},
      {sonAt(function, 0), "r", static_cast<NodeKind>(0x1), "single", 7, 7, 0},
  };
  for (const Expected& e : rows) {
    EXPECT_EQ(e.node->name(), e.name);
    EXPECT_EQ(e.node->kind, e.kind) << e.name;
    // "Single" in the source is "single" here: the type text of this built-in is in lower case,
    // while names such as Vec and Length keep the case they were written in.
    EXPECT_EQ(e.node->type(), e.type) << e.name;
    EXPECT_EQ(e.node->line, e.line) << e.name;
    EXPECT_EQ(e.node->tail, e.tail) << e.name;
    EXPECT_EQ(e.node->sonCount, e.sons) << e.name;
    EXPECT_EQ(e.node->prot(), "") << e.name;
    EXPECT_EQ(e.node->base(), "") << e.name;
  }
  // The links upwards are compared by address. The rendered text does not show them, so a node
  // hung below the right father with a wrong parent would pass the table tests' text comparison.
  EXPECT_EQ(sonAt(type, 0)->parent, type);
  EXPECT_EQ(sonAt(function, 0)->parent, function);
  destroyTree(root);
}

// Procedure and operator headers.
const TreeCase kProcedureCases[] = {
    {"sub main", "Sub Main\nEnd Sub\n", "0x4 Main @1-2\n"},
    {"declared function with lib and alias",
     "Declare Function Ticks Lib \"kernel32\" Alias \"GetTickCount\" () As ULong\n",
     "0x2 Ticks t=ULong() @1\n"},
    {"unquoted lib name", "Declare Function Ticks Lib kernel32 () As ULong\n", ""},
    {"unquoted alias", "Sub s Alias foo ()\nEnd Sub\n", ""},
    {"qualified name", "Function T.Area() As Double\nEnd Function\n",
     "0x2 T.Area t=double() @1-2\n"},
    {"every level of qualification", "Sub A.B.C()\nEnd Sub\n", "0x4 A.B.C t=() @1-2\n"},
    {"parameter text",
     "Function Area (ByVal w As Integer, h As Single Ptr) As Double\nEnd Function\n",
     "0x2 Area t=double(w As integer,h As single*) @1-2\n  0x40 w t=integer @1\n"
     "  0x40 h t=single* @1\n"},
    {"string default with a comma", "Sub f (a As Integer, b As String = \"x,y\")\nEnd Sub\n",
     "0x4 f t=(a As integer,b As string) @1-2\n  0x40 a t=integer @1\n  0x40 b t=string @1\n"},
    {"default in parentheses", "Sub f (a As Integer = max(1, 2), b As Long)\nEnd Sub\n",
     "0x4 f t=(a As integer,b As Long) @1-2\n  0x40 a t=integer @1\n  0x40 b t=Long @1\n"},
    {"function pointer parameter",
     "Sub f (ByVal cb As Function (ByVal n As Integer) As Integer)\nEnd Sub\n",
     "0x4 f t=(cb As Function(n As integer) As integer) @1-2\n  0x40 n t=integer @1\n"
     "  0x2 cb t=integer(n As integer) @1\n"},
    {"sub pointer parameter", "Sub f (cb As Sub (x As Integer), y As Byte)\nEnd Sub\n",
     "0x4 f t=(cb As Sub(x As integer),y As byte) @1-2\n  0x40 x t=integer @1\n"
     "  0x4 cb t=(x As integer) @1\n  0x40 y t=byte @1\n"},
    {"pointer parameter without its as", "Sub f (cb As Function (x As Integer))\nEnd Sub\n",
     "0x4 f @1-2\n  0x40 x t=integer @1\n"},
    {"array, const and unsigned parameters",
     "Sub f (a() As Integer, ByRef s As Const String, u As Unsigned Short)\nEnd Sub\n",
     "0x4 f t=(a() As integer,s As Const string,u As ushort) @1-2\n  0x40 a() t=integer @1\n"
     "  0x40 s t=string @1\n  0x40 u t=ushort @1\n"},
    {"parameters without types", "Sub f (a, b)\nEnd Sub\n", "0x4 f t=(a , b) @1-2\n"},
    {"qualified parameter type", "Sub f (p As ns.Klass Ptr)\nEnd Sub\n",
     "0x4 f t=(p As ns.Klass*) @1-2\n  0x40 p t=ns.Klass* @1\n"},
    {"built types in a pointer parameter and after it",
     "Sub f (cb As Function (x As a.B Ptr) As c.D Ptr, y As e.F)\nEnd Sub\n",
     "0x4 f t=(cb As Function(x As a.B*) As c.D*,y As e.F) @1-2\n  0x40 x t=a.B* @1\n"
     "  0x2 cb t=c.D*(x As a.B*) @1\n  0x40 y t=e.F @1\n"},
    {"declaration adds no parameter nodes", "Declare Sub f (a As Integer)\n",
     "0x4 f t=(a As integer) @1\n"},
    {"byref result and static", "Function f () ByRef As Integer Static\nEnd Function\n",
     "0x2 f t=integer() @1-2\n"},
    {"static sub", "Sub Counter () Static\nEnd Sub\n", "0x4 Counter t=() @1-2\n"},
    {"calling convention and overload", "Sub s Cdecl Overload (x As Integer)\nEnd Sub\n",
     "0x4 s t=(x As integer) @1-2\n  0x40 x t=integer @1\n"},
    {"declared with convention before the name", "Declare Sub StdCall s ()\n", "0x4 s t=() @1\n"},
    {"result type that is no type", "Function f () As 5\nEnd Function\n", "0x2 f @1-2\n"},
    {"property", "Property T.Size () As Integer\nEnd Property\n", "0x8 T.Size t=integer() @1-2\n"},
    {"constructor definition", "Constructor Vec (x As Single)\nEnd Constructor\n",
     "0x10 Vec t=(x As single) @1-2\n  0x40 x t=single @1\n"},
    {"destructor definition", "Destructor Vec\nEnd Destructor\n", "0x20 Vec @1-2\n"},
    {"assignment is no header", "Function = 5\n", ""},
    {"operator plus", "Operator + (a As T, b As T) As T\nEnd Operator\n",
     "0x100000 + t=T(a As T,b As T) @1-2\n  0x40 a t=T @1\n  0x40 b t=T @1\n"},
    {"compound member operator", "Operator T.+= (rhs As T)\nEnd Operator\n",
     "0x100000 T.+= t=(rhs As T) @1-2\n  0x40 rhs t=T @1\n"},
    {"not equal", "Operator <> (a As T, b As T) As Integer\nEnd Operator\n",
     "0x100000 <> t=integer(a As T,b As T) @1-2\n  0x40 a t=T @1\n  0x40 b t=T @1\n"},
    {"arrow", "Operator -> () As T Ptr\nEnd Operator\n", "0x100000 -> t=T*() @1-2\n"},
    {"comparison pairs",
     "Operator <= (a As T) As Integer\nEnd Operator\nOperator >= (a As T) As Integer\nEnd "
     "Operator\n",
     "0x100000 <= t=integer(a As T) @1-2\n  0x40 a t=T @1\n"
     "0x100000 >= t=integer(a As T) @3-4\n  0x40 a t=T @3\n"},
    {"equals and less",
     "Operator = (a As T) As Integer\nEnd Operator\nOperator < (a As T) As Integer\nEnd Operator\n",
     "0x100000 = t=integer(a As T) @1-2\n  0x40 a t=T @1\n"
     "0x100000 < t=integer(a As T) @3-4\n  0x40 a t=T @3\n"},
    {"let", "Operator T.Let (v As Integer)\nEnd Operator\n",
     "0x100000 T.Let t=(v As integer) @1-2\n  0x40 v t=integer @1\n"},
    {"keyword compound assignment", "Operator T.Shl= (n As Integer)\nEnd Operator\n",
     "0x100000 T.Shl= t=(n As integer) @1-2\n  0x40 n t=integer @1\n"},
    {"member cast", "Operator T.Cast () As String\nEnd Operator\n",
     "0x100000 T.Cast t=string() @1-2\n"},
    {"address of", "Operator @ () As T Ptr\nEnd Operator\n", "0x100000 @ t=T*() @1-2\n"},
    {"address of with parameters makes no node", "Operator @ (ByRef a As T) As T Ptr\n", ""},
    {"intrinsic", "Operator Abs (a As T) As T\nEnd Operator\n",
     "0x100000 Abs t=T(a As T) @1-2\n  0x40 a t=T @1\n"},
    {"not", "Operator Not (a As T) As T\nEnd Operator\n",
     "0x100000 Not t=T(a As T) @1-2\n  0x40 a t=T @1\n"},
    {"index", "Operator T.[] (i As Integer) ByRef As Byte\nEnd Operator\n",
     "0x100000 T.[] t=byte(i As integer) @1-2\n  0x40 i t=integer @1\n"},
    {"new with result", "Operator T.New (size As UInteger) As Any Ptr\nEnd Operator\n",
     "0x100000 T.New t=(size As uinteger) @1-2\n  0x40 size t=uinteger @1\n"},
    {"new array", "Operator New[] (size As UInteger) As Any Ptr\nEnd Operator\n",
     "0x100000 New[] t=any*(size As uinteger) @1-2\n  0x40 size t=uinteger @1\n"},
    {"delete", "Operator Delete (p As Any Ptr)\nEnd Operator\n",
     "0x100000 Delete t=(p As any*) @1-2\n  0x40 p t=any* @1\n"},
    {"operator without result stays untyped", "Operator - (a As T)\nEnd Operator\n",
     "0x100000 - @1-2\n  0x40 a t=T @1\n"},
    {"unknown operator", "Operator Foo (x As T)\nEnd Operator\n", ""},
    {"operator without parameters", "Operator + x\n", ""},
    {"lib only in declarations", "Sub s Lib \"x\"\nEnd Sub\n", "0x4 s @1-2\n"},
    {"one identifier after the name is skipped", "Sub s Foo ()\nEnd Sub\n", "0x4 s t=() @1-2\n"},
    {"naked and convention", "Function f Naked Cdecl () As Integer\nEnd Function\n",
     "0x2 f t=integer() @1-2\n"},
    {"export", "Sub s () Export\nEnd Sub\n", "0x4 s t=() @1-2\n"},
    {"anything after the header leaves it untyped", "Sub s () x\nEnd Sub\n", "0x4 s @1-2\n"},
    {"a stray word after a declaration", "Declare Sub s () x\n", "0x4 s t=() @1\n"},
    // A declaration may be named by the constructor or destructor keyword after any procedure
    // keyword; a definition may not.
    {"declared sub named constructor", "Declare Sub Constructor ()\n", "0x4 Constructor t=() @1\n"},
    {"member function named destructor",
     "Type T\n  Declare Function Destructor () As Integer\nEnd Type\n",
     "0x80 T @1-3\n  0x2 Destructor t=integer() @2\n"},
    {"definition named by a keyword", "Sub Constructor ()\nEnd Sub\n", ""},
    // A procedure's result skips one const before the type-name rule; an operator's does not,
    // so the rule's own const skip leaves "unsigned" where a type name should stand.
    {"function result after const unsigned",
     "Function f () As Const Unsigned Integer\nEnd Function\n", "0x2 f t=uinteger() @1-2\n"},
    {"cast result after const unsigned",
     "Operator Cast () As Const Unsigned Integer\nEnd Operator\n", "0x100000 Cast t=() @1-2\n"},
    {"cast result after const", "Operator Cast () As Const ZString Ptr\nEnd Operator\n",
     "0x100000 Cast t=zstring*() @1-2\n"},
    {"operator result after const unsigned", "Declare Operator + (a As T) As Const Unsigned Long\n",
     "0x100000 + t=(a As T) @1\n"},
};

// A type text is the result followed by the parameters: "As Double" after (w, h) gives double(w As
// integer,h As single*). ByVal, ByRef and default values drop out, and Ptr becomes a star.
// Definitions also get a 0x40 node per plain parameter and declarations get none. The parameters
// of a procedure pointer come before the pointer itself, on the same level. A definition whose
// header ends in something unexpected keeps its node but loses its type: "Sub s () x".
TEST(ParserTest, ProcedureAndOperatorHeaders) {
  expectTrees(kProcedureCases);
}

TEST(ParserTest, ParameterTextsOfEveryLength) {
  // A header's parameter text is built in room kept from one header to the next: lists of any
  // length come out whole, a short list after a long one keeps nothing of it, and a list given
  // up after a long one leaves no text.
  for (int count : {1, 3, 40, 700}) {
    // Two strings grow side by side: params is the list as it is written in the source, text is
    // what the parser must make of it.
    std::string params, text;
    for (int i = 0; i < count; i++) {
      // The tail of x letters runs from 0 to 22 and starts again, so neighbouring names differ in
      // length: p0, p1x, p2xx, up to p22, then p23 with none. The text thus grows by uneven steps.
      std::string name = "p" + std::to_string(i) + std::string(static_cast<size_t>(i % 23), 'x');
      params += (i > 0 ? ", byval " : "byval ") + name + " as const zstring ptr";
      // For the first two parameters this gives "p0 as const zstring*,p1x as const zstring*":
      // byval is gone, ptr is a star and no blank follows the comma.
      text += (i > 0 ? "," : "") + name + " as const zstring*";
    }
    // The order of the four headers is the point of the test. The short list of g comes right
    // after the long one of f, so leftovers would show in it. The list of h is long too but ends
    // in "function bad", which has no parameter list, so it is given up after much text has been
    // built. The definition s then has to come out whole again.
    const std::string source = "declare function f(" + params + ") as integer\n" +
                               "declare sub g(n as long)\n" + "declare sub h(" + params +
                               ", byval cb as function bad)\n" + "sub s(" + params + ")\nend sub\n";
    OutlineParser parser;
    OutlineNode* root = outlineText(parser, source);
    // A header that ran on into the next one would give fewer than four nodes, and the reads by
    // index below depend on the number.
    ASSERT_EQ(sonCount(root), 4) << count;
    EXPECT_EQ(sonAt(root, 0)->type(), "integer(" + text + ")") << count;
    EXPECT_EQ(sonAt(root, 1)->type(), "(n as long)") << count;
    // A list that is given up leaves the type empty rather than cut short; the node of the
    // declaration itself stays.
    EXPECT_EQ(sonAt(root, 2)->type(), "") << count;
    const OutlineNode* body = sonAt(root, 3);
    EXPECT_EQ(body->type(), "(" + text + ")") << count;
    // Of the four, s is the one definition, so it is the one with a node for each parameter: 700
    // sons in the last round. The count must hold before the last son is read below.
    ASSERT_EQ(sonCount(body), count);
    // The parameter's own node drops the const that the header's text keeps: "zstring*" here,
    // "const zstring*" there.
    EXPECT_EQ(sonAt(body, count - 1)->type(), "zstring*") << count;
    EXPECT_EQ(checkTree(root, source), "") << count;
    destroyTree(root);
  }
}

// Types, classes, unions and enumerations.
const TreeCase kTypeCases[] = {
    {"fields", "Type Point\n  x As Integer\n  y As Integer\nEnd Type\n",
     "0x80 Point @1-4\n  0x1 x t=integer @2\n  0x1 y t=integer @3\n"},
    {"extends", "Type Vec Extends Object\nEnd Type\n", "0x80 Vec b=Object @1-2\n"},
    {"extends a qualified base", "Type Vec Extends ns.Base\nEnd Type\n",
     "0x80 Vec b=ns.Base @1-2\n"},
    {"field alignment", "Type T Field = 1\n  a As Byte\nEnd Type\n",
     "0x80 T @1-3\n  0x1 a t=byte @2\n"},
    {"field without equals", "Type T Field 1\nEnd Type\n", ""},
    {"colon after the name opens the block", "Type T : a As Byte\nEnd Type\n",
     "0x80 T @1-2\n  0x1 a t=byte @1\n"},
    {"access sections",
     "Type T\nPrivate:\n  Declare Sub Reset()\nProtected:\n  n As Integer\nPublic:\n  "
     "Declare Constructor ()\nEnd Type\n",
     "0x80 T @1-8\n  0x4 Reset p=private t=() @3\n  0x1 n p=protected t=integer @5\n"
     "  0x10 Constructor p=public t=() @7\n"},
    {"access word without colon", "Type T\n  Private x As Integer\nEnd Type\n",
     "0x80 T @1-3\n  0x1 x t=integer @2\n"},
    {"fields of one type", "Type T\n  As ZString * 32 name1, name2\nEnd Type\n",
     "0x80 T @1-3\n  0x1 name1 t=zstring @2\n  0x1 name2 t=zstring @2\n"},
    {"field list with bounds, bits and initialisers",
     "Type T\n  As Integer a(0 To 3), b : 4 = 1, c = (1, 2)\nEnd Type\n",
     "0x80 T @1-3\n  0x1 a(0 to 3) t=integer @2\n  0x1 b t=integer @2\n  0x1 c t=integer @2\n"},
    {"pointer to pointer", "Type T\n  a As Byte Ptr Ptr\nEnd Type\n",
     "0x80 T @1-3\n  0x1 a t=byte** @2\n"},
    {"fields of one built type", "Type T\n  As UByte Ptr Ptr p, q(1 To 2)\nEnd Type\n",
     "0x80 T @1-3\n  0x1 p t=ubyte** @2\n  0x1 q(1 to 2) t=ubyte** @2\n"},
    {"procedure-pointer field with built types",
     "Type T\n  cb As Function (n As a.B) As c.D Ptr\nEnd Type\n",
     "0x80 T @1-3\n  0x2 cb t=c.D*(n As a.B) @2\n"},
    {"bit field", "Type T\n  b : 3 As Integer\nEnd Type\n", "0x80 T @1-3\n  0x1 b t=integer @2\n"},
    {"bit width that is no number ends the body",
     "Type T\n  b : w As Integer\n  c As Integer\nEnd Type\n", "0x80 T @1-4\n"},
    {"array field and initialisers",
     "Type T\n  buf(0 To 9) As UByte\n  s As String = \"x\"\n  k As Integer = K0\nEnd Type\n",
     "0x80 T @1-5\n  0x1 buf(0 to 9) t=ubyte @2\n  0x1 s t=string @3\n  0x1 k t=integer @4\n"},
    {"initialiser that is an expression",
     "Type T\n  a As Integer = (1)\n  b As Integer\nEnd Type\n",
     "0x80 T @1-4\n  0x1 a t=integer @2\n  0x1 b t=integer @3\n"},
    {"nested union",
     "Type T\n  Union\n    a As Integer\n    b As Single\n  End Union\n  c As Byte\nEnd Type\n",
     "0x80 T @1-7\n  0x200 \"\" @2-5\n    0x1 a t=integer @3\n    0x1 b t=single @4\n"
     "  0x1 c t=byte @6\n"},
    {"nested type in a union",
     "Union U\n  Type\n    lo As Short\n  End Type\n  all As Long\nEnd Union\n",
     "0x200 U @1-6\n  0x80 \"\" @2-4\n    0x1 lo t=short @3\n  0x1 all t=Long @5\n"},
    {"type alias of a sub pointer", "Type Handler As Sub (ByVal x As Integer)\n",
     "0x4 Handler t=(x As integer) @1\n"},
    {"type alias of a function pointer", "Type F As Function (a As Integer) As Integer\n",
     "0x2 F t=integer(a As integer) @1\n"},
    {"type alias", "Type Alias2 As Integer Ptr\n", "0x2000 Alias2 t=integer* @1\n"},
    {"alias followed by more", "Type A As Integer x\n", ""},
    {"member of an expression", "x.type = 1\n", ""},
    {"enumeration", "Enum Colors\n  Red = 1\n  Green\n  Blue\nEnd Enum\n",
     "0x100 Colors @1-5\n  0x1000 Red @2\n  0x1000 Green @3\n  0x1000 Blue @4\n"},
    {"enumeration members on one line", "Enum\n  A, B = 2, C\nEnd Enum\n",
     "0x100 \"\" @1-3\n  0x1000 A @2\n  0x1000 B @2\n  0x1000 C @2\n"},
    {"enumeration member value with a comma", "Enum E\n  A = f(1, 2)\n  B\nEnd Enum\n",
     "0x100 E @1-4\n  0x1000 A @2\n"},
    {"enum explicit", "Enum E Explicit\n  A\nEnd Enum\n", "0x100 E @1-3\n  0x1000 A @2\n"},
    {"enumeration stops at a keyword", "Enum E\n  A\n  Step\n  B\nEnd Enum\n",
     "0x100 E @1-5\n  0x1000 A @2\n"},
    {"enumeration in a type",
     "Type T\n  Enum Kind\n    A\n    B\n  End Enum\n  k As Kind\nEnd Type\n",
     "0x80 T @1-7\n  0x100 Kind @2-5\n    0x1000 A @3\n    0x1000 B @4\n  0x1 k t=Kind @6\n"},
    {"class closed by end class", "Class C\n  x As Integer\nEnd Class\n",
     "0x400 C @1-3\n  0x1 x t=integer @2\n"},
    {"class closed by end type", "Class C\nEnd Type\n", "0x400 C @1-2\n"},
    {"member procedures",
     "Type T\n  Declare Static Function Create () As T\n  Declare Property Size () As Integer\n"
     "  Declare Destructor ()\n  Declare Operator Cast () As String\n  Declare Abstract Sub Go ()\n"
     "End Type\n",
     "0x80 T @1-7\n  0x2 Create t=T() @2\n  0x8 Size t=integer() @3\n  0x20 Destructor t=() @4\n"
     "  0x100000 Cast t=string() @5\n  0x4 Go t=() @6\n"},
    {"declare virtual function in a body",
     "Type T Extends Object\n  Declare Virtual Function F () As Integer\n  x As Integer\nEnd "
     "Type\n",
     "0x80 T b=Object @1-4\n  0x2 F t=integer() @2\n  0x1 x t=integer @3\n"},
    {"declare static virtural sub in a body",
     "Type T\n  Declare Static Virtural Sub s ()\n  x As Integer\nEnd Type\nEnd Type\n",
     "0x80 T @1-4\n  0x4 s t=() @2\n  0x1 x t=integer @3\n"},
    {"declare virtural static sub in a body",
     "Type T\n  Declare Virtural Static Sub s ()\nEnd Type\n", "0x80 T @1-3\n  0x4 s t=() @2\n"},

    {"declare static virtural after the body returned",
     "Type T\n  Declare Virtual Sub a ()\n  Declare Static Virtural Sub s ()\nEnd Type\n",
     "0x80 T @1-4\n  0x4 a t=() @2\n  0x4 s t=() @3\n"},
    {"dim and directives in a body",
     "Type T\n  Dim x As Integer\n  #include \"t.bi\"\n  Static As Integer k\nEnd Type\n",
     "0x80 T @1-5\n  0x1 x t=integer @2\n  0x800 t.bi @3\n  0x1 k t=integer @4\n"},
    {"procedure-pointer field", "Type T\n  cb As Function (n As Integer) As Integer\nEnd Type\n",
     "0x80 T @1-3\n  0x2 cb t=integer(n As integer) @2\n"},
    {"field named like a keyword", "Type T\n  next As Integer\nEnd Type\n",
     "0x80 T @1-3\n  0x1 next t=integer @2\n"},
    {"unclosed type", "Type T\n  x As Integer\n", "0x80 T @1\n  0x1 x t=integer @2\n", true},
};

TEST(ParserTest, TypesAndEnumerations) {
  expectTrees(kTypeCases);
}

// Variable statements.
const TreeCase kVariableCases[] = {
    {"type first shared", "Dim Shared As Integer a, b(1 To 10)\n",
     "0x1 a p=shared t=integer @1\n0x1 b(1 to 10) p=shared t=integer @1\n"},
    {"one built type for every name", "Dim As ns.K Ptr a, b(2), c\n",
     "0x1 a t=ns.K* @1\n0x1 b(2) t=ns.K* @1\n0x1 c t=ns.K* @1\n"},
    {"name first shared keeps no prot", "Dim Shared x As Integer\n", "0x1 x t=integer @1\n"},
    {"pointer and string length", "Dim p As ZString Ptr, s As String * 20\n",
     "0x1 p t=zstring* @1\n0x1 s t=string @1\n"},
    {"first name without a type", "Dim a, b As Integer\n", ""},
    {"initialiser before the next name", "Dim x As Integer = 5, y As Integer\n",
     "0x1 x t=integer @1\n0x1 y t=integer @1\n"},
    {"comma inside parentheses", "Dim As Integer a = (1 + 2), b\n",
     "0x1 a t=integer @1\n0x1 b t=integer @1\n"},
    {"comma inside braces", "Dim As Integer a(1) = {1, 2}, b\n",
     "0x1 a(1) t=integer @1\n0x1 b t=integer @1\n"},
    {"type first stops at an odd token", "Dim As Integer a b\n", ""},
    {"type first with an empty type", "Dim As 5 a\n", ""},
    {"redim preserve", "ReDim Preserve buf(n) As Byte\n", "0x1 buf(n) t=byte @1\n"},
    {"redim without a type", "ReDim buf(n)\n", ""},
    {"static and common", "Static s As Single\nCommon Shared c As Double\n",
     "0x1 s t=single @1\n0x1 c t=double @2\n"},
    {"unsigned and qualified types", "Dim a As Unsigned LongInt, c As ns.T\n",
     "0x1 a t=ulongint @1\n0x1 c t=ns.T @1\n"},
    {"empty type ends the names", "Dim a As Unsigned, c As Integer\n", ""},
    {"multidimensional bounds", "Dim m(0 To 9, 1 To 3) As Single\n",
     "0x1 m(0 to 9,1 to 3) t=single @1\n"},
    {"const single", "Const PI = 3.14\n", "0x1 PI t=single @1\n"},
    {"const integer", "Const N = 10\n", "0x1 N t=integer @1\n"},
    {"const from an identifier", "Const M = N\n", "0x1 M t=integer @1\n"},
    {"const string", "Const NAME = \"x\"\n", "0x1 NAME t=string @1\n"},
    {"const list", "Const A = 1, B = 2\n", "0x1 A t=integer @1\n0x1 B t=integer @1\n"},
    {"const expression", "Const C = N + 1\n", "0x1 C @1\n"},
    {"const with a type", "Const K As Integer = 5\n", "0x1 K t=integer @1\n"},
    {"procedure pointer variable", "Dim cb As Sub (ByVal x As Integer)\n",
     "0x4 cb t=(x As integer) @1\n"},
    {"function pointer variable", "Dim fp As Function (a As Integer) As Integer\n",
     "0x2 fp t=integer(a As integer) @1\n"},
    {"locals land in their procedure", "Sub s\n  Dim i As Integer\nEnd Sub\n",
     "0x4 s @1-3\n  0x1 i t=integer @2\n"},
    {"var integer", "Var n = 42\n", "0x1 n t=integer @1\n"},
    {"var double", "Var d = 4.5\n", "0x1 d t=double @1\n"},
    {"var new", "Var p = New Foo(1)\n", "0x1 p t=Foo @1\n"},
    {"var new qualified", "Var p = New ns.Foo\n", "0x1 p t=ns.Foo @1\n"},
    {"var call", "Var q = GetIt(1)\n", "0x1 q b=GetIt @1\n"},
    {"var expression", "Var t = a + b\n", "0x1 t b=a+b @1\n"},
    {"var string shared", "Var Shared s = \"x\"\n", "0x1 s t=string @1\n"},
    {"var cast", "Var c = Cast(Integer Ptr, p)\n", "0x1 c t=IntegerPtr b=,p) @1\n"},
    {"var with a type", "Var x As Integer = 1\n", ""},
};

// The place of the type matters. "Dim Shared As Integer a" gives p=shared, "Dim Shared x As
// Integer" does not. With the type first, an odd token loses the whole statement: "Dim As Integer
// a b" gives no node. Without a written type the first value decides, and not alike for both
// words: 3.14 makes a const single, 4.5 makes a var double. A var set from a call or an expression
// has no type and keeps that text as b=.
TEST(ParserTest, VariableStatements) {
  expectTrees(kVariableCases);
}

// Real code read statement by statement. Each row is a misreading that the rules above would
// make of a form found in real sources; the row gives the tree a reader of the language expects.

// A block word opens a block only at a statement's start: after a line end, a ":", the then or
// else of a one-line if, or only statement prefixes. Elsewhere it is a name.
const TreeCase kStatementStartCases[] = {
    {"scope after an arrow", "sub s\n  x = p->scope\nend sub\n", "0x4 s @1-3\n"},
    {"type and class after an arrow",
     "sub s\n  select case( n->type )\n  end select\n  x = expr->class\nend sub\n", "0x4 s @1-5\n"},
    {"a macro parameter named type", "#define F(type) sizeof(type)\ndim x as integer\n",
     "0x80002 F t=(type) @1\n0x1 x t=integer @2\n"},
    {"using after a directive word", "#print Using multi-threaded library\n", ""},
    {"with after a dot", "sub s\n  parser.stmt.with = NULL\nend sub\n", "0x4 s @1-3\n"},
    // The places where a block may open.
    {"a block after then", "if a then scope\nend scope\n", "0x40000 \"\" @1-2\n"},
    {"prefixes before the keyword", "sub s\nend sub\nprivate static sub t\nend sub\n",
     "0x4 s @1-2\n0x4 t @3-4\n"},
};

// The rows work by what is absent: if "p->scope" opened a block, a 0x40000 node would stand below
// s, and if the macro parameter "type" did, the dim after it would become a field. The last rows
// show the other side, where a block does open after then and after prefixes.
TEST(ParserTest, BlocksOpenOnlyAtAStatementsStart) {
  expectTrees(kStatementStartCases);
}

// FreeBASIC has no nested procedures: inside a body no header opens anything, and the body ends
// only at its own end, which also ends what was left open inside it.
const TreeCase kProcedureBodyCases[] = {
    {"assignment to an operator's result",
     "operator T.+= (rhs as T)\n  operator = (x)\nend operator\n",
     "0x100000 T.+= t=(rhs as T) @1-3\n  0x40 rhs t=T @1\n"},
    {"a header inside a body", "sub a\nsub b\nend sub\ndim m as integer\n",
     "0x4 a @1-3\n0x1 m t=integer @4\n"},
    {"a block left open inside a body", "sub a\n  with x\nend sub\ndim m as integer\n",
     "0x4 a @1-3\n  0x200000 x @2-3\n0x1 m t=integer @4\n"},
    {"another block word does not end a body", "sub a\n  end with\n  dim y as integer\nend sub\n",
     "0x4 a @1-4\n  0x1 y t=integer @3\n"},
    {"a private word inside a body", "sub a\n  private sub b\nend sub\n", "0x4 a @1-3\n"},
};

TEST(ParserTest, ProcedureBodiesNeverNest) {
  expectTrees(kProcedureBodyCases);
}

// A declaration never opens a body, whatever follows its header.
const TreeCase kDeclarationCases[] = {
    {"a procedure-pointer result", "declare function f() as sub(x as integer)\ndim m as integer\n",
     "0x2 f @1\n0x1 m t=integer @2\n"},
    {"members with words after them",
     "type T\n  declare sub emitLine(x as integer) override\n  declare constructor naked cdecl()\n"
     "  declare abstract operator [](i as integer) byref as T\n"
     "  declare const function a() as long\n  declare const function b() as long\nend type\n"
     "dim m as integer\n",
     "0x80 T @1-7\n  0x4 emitLine t=(x as integer) @2\n  0x10 constructor t=() @3\n"
     "  0x100000 [] t=T(i as integer) @4\n  0x2 a t=long() @5\n  0x2 b t=long() @6\n"
     "0x1 m t=integer @8\n"},
    {"a default that calls", "declare sub t(x as object = Udt(0))\ndim m as integer\n",
     "0x4 t t=(x as object) @1\n0x1 m t=integer @2\n"},
    {"a convention after the name", "declare function f stdcall() as sub()\ndim m as integer\n",
     "0x2 f @1\n0x1 m t=integer @2\n"},
    {"declare virtual operator",
     "type T extends object\n  declare virtual operator cast() as string\nend type\n",
     "0x80 T b=object @1-3\n  0x100000 cast t=string() @2\n"},
    {"a definition after virtual", "virtual sub UDT.vs( )\nend sub\n", "0x4 UDT.vs t=() @1-2\n"},
};

TEST(ParserTest, DeclarationsNeverOpenABody) {
  expectTrees(kDeclarationCases);
}

// Forms of blocks that real code writes.
const TreeCase kBlockFormCases[] = {
    {"a type on one line", "Type T : a as integer : End Type\n",
     "0x80 T @1\n  0x1 a t=integer @1\n"},
    {"an enum on one line", "Enum E : a = 1 : b : End Enum\n",
     "0x100 E @1\n  0x1000 a @1\n  0x1000 b @1\n"},
    {"an enum named by a word of the table", "type T\n  enum Option\n    A\n  end enum\nend type\n",
     "0x80 T @1-5\n  0x100 Option @2-4\n    0x1000 A @3\n"},
    {"a base that is a built-in type", "Type V Extends ZString\nEnd Type\n",
     "0x80 V b=ZString @1-2\n"},
    {"an alignment with a base", "type X extends B field = 1\n  a as byte\nend type\n",
     "0x80 X b=B @1-3\n  0x1 a t=byte @2\n"},
    {"a type with a library name", "type T alias \"T_\"\n  a as byte\nend type\n",
     "0x80 T @1-3\n  0x1 a t=byte @2\n"},
    {"iterator operators",
     "operator T.for ()\nend operator\noperator T.step (byref s as T)\nend operator\n"
     "operator T.next (byref c as T) as integer\nend operator\n",
     "0x100000 T.for t=() @1-2\n0x100000 T.step t=(s as T) @3-4\n  0x40 s t=T @3\n"
     "0x100000 T.next t=integer(c as T) @5-6\n  0x40 c t=T @5\n"},
    {"a private operator of a nested type",
     "private operator Fl.IntVector.let (byref o as IntVector)\nend operator\n",
     "0x100000 Fl.IntVector.let p=private t=(o as IntVector) @1-2\n  0x40 o t=IntVector @1\n"},
    {"the square root operator", "operator sqr ( byref x as T ) as single\nend operator\n",
     "0x100000 sqr t=single(x as T) @1-2\n  0x40 x t=T @1\n"},
    {"a length that is an expression",
     "union U\n  type\n    a as integer\n  end type\n  buff as zstring * N+1\n  type\n"
     "    b as integer\n  end type\nend union\n",
     "0x200 U @1-9\n  0x80 \"\" @2-4\n    0x1 a t=integer @3\n  0x1 buff t=zstring @5\n"
     "  0x80 \"\" @6-8\n    0x1 b t=integer @7\n"},
    {"a named nested type",
     "type A\n  type B\n    x as integer\n  end type\n  y as long\nend type\n",
     "0x80 A @1-6\n  0x80 B @2-4\n    0x1 x t=integer @3\n  0x1 y t=long @5\n"},
    {"a field initialised with any", "type T\n  t as K = any\n  u as K\nend type\n",
     "0x80 T @1-4\n  0x1 t t=K @2\n  0x1 u t=K @3\n"},
};

TEST(ParserTest, BlockFormsOfRealCode) {
  expectTrees(kBlockFormCases);
}

// Every constant of a list, with the type its initialiser suggests only when that is one token;
// every name of a dim.
const TreeCase kConstantAndVariableCases[] = {
    {"constants with expressions",
     "const X = 1 shl 5\nconst V = MAJ + \".\" + MIN\nconst N = cast(any ptr, 0)\nconst F = 256#\n",
     "0x1 X @1\n0x1 V @2\n0x1 N @3\n0x1 F @4\n"},
    {"a list of constants", "const A = 1, B = \"b\", C = 1 + 2\n",
     "0x1 A t=integer @1\n0x1 B t=string @1\n0x1 C @1\n"},
    {"names after initialisers", "dim shared n as integer = 0, maxN as integer = 1\n",
     "0x1 n t=integer @1\n0x1 maxN t=integer @1\n"},
    {"a reference", "dim byref r as T = x\n", "0x1 r t=T @1\n"},
    {"a fixed length that is an expression", "dim as zstring * 6+1 tz\n", "0x1 tz t=zstring @1\n"},
    {"an object", "dim xo as object\n", "0x1 xo t=object @1\n"},
    {"a global array of a namespace", "redim .arr(2 to 2) as integer\n",
     "0x1 arr(2 to 2) t=integer @1\n"},
    {"procedure pointers with initialisers",
     "Dim x As Sub() = ProcPtr( Hello )\ndim pf as function( ) byref as integer = @f1\n",
     "0x4 x t=() @1\n0x2 pf t=integer() @2\n"},
    {"procedure pointers written type first",
     "dim as sub( ) p1, p2\ndim as function(as integer) as integer fn = @foo\n",
     "0x4 p1 t=() @1\n0x4 p2 t=() @1\n0x2 fn t=integer(as integer) @2\n"},
    {"static members defined outside their type", "dim as integer UDT.c, UDT.d\n",
     "0x1 UDT.c t=integer @1\n0x1 UDT.d t=integer @1\n"},
    {"a constant pointer", "dim as integer const ptr cpi = 0\n", "0x1 cpi t=integer* @1\n"},
    {"references in a list", "dim shared byref a as integer = g, byref b as integer = g\n",
     "0x1 a t=integer @1\n0x1 b t=integer @1\n"},
    {"a procedure-pointer field with an initialiser",
     "type T\n  cb as sub() = @f\n  n as integer\nend type\n",
     "0x80 T @1-4\n  0x4 cb t=() @2\n  0x1 n t=integer @3\n"},
};

// A const whose value is more than one token still gets its node, but no type: in "A = 1, B =
// \"b\", C = 1 + 2" the first two are integer and string and C has none. An initialiser is skipped
// up to the comma that ends it, so the names behind it are found. The leading dot of ".arr" is not
// part of the name, and "integer const ptr" comes out as integer*.
TEST(ParserTest, ConstantsAndVariablesOfRealCode) {
  expectTrees(kConstantAndVariableCases);
}

// Names and lines as real code writes them.
const TreeCase kNameCases[] = {
    {"a procedure of a nested type", "Function UDT1.UDT3.returnI3() as integer\nend function\n",
     "0x2 UDT1.UDT3.returnI3 t=integer() @1-2\n"},
    {"a namespace with a library name", "namespace aaa alias \"aaa\"\nend namespace\n",
     "0x10000 aaa t=0 @1-2\n"},
    // A header continued over several lines starts on its first line and ends on its last.
    {"a declaration over several lines",
     "declare function f( _\n  byval a as integer, _\n  byval b as integer) as integer\n",
     "0x2 f t=integer(a as integer,b as integer) @1-3\n"},
    {"a prefix on a line of its own", "private _\nfunction proc (x as T) as T\nend function\n",
     "0x2 proc p=private t=T(x as T) @1-3\n  0x40 x t=T @2\n"},
};

TEST(ParserTest, NamesAndLinesOfRealCode) {
  expectTrees(kNameCases);
}

// Preprocessor lines.
const TreeCase kDirectiveCases[] = {
    {"include with backslashes", "#include once \"inc\\win.bi\"\n", "0x800 inc/win.bi @1\n"},
    {"include without a literal", "#include x\n", ""},
    {"conditions",
     "#ifdef __FB_WIN32__\n#include \"a.bi\"\n#else\n#include \"b.bi\"\n#endif\n#include "
     "\"c.bi\"\n",
     "0x800 a.bi t=__FB_WIN32__ @2\n0x800 b.bi t=!__FB_WIN32__ @4\n0x800 c.bi @6\n"},
    {"ifdef upper-cases", "#ifdef debug\n#include \"a.bi\"\n", "0x800 a.bi t=DEBUG @2\n"},
    {"ifndef keeps case, else upper-cases",
     "#ifndef Guard\n#include \"a.bi\"\n#else\n#include \"b.bi\"\n#endif\n",
     "0x800 a.bi t=!Guard @2\n0x800 b.bi t=GUARD @4\n"},
    {"nested endif empties the condition",
     "#ifdef A\n#ifdef B\n#endif\n#include \"x.bi\"\n#endif\n", "0x800 x.bi @4\n"},
    {"elseif negates without reading", "#ifdef A\n#elseif B\n#include \"x.bi\"\n",
     "0x800 x.bi t=!A @3\n"},
    {"else without a condition", "#else\n#include \"x.bi\"\n", "0x800 x.bi @2\n"},
    {"define number", "#define MAX 100\n", "0x80001 MAX t=integer @1\n"},
    {"define decimal", "#define PI 3.14159\n", "0x80001 PI t=single @1\n"},
    {"define string", "#define TITLE \"x\"\n", "0x80001 TITLE t=string @1\n"},
    {"define identifier", "#define Other Value\n", "0x80001 Other @1\n"},
    {"define whose name is a keyword", "#define ALIAS OTHER\n", ""},
    {"define alone", "#define FOO\n", ""},
    {"define keyword value", "#define FOO Integer\n", ""},
    {"define with parameters", "#define SQR(x) ((x)*(x))\n", "0x80002 SQR t=(x) @1\n"},
    {"define with a parenthesised value", "#define X (1 + 2)\n", "0x80002 X t=(1+2) @1\n"},
    {"define keeps the condition", "#ifdef W\n#define MAX 100\n#include \"a.bi\"\n",
     "0x80001 MAX t=integer @2\n0x800 a.bi t=W @3\n"},
    {"macro", "#macro M(a, b)\n  Dim x As Integer\n#endmacro\n",
     "0x20000 M t=(a,b) @1-3\n  0x40 a @1\n  0x40 b @1\n  0x1 x t=integer @2\n"},
    {"macro without parameters", "#macro M\n#endmacro\n", "0x20000 M @1-2\n"},
    {"empty macro parameter", "#macro M(, b)\n#endmacro\n",
     "0x20000 M t=(,b) @1-2\n  0x40 \"\" @1\n  0x40 b @1\n"},
    {"unterminated macro", "#macro M(a)\n", "0x20000 M t=(a) @1\n  0x40 a @1\n", true},
    {"other directives", "#if defined(X)\n#undef X\n#pragma once\n#libpath \"x\"\n#\n", ""},
};

// The marks kept beside the nodes of variable statements: const, common and shared in either
// word order, on every name of the statement; the printed tree does not show them.
TEST(ParserTest, VariableStatementsMarkConstCommonAndShared) {
  // Checks the marks field directly, since the text comparison of the tables cannot see it. The
  // source puts shared before the type, before the name and after preserve, and sets common, plain
  // dim, var and a local static beside them.
  OutlineParser parser;
  OutlineNode* root = outlineText(parser,
                                  "const LIMIT = 10\n"
                                  "dim shared a as integer, b as integer\n"
                                  "dim shared as integer c, d\n"
                                  "redim preserve shared e(5) as integer\n"
                                  "common f as integer\n"
                                  "dim g as integer\n"
                                  "var shared h = 1\n"
                                  "var i = 1\n"
                                  "sub s()\n  static j as integer\nend sub\n",
                                  "marks.bas");
  // The rows follow the order of the names in the source, one per variable, and are matched by
  // index. The name includes the bounds of an array, hence "e(5)". The values are compared whole,
  // so an extra mark on a node fails as well as a missing one.
  struct Expected {
    const char* name;
    uint8_t marks;
  } expected[] = {{"LIMIT", NodeMark::Constant}, {"a", NodeMark::Shared},
                  {"b", NodeMark::Shared},       {"c", NodeMark::Shared},
                  {"d", NodeMark::Shared},       {"e(5)", NodeMark::Shared},
                  {"f", NodeMark::Common},       {"g", 0},
                  {"h", NodeMark::Shared},       {"i", 0}};
  // Ten variables and the sub make eleven. The count has to be right before the sons are read by
  // index.
  ASSERT_EQ(root->sonCount, 11);
  for (int i = 0; i < 10; i++) {
    // The name is compared before the marks, so a shift in the order of the nodes shows up as that
    // and not as a wrong mark.
    EXPECT_EQ(root->sons[i]->name(), expected[i].name) << i;
    EXPECT_EQ(root->sons[i]->marks, expected[i].marks) << expected[i].name;
  }
  // Son 10 is the sub s. Its static variable and the sub itself must have no mark: static is not
  // one of the marked words.
  ASSERT_EQ(root->sons[10]->sonCount, 1);
  EXPECT_EQ(root->sons[10]->sons[0]->marks, 0);
  EXPECT_EQ(root->sons[10]->marks, 0);
  destroyTree(root);
}

// One condition is kept, not a stack. #ifdef debug stores DEBUG and #ifndef Guard stores !Guard;
// #else turns the sign round, so these become !DEBUG and GUARD. After two nested #ifdef lines the
// first #endif empties it, and an include before the second #endif has no t=. #elseif B after
// #ifdef A gives !A, and B is not used. Includes show the condition; defines do not. A #macro is a
// block and leaves the root open without its #endmacro.
TEST(ParserTest, PreprocessorLines) {
  expectTrees(kDirectiveCases);
}

// The parser is used twice on purpose. The first text sets the condition X and ends without
// #endif, so a.bi in the second text still gets t=X; the #endif there clears it, and b.bi gets
// none. Code that reuses a parser for unrelated texts has to reckon with this.
TEST(ParserTest, ConditionSurvivesBetweenParses) {
  OutlineParser parser;
  OutlineNode* first = outlineText(parser, "#ifdef X\n");
  OutlineNode* second = outlineText(parser, "#include \"a.bi\"\n#endif\n#include \"b.bi\"\n");
  EXPECT_EQ(renderSons(second), "0x800 a.bi t=X @1\n0x800 b.bi @3\n");
  // The first tree is kept until here, past the second parse by the same parser. Two parses give
  // two trees, and the caller releases both.
  destroyTree(first);
  destroyTree(second);
}

// A text of some windows' worth of tokens: `pad` identifiers first, so that the window ends fall
// elsewhere for each pad, then declarations, blocks and continuation marks, each of which some
// pad puts on a window's edge.
std::string windowText(int pad) {
  // Builds the same declarations for any pad; just the first line differs, by one token per pad.
  // Everything behind it moves by that many places.
  std::string text;
  for (int i = 0; i < pad; i++)
    text += "p ";
  text += "\n";
  for (int i = 0; i < 1500; i++) {
    std::string n = std::to_string(i);
    // One statement over two lines: the mark after v joins the line that starts with the comma, so
    // v0 and w0 come from the same dim. A window that ends between them has to carry the joining
    // over its edge.
    text += "dim as integer v" + n + " _\n  , w" + n + "\n";
    // Rounds 0, 7, 14 and so on add a type, in which the continuation mark is followed by an empty
    // line before the next field.
    if (i % 7 == 0) text += "type T" + n + "\n  f as single _\n\n  g as string\nend type\n";
    // Rounds 0, 11, 22 and so on add a sub whose parameter list is continued. Since 7 and 11 share
    // no factor, type and sub come together just in rounds 0, 77, 154 and so on, so the pattern of
    // tokens repeats late.
    if (i % 11 == 0) text += "sub S" + n + "(byval a as long, _\n b as any ptr)\nend sub\n";
  }
  return text;
}

// Walks the cursor through the text and compares its four reads at each step with a list that was
// tokenized in one go. A failure here points at the token, where the tree test after it could only
// show that something went wrong.
TEST(ParserTest, AWindowOfTokensReadsAsTheWholeList) {
  // Twelve shifts of one token each, so that different tokens fall next to a window's edge from
  // round to round.
  for (int pad = 0; pad < 12; pad++) {
    std::string text = windowText(pad);
    TokenList whole;
    const Token* first = tokenize(whole, text);
    ASSERT_NE(first, nullptr);
    int32_t count = tokenCount(whole);
    // 12288 tokens. A text that fitted into one window would cross no edge, and the comparison
    // below would pass without having tried anything.
    ASSERT_GT(count, 3 * 4096) << "the text must fill several windows";
    OutlineParser parser;
    // A second list, because both readings are in use at once: first points into whole while the
    // parser fills this one.
    TokenList list;
    setText(parser, list, text);
    // Compares kind, text and line by value, since the two tokens come from different lists. An
    // index outside the list stands for a default Token, which is what the cursor must give beyond
    // either end.
    auto same = [&](const Token& got, int32_t at) {
      Token want = at >= 0 && at < count ? first[at] : Token();
      return got.kind == want.kind && got.text() == want.text() && got.line == want.line;
    };
    for (int32_t i = 0; i <= count; i++) {
      // The four reads cover i - 1 to i + 2. Near an edge some of them lie in one window and some
      // in the next, so tokens must be kept back as well as read ahead. ASSERT stops at the first
      // difference, because the tokens after it would differ too and bury it.
      ASSERT_TRUE(same(currentToken(parser), i)) << "pad " << pad << " token " << i;
      ASSERT_TRUE(same(previousToken(parser), i - 1)) << "pad " << pad << " token " << i;
      ASSERT_TRUE(same(nextToken(parser), i + 1)) << "pad " << pad << " token " << i;
      ASSERT_TRUE(same(tokenAfterNext(parser), i + 2)) << "pad " << pad << " token " << i;
      advance(parser);
    }
    // The loop has made count + 1 advances by now. The position is compared with the parser's own
    // count, which must have become final once the text was used up.
    EXPECT_GE(parser.position, parser.count) << "pad " << pad << ": the end must be reached";
  }
}

// Reads each text in three ways: whole, by windows from the text, and by windows from a copy that
// the list takes over. The trees must agree in their rendered text and in the root's tail.
TEST(ParserTest, AWindowOfTokensGivesTheTreeOfTheWholeList) {
  // Two texts of many windows, then the short and odd ends: an empty text, blanks alone, a
  // continuation mark with nothing after it, a type still open at the last character, and a UTF-8
  // byte order mark with and without code behind it.
  const std::string texts[] = {windowText(0),
                               windowText(5),
                               "",
                               "   ",
                               "dim x as integer _",
                               "sub s(a as long)\n dim y as double\nend sub\ntype T : x as long",
                               "\xEF\xBB\xBF   sub t\n end sub   ",
                               "\xEF\xBB\xBF  "};
  // Declared outside the loop so that one list serves all the texts in turn. The long ones come
  // first, so whatever they leave in the list would spoil the short and empty texts that follow.
  TokenList takingList;
  for (const std::string& text : texts) {
    OutlineParser whole;
    OutlineNode* want = outlineText(whole, text);
    OutlineParser parser;
    TokenList list;
    setText(parser, list, text);
    // Asked separately because a tree without sons is the right answer for the empty text and the
    // blanks, so comparing trees could not show there that tokens had been lost.
    EXPECT_FALSE(tokensLostForMemory(parser, list, text)) << text.substr(0, 40);
    OutlineNode* got = parse(parser, "test.bas");
    EXPECT_EQ(renderSons(got), renderSons(want)) << text.substr(0, 40);
    // Needed beside the text comparison: the row with "type T : x as long" ends inside a block,
    // and that shows in the tail of the root, which renderSons does not print.
    EXPECT_EQ(got->tail, want->tail) << text.substr(0, 40);
    // Released now, because got is used again for the third reading.
    destroyTree(got);
    // The same through a list that takes the text over, reused from text to text.
    OutlineParser taking;
    // A copy, since the call below takes the bytes over. The original is const and still serves
    // the messages that follow.
    std::string bytes = text;
    // Unlike setText above, this call reports by its result whether the tokens could be had, so it
    // is checked before the parse.
    EXPECT_TRUE(setTextTaking(taking, takingList, bytes)) << text.substr(0, 40);
    got = parse(taking, "test.bas");
    EXPECT_EQ(renderSons(got), renderSons(want)) << text.substr(0, 40);
    EXPECT_EQ(got->tail, want->tail) << text.substr(0, 40);
    destroyTree(got);
    // The expected tree goes last: both readings above are compared with it.
    destroyTree(want);
  }
}

}  // namespace

}  // namespace outline
