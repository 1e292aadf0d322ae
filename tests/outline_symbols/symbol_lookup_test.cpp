// Go to definition inside one document: the name under the cursor and the scopes it is looked
// up in, innermost out, ignoring case, with bodies before declarations. Each case marks the
// cursor with "@" and lists the lines of the declarations it must find, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbol_lookup.h"
#include "symbols_support.h"

namespace outline {
namespace {

// Table-driven checks run the parser, the line index and the lookup together on small BASIC texts
// held in string literals. For each case, lookedUp turns the mark into a cursor position, parses
// the text without it, asks nameAt for the word there and hands that word and the tree to
// lookupInDocument. What comes back is reduced to line numbers, so a case compares plain integers
// and holds no pointer into a tree. The two instantiations at the end feed the same test body.
struct LookupCase {
  // Printed when the case fails; gtest can't print this struct by its fields, so this text is what
  // identifies the case.
  const char* what;
  // The first "@" is taken as the mark and is required: without one, the erase in lookedUp throws
  // std::out_of_range. A later "@" would stay in the text as BASIC code.
  const char* source;  // "@" stands before the character the cursor is on
  // Counted from 1, unlike the cursor's line. Order and length both matter in the comparison, so
  // an extra declaration fails the case too; {} means that nothing may be found.
  std::vector<int32_t> lines;
};

// Returns the lines of the declarations found, in the order of the lookup. The word read at the
// cursor goes out through name, which stays untouched when there is none; this tells "no word
// here" from "a word without a declaration", as both return an empty vector.
std::vector<int32_t> lookedUp(const std::string& marked, std::string& name) {
  size_t at = marked.find('@');
  std::string source = marked;
  // Erased before anything is parsed or counted, so at now indexes the character that followed the
  // mark and the columns match the unmarked text.
  source.erase(at, 1);
  // The search starts one before the cursor, so that a cursor on a line feed still belongs to the
  // line which that line feed ends. At 0, at - 1 would wrap round and search the whole text.
  size_t lineStart = source.rfind('\n', at == 0 ? 0 : at - 1);
  // The second test of at matters when the text begins with a line feed: rfind then returns 0, and
  // adding 1 would put the line's start past the cursor.
  lineStart = lineStart == std::string::npos || at == 0 ? 0 : lineStart + 1;
  int32_t line = static_cast<int32_t>(std::count(source.begin(), source.begin() + at, '\n'));
  // Owns the nodes that the lookup returns pointers to, so it must outlive the loop below.
  TreeHolder root = parseSource(source);
  LineIndex lines(source);
  std::optional<NameAt> word = nameAt(lines, {line, static_cast<int32_t>(at - lineStart)});
  std::vector<int32_t> out;
  if (!word) return out;
  name = word->name;
  // The loop binds to a data member of the returned temporary, which keeps the whole result alive
  // until the loop ends. An accessor returning a reference would not do so before C++23.
  for (const OutlineNode* node : lookupInDocument(root.get(), *word).found)
    out.push_back(node->line);
  return out;
}

class LookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTest, FindsTheDeclarationsTheCursorSees) {
  std::string name;
  // The call fills name before the message is built, and the message is built only on failure.
  // Empty quotes there mean that nameAt found no word.
  EXPECT_EQ(lookedUp(GetParam().source, name), GetParam().lines)
      << GetParam().what << " (name \"" << name << "\")";
}

INSTANTIATE_TEST_SUITE_P(
    Scopes, LookupTest,
    ::testing::Values(LookupCase{"a local hides the module's variable of that name",
                                 "dim shared n as integer\n"
                                 "sub f()\n"
                                 "  dim n as integer\n"
                                 "  print @n\n"
                                 "end sub\n",
                                 {3}},
                      LookupCase{"a parameter, written in another case",
                                 "dim shared count as integer\n"
                                 "sub f(byval Count as integer)\n"
                                 "  print @COUNT\n"
                                 "end sub\n",
                                 {2}},
                      LookupCase{"a method sees its type's members before the file",
                                 "dim shared x as integer\n"
                                 "type Vec\n"
                                 "  x as double\n"
                                 "  declare function size() as double\n"
                                 "end type\n"
                                 "function Vec.size() as double\n"
                                 "  return @x\n"
                                 "end function\n",
                                 {3}},
                      LookupCase{"the namespace before the file",
                                 "dim shared v as integer\n"
                                 "namespace N\n"
                                 "  dim shared v as integer\n"
                                 "  sub f()\n"
                                 "    print @v\n"
                                 "  end sub\n"
                                 "end namespace\n",
                                 {3}},
                      LookupCase{"the file: every declaration of the name, the body first",
                                 "declare sub helper()\n"
                                 "helper\n"
                                 "sub @helper()\n"
                                 "end sub\n",
                                 {3, 1}},
                      LookupCase{"the locals of another procedure are not seen",
                                 "sub a()\n"
                                 "  dim k as integer\n"
                                 "end sub\n"
                                 "sub b()\n"
                                 "  print @k\n"
                                 "end sub\n",
                                 {}},
                      LookupCase{"enumeration members are seen without their enumeration",
                                 "enum Color\n"
                                 "  red\n"
                                 "end enum\n"
                                 "print @RED\n",
                                 {2}},
                      LookupCase{"a name with a type suffix and an array with bounds",
                                 "dim shared title$ as string\n"
                                 "dim shared buf(0 to 9) as ubyte\n"
                                 "print title$, @buf(1)\n",
                                 {2}},
                      LookupCase{"the suffix itself under the cursor",
                                 "dim shared title$ as string\nprint title@$\n",
                                 {1}},
                      LookupCase{"no name in a string or a comment, nor on a number",
                                 "sub helper()\nend sub\nprint \"@helper\"\n",
                                 {}},
                      LookupCase{"in a comment", "sub helper()\nend sub\n' @helper\n", {}},
                      LookupCase{"a static member's definition is no variable of the file",
                                 "type UDT\n"
                                 "  static count as integer\n"
                                 "end type\n"
                                 "dim as integer UDT.count\n"
                                 "print @count\n",
                                 {}}));

INSTANTIATE_TEST_SUITE_P(
    Members, LookupTest,
    ::testing::Values(LookupCase{"through a pointer of a declared type, only that type's member",
                                 "type A\n  size as integer\nend type\n"
                                 "type B\n  size as integer\nend type\n"
                                 "dim shared p as B ptr\n"
                                 "print p->@size\n",
                                 {5}},
                      LookupCase{"an owner whose type is not known: every member of that name",
                                 "type A\n  size as integer\nend type\n"
                                 "type B\n  size as integer\nend type\n"
                                 "print thing.@size\n",
                                 {2, 5}},
                      LookupCase{"a method: the body outside the type before its declaration",
                                 "type V\n  declare function len() as double\nend type\n"
                                 "function V.len() as double\nend function\n"
                                 "dim shared v as V\n"
                                 "print v.@LEN()\n",
                                 {4, 2}},
                      LookupCase{"a with block gives its expression's type",
                                 "type A\n  size as integer\nend type\n"
                                 "type B\n  size as integer\nend type\n"
                                 "sub f(byref a as A)\n"
                                 "  with a\n"
                                 "    print .@size\n"
                                 "  end with\n"
                                 "end sub\n",
                                 {2}},
                      LookupCase{"this in a method gives the method's type",
                                 "type A\n  size as integer\n  declare sub grow()\nend type\n"
                                 "type B\n  size as integer\nend type\n"
                                 "sub A.grow()\n"
                                 "  this.@size += 1\n"
                                 "end sub\n",
                                 {2}},
                      LookupCase{
                          "members of an unnamed type inside a union",
                          "union Packed\n  type\n    lowPart as ushort\n  end type\nend union\n"
                          "dim shared p as Packed\n"
                          "print p.@lowpart\n",
                          {3}},
                      LookupCase{"a namespace's member",
                                 "namespace Geo\n  sub move()\n  end sub\nend namespace\n"
                                 "Geo.@move()\n",
                                 {2}}));

}  // namespace
}  // namespace outline
