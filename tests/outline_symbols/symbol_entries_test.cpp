// The names editors look up: members by their own name with their type as scope, wherever
// they are written; scopes qualified by namespaces; blocks without names transparent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbol_entries.h"
#include "symbols_support.h"

namespace outline {

namespace {

// One entry as "name kind scopeKind:scope line-end sig=.. type=.. [proto] [access] [inherits]
// [file]".
std::string describe(const SymbolEntry& entry) {
  // The text holds just the fields that are set, so an expected string also checks what is absent:
  // "Geo n 1-9" passes only for an entry without scope, signature, type, access, base or either
  // mark.
  std::string out = entry.name + " " + entry.kind->letter;
  // A null scopeKind means the entry stands at file level, and then the scope text is not shown.
  if (entry.scopeKind != nullptr)
    out += " " + std::string(entry.scopeKind->name) + ":" + entry.scope;
  out += " " + std::to_string(entry.line) + "-" + std::to_string(entry.end);
  if (!entry.signature.empty()) out += " sig=" + entry.signature;
  if (!entry.typeName.empty()) out += " type=" + entry.typeName;
  if (entry.prototype) out += " proto";
  if (!entry.access.empty()) out += " " + entry.access;
  if (!entry.inherits.empty()) out += " inherits=" + entry.inherits;
  if (entry.fileLocal) out += " file";
  return out;
}

// Parses the source, collects its symbols and turns each into text. The tree is declared before
// the entries and so outlives them, which keeps it in existence while they are described.
std::vector<std::string> entriesOf(std::string_view source) {
  TreeHolder root = parseSource(source);
  std::vector<SymbolEntry> entries;
  collectSymbols(root.get(), entries);
  std::vector<std::string> out;
  for (const SymbolEntry& entry : entries)
    out.push_back(describe(entry));
  return out;
}

// Lines in the expected texts count from 1 within the source. The label is printed on a failure,
// as the parameter alone would not say which rule broke.
struct EntryCase {
  const char* what;
  const char* source;
  std::vector<std::string> expected;
};

class EntriesTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntriesTest, NamesScopesAndFields) {
  // Comparing whole vectors checks number and order too, so an extra entry, for instance one for a
  // parameter, fails the case.
  EXPECT_EQ(entriesOf(GetParam().source), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntriesTest,
    ::testing::Values(
        EntryCase{"a method declared in its type and defined outside, inside a namespace",
                  "namespace Geo\n"
                  "type Vec\n"
                  "  declare function length() as double\n"
                  "end type\n"
                  "function Vec.length() as double\n"
                  "  dim r as double\n"
                  "  return r\n"
                  "end function\n"
                  "end namespace\n",
                  {"Geo n 1-9", "Vec t namespace:Geo 2-4",
                   "length f type:Geo.Vec 3-3 sig=() type=double proto",
                   "length f type:Geo.Vec 5-8 sig=() type=double",
                   "r v function:Geo.Vec.length 6-6 type=double"}},
        EntryCase{"constructors and destructors are named by their type, inside and outside",
                  "namespace Geo\n"
                  "type Vec\n"
                  "  declare constructor(byval x as integer)\n"
                  "  declare destructor()\n"
                  "end type\n"
                  "end namespace\n"
                  "constructor Geo.Vec(byval x as integer)\n"
                  "end constructor\n"
                  "destructor Geo.Vec()\n"
                  "end destructor\n",
                  {"Geo n 1-6", "Vec t namespace:Geo 2-5",
                   "Vec r type:Geo.Vec 3-3 sig=(x as integer) proto",
                   "Vec D type:Geo.Vec 4-4 sig=() proto",
                   "Vec r type:Geo.Vec 7-8 sig=(x as integer)", "Vec D type:Geo.Vec 9-10 sig=()"}},
        EntryCase{
            "an owner found from inside the namespace, a union owner, an unknown owner",
            "union U\n"
            "  i as integer\n"
            "end union\n"
            "namespace N\n"
            "sub U.clear()\n"
            "end sub\n"
            "sub Other.run()\n"
            "end sub\n"
            "end namespace\n"
            "sub N.helper()\n"
            "end sub\n",
            {"U u 1-3", "i v union:U 2-2 type=integer", "N n 4-9", "clear s union:U 5-6 sig=()",
             "run s type:N.Other 7-8 sig=()", "helper s namespace:N 10-11 sig=()"}},
        EntryCase{"arrays lose their bounds; scope and with blocks keep the scope around them",
                  "dim shared buf(0 to 9) as ubyte\n"
                  "sub fill()\n"
                  "  with buf\n"
                  "    dim inner as integer\n"
                  "  end with\n"
                  "end sub\n"
                  "scope\n"
                  "  dim grid(1 to 3, 1 to 3) as single\n"
                  "end scope\n",
                  {"buf v 1-1 type=ubyte", "fill s 2-6 sig=()", "inner v sub:fill 4-4 type=integer",
                   "grid v 8-8 type=single file"}},
        EntryCase{"parameters, includes and using give no entries; access and base are kept",
                  "#include \"file.bi\"\n"
                  "using Geo\n"
                  "type Base extends Object\n"
                  "  private:\n"
                  "  hidden as integer\n"
                  "end type\n"
                  "function twice(byval n as integer) as integer\n"
                  "  return n * 2\n"
                  "end function\n",
                  {"Base t 3-6 inherits=Object", "hidden v type:Base 5-5 type=integer private",
                   "twice f 7-9 sig=(n as integer) type=integer"}},
        EntryCase{"enumerations, operators, aliases, macros and defines",
                  "enum Color\n"
                  "  red\n"
                  "end enum\n"
                  "type Big as longint\n"
                  "#define LIMIT 10\n"
                  "#define MAX(a, b) iif(a > b, a, b)\n"
                  "#macro SAY(t)\n"
                  "  print t\n"
                  "#endmacro\n"
                  "type P\n"
                  "  declare operator cast() as string\n"
                  "end type\n"
                  "operator P.cast() as string\n"
                  "  return \"\"\n"
                  "end operator\n",
                  {"Color g 1-3", "red e enum:Color 2-2", "Big a 4-4 type=longint",
                   "LIMIT d 5-5 type=integer", "MAX F 6-6 sig=(a,b)", "SAY m 7-9 sig=(t)",
                   "P t 10-12", "cast o type:P 11-11 sig=() type=string proto",
                   "cast o type:P 13-15 sig=() type=string"}},
        EntryCase{"members of types and unions without a name take the nearest named scope",
                  "union Packed\n"
                  "  type\n"
                  "    lowPart as ushort\n"
                  "    highPart as ushort\n"
                  "  end type\n"
                  "  whole as ulong\n"
                  "end union\n"
                  "type Outer\n"
                  "  union\n"
                  "    a as integer\n"
                  "  end union\n"
                  "end type\n",
                  {"Packed u 1-7", "lowPart v union:Packed 3-3 type=ushort",
                   "highPart v union:Packed 4-4 type=ushort", "whole v union:Packed 6-6 type=ulong",
                   "Outer t 8-12", "a v type:Outer 10-10 type=integer"}},
        EntryCase{
            "constants have a kind of their own; suffixes and bounds leave the name",
            "const LIMIT = 10\n"
            "const as string GREETING = \"hi\"\n"
            "dim shared title$ as string\n"
            "dim counts(0 to 1) as integer\n"
            "dim shared as integer wide(1 to 2)\n",
            {"LIMIT c 1-1 type=integer", "GREETING c 2-2 type=string", "title v 3-3 type=string",
             "counts v 4-4 type=integer file", "wide v 5-5 type=integer"}},
        EntryCase{"what only its file sees: private procedures, module-level dim without shared",
                  "private sub helper()\n"
                  "end sub\n"
                  "public sub api()\n"
                  "  dim inner as integer\n"
                  "end sub\n"
                  "dim counter as integer\n"
                  "var later = 5\n"
                  "common total as integer\n"
                  "namespace N\n"
                  "  dim hidden as integer\n"
                  "  private function tool() as integer\n"
                  "  end function\n"
                  "end namespace\n"
                  "type T\n"
                  "  private:\n"
                  "  field as integer\n"
                  "  declare sub m()\n"
                  "end type\n"
                  "private sub T.m()\n"
                  "end sub\n",
                  {"helper s 1-2 sig=() private file", "api s 3-5 sig=() public",
                   "inner v sub:api 4-4 type=integer", "counter v 6-6 type=integer file",
                   "later v 7-7 type=integer file", "total v 8-8 type=integer", "N n 9-13",
                   "hidden v namespace:N 10-10 type=integer file",
                   "tool f namespace:N 11-12 sig=() type=integer private file", "T t 14-18",
                   "field v type:T 16-16 type=integer private",
                   "m s type:T 17-17 sig=() proto private", "m s type:T 19-20 sig=() private"}}));

// The parameter text leaves out byval and byref, and each trailing ptr becomes a star, so "zstring
// ptr" gives "zstring*". A sub has no type and a variable no parameters, and both come back as
// empty strings, whereas an empty parameter list stays "()".
TEST(SignaturePartsTest, SplitsAsTheOutlineShowsThem) {
  TreeHolder root = parseSource(
      "function f(byval x as integer) as zstring ptr\nend function\n"
      "sub s(byref y as string)\nend sub\n"
      "dim v as integer ptr\n"
      "declare property p() as double\n");
  // The loop below reads four sons by index, so a different count has to end the test here.
  ASSERT_EQ(root->sonCount, 4);
  struct Expected {
    const char* parameters;
    const char* type;
  } expected[] = {
      {"(x as integer)", "zstring*"}, {"(y as string)", ""}, {"", "integer*"}, {"()", "double"}};
  for (int i = 0; i < 4; i++) {
    // The kind is passed along with the type text, and the sons are matched to the expected rows
    // by position.
    SignatureParts parts = splitSignature(root->sons[i]->kind, root->sons[i]->type());
    EXPECT_EQ(parts.parameters, expected[i].parameters) << i;
    EXPECT_EQ(parts.type, expected[i].type) << i;
  }
}

TEST(SymbolKindsTest, LettersAndNamesAreUniqueAndEveryKindHasARow) {
  std::string letters, names;
  for (const SymbolKindInfo& row : symbolKinds()) {
    // The search comes before the letter is added, otherwise each row would find itself. A letter
    // used twice fails at its second row.
    EXPECT_EQ(letters.find(row.letter), std::string::npos) << row.letter;
    letters += row.letter;
    // Names are compared pair by pair instead of being searched in one joined string, where a name
    // contained in a longer one would count as a duplicate. Rows are told apart by address, so
    // that only the row itself is skipped.
    for (const SymbolKindInfo& other : symbolKinds())
      if (&other != &row) {
        EXPECT_NE(other.name, row.name);
      }
    // The addresses must agree, so the lookup has to return the table's own row and not a copy.
    // Two rows for one kind would fail as well, since the lookup can return only one of them.
    EXPECT_EQ(symbolKindOf(row.kind), &row);
  }
  // Every kind the parser makes below a root has a row.
  for (NodeKind kind : {NodeKind::Variable,
                        NodeKind::Function,
                        NodeKind::Sub,
                        NodeKind::Property,
                        NodeKind::Constructor,
                        NodeKind::Destructor,
                        NodeKind::Parameter,
                        NodeKind::Type,
                        NodeKind::Enum,
                        NodeKind::Union,
                        NodeKind::Class,
                        NodeKind::Include,
                        NodeKind::EnumMember,
                        NodeKind::TypeAlias,
                        NodeKind::Namespace,
                        NodeKind::Macro,
                        NodeKind::Scope,
                        NodeKind::DefineValue,
                        NodeKind::DefineWithParams,
                        NodeKind::Operator,
                        NodeKind::With,
                        NodeKind::Using})
    EXPECT_NE(symbolKindOf(kind), nullptr) << kindBits(kind);
  // A kind without a row gives null, which is how a caller can tell that there is nothing to show
  // for it.
  EXPECT_EQ(symbolKindOf(NodeKind::BasRoot), nullptr);
  // The constants' row has a letter and name of its own.
  EXPECT_EQ(letters.find(constantKind().letter), std::string::npos);
  // The constants' row shares its node kind with a row of the table, so a lookup by that kind
  // gives the table's row with 13, not the constants' row with 14. Code that needs the latter has
  // to ask constantKind() for it.
  EXPECT_EQ(symbolKindOf(constantKind().kind)->lspKind, 13);
  EXPECT_EQ(constantKind().lspKind, 14);
}

}  // namespace

namespace {

// Scopes nested deeper than a field may be long keep their innermost names after a mark, so
// that what the entries of a deep tree carry stays linear in its text; owners written before a
// dot are still found from there, and the blocks of a deep procedure keep its scope.
TEST(DeepScopesTest, AreCutToTheirInnermostNames) {
  // The source and the full dotted scope of its innermost namespace grow together, so the expected
  // scopes need no help from the code under test.
  std::string source, scope;
  // At this depth the full scope is 28889 characters long: 25890 for the names and 2999 for the
  // dots between them.
  const int depth = 3000;
  for (int i = 0; i < depth; i++) {
    std::string name = "level" + std::to_string(i);
    source += "namespace " + name + "\n";
    // The first name gets no dot before it, giving "level0.level1" and so on.
    scope += (i == 0 ? "" : ".") + name;
  }
  // These stand inside the innermost namespace. The definition names its owner as just Shape,
  // which must be found although the scope around it is too long to be kept whole.
  source +=
      "type Shape\n  declare sub draw()\nend type\n"
      "sub Shape.draw()\n  dim n as integer\nend sub\n";
  for (int i = 0; i < depth; i++)
    source += "end namespace\n";
  TreeHolder root = parseSource(source);
  std::vector<SymbolEntry> entries;
  collectSymbols(root.get(), entries);
  // One entry for each namespace, then Shape, the declaration of draw, its definition and the
  // variable n, 3004 in all. The indexing further down relies on this count and order.
  ASSERT_EQ(entries.size(), static_cast<size_t>(depth) + 4);
  size_t carried = 0;
  for (const SymbolEntry& entry : entries) {
    // The whole field is measured, so the mark at the front counts towards the limit.
    EXPECT_LE(entry.scope.size(), kLongestScope) << entry.name;
    carried += entry.scope.size();
  }
  // With full scopes the sum would be about 42 million characters and grow with the square of the
  // depth. The bound is for 3000 entries although there are 3004, because the outermost namespaces
  // have short scopes that make up for the four more.
  EXPECT_LT(carried, static_cast<size_t>(depth) * kLongestScope);
  // Shallow scopes are whole.
  EXPECT_EQ(entries[3].name, "level3");
  // An entry's scope ends before its own name, so level3 has three names in it.
  EXPECT_EQ(entries[3].scope, "level0.level1.level2");
  // Deep ones: the mark, then whole names up to the innermost, as long as the field allows.
  const struct {
    const char* name;
    const char* kind;
    // The scope as it would read without a cut, against which the kept end is compared. The two
    // rows for draw are its declaration and its definition, which must agree even when cut.
    std::string full;
  } deep[] = {{"Shape", "namespace", scope},
              {"draw", "type", scope + ".Shape"},
              {"draw", "type", scope + ".Shape"},
              {"n", "sub", scope + ".Shape.draw"}};
  for (size_t i = 0; i < 4; i++) {
    // The first 3000 entries are the namespaces, so the four deep symbols start at index 3000.
    const SymbolEntry& entry = entries[static_cast<size_t>(depth) + i];
    EXPECT_EQ(entry.name, deep[i].name);
    // The next line reads through this pointer, so a null must end the test first.
    ASSERT_NE(entry.scopeKind, nullptr) << entry.name;
    EXPECT_EQ(entry.scopeKind->name, deep[i].kind) << entry.name;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. It also ends the test before substr could be given a start beyond the end of a
    // shorter scope.
    ASSERT_EQ(entry.scope.rfind(std::string(kScopeCut), 0), 0u) << entry.scope;
    const std::string kept = entry.scope.substr(kScopeCut.size());
    // The dot put before both sides makes the cut fall between names. A kept text of
    // "vel2999.Shape" is an end of the full scope, but ".vel2999.Shape" is not.
    EXPECT_TRUE(("." + deep[i].full).ends_with("." + kept)) << entry.scope;
    // Not too much may be dropped either. The longest name here, such as "level2999", takes 10
    // characters with its dot, so a scope with that much room left could have held one more name.
    // The 12 leaves a little slack above that.
    EXPECT_GT(kept.size(), kLongestScope - kScopeCut.size() - 12) << entry.scope;
  }
}

}  // namespace
}  // namespace outline
