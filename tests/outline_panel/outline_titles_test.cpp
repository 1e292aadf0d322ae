// Tests of the outline's title and image rules: every kind in every detail mode, the access
// suffixes, and that every image name the rules can produce is one of the registered icons.
#include "outline_titles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "outline_icons.h"

namespace outline {
namespace {

using K = NodeKind;

// A node made apart, with its texts kept by one tree that stays until the program ends.
OutlineNode makeNode(NodeKind kind, std::string_view name, std::string_view type, int32_t line,
                     int32_t sons = 0, std::string_view prot = "", std::string_view base = "") {
  // Being a local static, it is ready on the first call, which comes while the case tables below
  // are built, before main runs.
  static OutlineNode* const store = newNode("", NodeKind::OtherRoot, "", "", "", 0, 0);
  OutlineNode node = *addSon(store, name, kind, prot, type, base, line, line);
  // The node is a copy. Cut from the store, it stands as a lone node with no parent, and changing
  // it leaves the store's own node as it was.
  node.parent = nullptr;
  node.arena = nullptr;
  // The count is simply set, with no sons added, so the cases suit only rules that look at
  // sonCount and not at the sons.
  node.sonCount = sons;
  return node;
}

// Null means no title at all, which is not the same as the title of a scope with no name, "
// ...[20]".
constexpr const char* kNone = nullptr;  // no tree node

struct TitleCase {
  const char* label;
  OutlineNode node;
  bool branch;
  // Mode 0 shows the parameters and the result type, 1 only the parameters, 2 only the result
  // type, 3 neither.
  const char* titles[4];  // modes 0..3
};

// A type text is cut at its bracket: "integer(byval x as long)" gives the result integer and the
// parameters, and the title is name, parameters, " : " and result, then two spaces and the line as
// ...[12]. A text that begins with the bracket, as a sub's, has no result, so modes 0 and 1 agree.
// Array bounds belong to the name and a base type is no detail, so both stay in every mode. As
// leaves, scopes, macros, enums, unions and namespaces get no title, while types, classes and with
// blocks do.
const TitleCase kTitleCases[] = {
    {"function branch",
     makeNode(K::Function, "foo", "integer(byval x as long)", 12, 1),
     true,
     {"foo(byval x as long) : integer  ...[12]", "foo(byval x as long)  ...[12]",
      "foo : integer  ...[12]", "foo  ...[12]"}},
    {"function leaf",
     makeNode(K::Function, "foo", "integer(byval x as long)", 12),
     false,
     {"foo(byval x as long) : integer  ...[12]", "foo(byval x as long)  ...[12]",
      "foo : integer  ...[12]", "foo  ...[12]"}},
    {"function type without parameters",
     makeNode(K::Function, "f", "integer", 1, 1),
     true,
     {"f : integer  ...[1]", "f  ...[1]", "f : integer  ...[1]", "f  ...[1]"}},
    {"function with an empty type",
     makeNode(K::Function, "g", "", 2),
     false,
     {"g  ...[2]", "g  ...[2]", "g  ...[2]", "g  ...[2]"}},
    {"variable leaf",
     makeNode(K::Variable, "x", "integer", 3),
     false,
     {"x : integer  ...[3]", "x  ...[3]", "x : integer  ...[3]", "x  ...[3]"}},
    {"variable without a type",
     makeNode(K::Variable, "v", "", 4),
     false,
     {"v  ...[4]", "v  ...[4]", "v  ...[4]", "v  ...[4]"}},
    {"array variable",
     makeNode(K::Variable, "buf(0 to 9)", "zstring*", 8),
     false,
     {"buf(0 to 9) : zstring*  ...[8]", "buf(0 to 9)  ...[8]", "buf(0 to 9) : zstring*  ...[8]",
      "buf(0 to 9)  ...[8]"}},
    {"scope branch",
     makeNode(K::Scope, "", "", 20, 2),
     true,
     {"  ...[20]", "  ...[20]", "  ...[20]", "  ...[20]"}},
    {"scope leaf", makeNode(K::Scope, "", "", 20), false, {kNone, kNone, kNone, kNone}},
    {"sub branch",
     makeNode(K::Sub, "draw", "(byval c as long)", 5, 1),
     true,
     {"draw(byval c as long)  ...[5]", "draw(byval c as long)  ...[5]", "draw  ...[5]",
      "draw  ...[5]"}},
    {"sub leaf",
     makeNode(K::Sub, "draw", "(byval c as long)", 5),
     false,
     {"draw(byval c as long)  ...[5]", "draw(byval c as long)  ...[5]", "draw  ...[5]",
      "draw  ...[5]"}},
    {"qualified property branch",
     makeNode(K::Property, "Vec.Length", "single()", 30, 1),
     true,
     {"Vec.Length() : single  ...[30]", "Vec.Length()  ...[30]", "Vec.Length : single  ...[30]",
      "Vec.Length  ...[30]"}},
    {"operator leaf",
     makeNode(K::Operator, "+", "Vec(byref a as Vec, byref b as Vec)", 40),
     false,
     {"+(byref a as Vec, byref b as Vec) : Vec  ...[40]",
      "+(byref a as Vec, byref b as Vec)  ...[40]", "+ : Vec  ...[40]", "+  ...[40]"}},
    {"constructor branch",
     makeNode(K::Constructor, "Vec", "(byval x as single)", 9, 1),
     true,
     {"Vec(byval x as single)  ...[9]", "Vec(byval x as single)  ...[9]", "Vec  ...[9]",
      "Vec  ...[9]"}},
    {"destructor leaf",
     makeNode(K::Destructor, "Vec", "()", 11),
     false,
     {"Vec()  ...[11]", "Vec()  ...[11]", "Vec  ...[11]", "Vec  ...[11]"}},
    {"macro branch",
     makeNode(K::Macro, "SWAP2", "(a, b)", 6, 2),
     true,
     {"SWAP2(a, b)  ...[6]", "SWAP2(a, b)  ...[6]", "SWAP2  ...[6]", "SWAP2  ...[6]"}},
    {"empty macro", makeNode(K::Macro, "M", "(a)", 6), false, {kNone, kNone, kNone, kNone}},
    {"define with parameters",
     makeNode(K::DefineWithParams, "MAX", "(a, b)", 7),
     false,
     {"MAX(a, b)  ...[7]", "MAX(a, b)  ...[7]", "MAX  ...[7]", "MAX  ...[7]"}},
    {"define of a value",
     makeNode(K::DefineValue, "PI", "double", 2),
     false,
     {"PI : double  ...[2]", "PI  ...[2]", "PI : double  ...[2]", "PI  ...[2]"}},
    {"type alias",
     makeNode(K::TypeAlias, "Handle", "any*", 4),
     false,
     {"Handle : any*  ...[4]", "Handle  ...[4]", "Handle : any*  ...[4]", "Handle  ...[4]"}},
    {"type with a base",
     makeNode(K::Type, "Circle", "", 10, 3, "", "Shape"),
     true,
     {"Circle : Shape  ...[10]", "Circle : Shape  ...[10]", "Circle : Shape  ...[10]",
      "Circle : Shape  ...[10]"}},
    {"empty type",
     makeNode(K::Type, "Empty", "", 3),
     false,
     {"Empty  ...[3]", "Empty  ...[3]", "Empty  ...[3]", "Empty  ...[3]"}},
    {"empty class with a base",
     makeNode(K::Class, "Dog", "", 13, 0, "", "Animal"),
     false,
     {"Dog : Animal  ...[13]", "Dog : Animal  ...[13]", "Dog : Animal  ...[13]",
      "Dog : Animal  ...[13]"}},
    {"enum branch",
     makeNode(K::Enum, "Colour", "", 2, 3),
     true,
     {"Colour  ...[2]", "Colour  ...[2]", "Colour  ...[2]", "Colour  ...[2]"}},
    {"empty enum", makeNode(K::Enum, "Colour", "", 2), false, {kNone, kNone, kNone, kNone}},
    {"enumeration member",
     makeNode(K::EnumMember, "Red", "", 5),
     false,
     {"Red  ...[5]", "Red  ...[5]", "Red  ...[5]", "Red  ...[5]"}},
    {"union branch",
     makeNode(K::Union, "U", "", 14, 1),
     true,
     {"U  ...[14]", "U  ...[14]", "U  ...[14]", "U  ...[14]"}},
    {"empty union", makeNode(K::Union, "U", "", 14), false, {kNone, kNone, kNone, kNone}},
    {"namespace branch",
     makeNode(K::Namespace, "NS", "1", 1, 1),
     true,
     {"NS  ...[1]", "NS  ...[1]", "NS  ...[1]", "NS  ...[1]"}},
    {"empty namespace", makeNode(K::Namespace, "NS", "1", 1), false, {kNone, kNone, kNone, kNone}},
    {"with branch",
     makeNode(K::With, "p", "", 17, 1),
     true,
     {"p  ...[17]", "p  ...[17]", "p  ...[17]", "p  ...[17]"}},
    {"with leaf",
     makeNode(K::With, "p", "", 17),
     false,
     {"p  ...[17]", "p  ...[17]", "p  ...[17]", "p  ...[17]"}},
    {"parameter", makeNode(K::Parameter, "x", "long", 12), false, {kNone, kNone, kNone, kNone}},
    {"include", makeNode(K::Include, "inc/file.bi", "", 1), false, {kNone, kNone, kNone, kNone}},
    {"using", makeNode(K::Using, "NS", "", 1), false, {kNone, kNone, kNone, kNone}},
    {"using bit cleared on leaves",
     makeNode(static_cast<NodeKind>(kindBits(K::Using) | kindBits(K::Variable)), "q", "long", 2),
     false,
     {"q : long  ...[2]", "q  ...[2]", "q : long  ...[2]", "q  ...[2]"}},
    {"unknown kind branch",
     makeNode(static_cast<NodeKind>(0x40), "odd", "long", 3, 1),
     true,
     {"odd  ...[3]", "odd  ...[3]", "odd  ...[3]", "odd  ...[3]"}},
};

// Two of the last rows show how kinds are matched. A leaf of Using plus Variable is titled as a
// variable, since the Using bit is dropped, while Using alone gets no title. A branch of the
// unknown kind 0x40 gets just its name and line, with its type left out.
TEST(OutlineTitles, EveryKindInEveryDetailMode) {
  for (const TitleCase& c : kTitleCases) {
    // Each row holds four titles, so kDetailModeCount must not grow beyond four unless the array
    // and the rows grow with it.
    for (int mode = 0; mode < kDetailModeCount; ++mode) {
      std::optional<std::string> title = nodeTitle(c.node, c.branch, mode);
      if (c.titles[mode] == kNone) {
        EXPECT_FALSE(title.has_value()) << c.label << " mode " << mode << ": " << *title;
      } else {
        // An assertion and not an expectation, because the next line reads the title. It ends the
        // whole test, so later rows go unchecked after such a failure.
        ASSERT_TRUE(title.has_value()) << c.label << " mode " << mode;
        EXPECT_EQ(*title, c.titles[mode]) << c.label << " mode " << mode;
      }
    }
    // hasLeafTitle has to agree with nodeTitle for leaves. Mode 0 can speak for the other modes,
    // as each leaf row has a title in all four or in none.
    if (!c.branch) {
      EXPECT_EQ(hasLeafTitle(c.node), c.titles[0] != kNone) << c.label;
    }
  }
}

// Eight presses go round the four images twice, so the step from the last image back to the first
// is seen inside the loop, and the loop ends on the mode it started with.
TEST(OutlineTitles, DetailButtonCyclesThroughFourImages) {
  const char* const images[] = {"nVK_Outline_pr", "nVK_Outline_p", "nVK_Outline_r",
                                "nVK_Outline_nopr"};
  std::int32_t mode = kDetailBoth;
  for (int press = 0; press < 8; ++press) {
    EXPECT_STREQ(detailButtonImage(mode), images[press % 4]) << "press " << press;
    mode = nextDetailMode(mode);
  }
  EXPECT_EQ(mode, kDetailBoth);
  // A mode out of range, on either side, starts the round again.
  EXPECT_EQ(nextDetailMode(7), kDetailBoth);
  EXPECT_EQ(nextDetailMode(-5), kDetailBoth);
}

// One node with the image that nodeImage gives and the one that listImageName gives. They are kept
// apart because they differ for some nodes: a private variable is plain in the first but has the
// private suffix in the second.
struct ImageCase {
  const char* label;
  OutlineNode node;
  const char* image;  // "" for none
  // Each row with true has a son, but a son is not enough: an alias with one, a property without a
  // type and the Using row all expect false.
  bool expanded;
  const char* listImage;
};

// Private and protected show as a suffix on functions, subs and variables; public and shared add
// nothing, and operators and classes ignore private. A bracket in a variable's name makes it an
// array: "buf(0 to 9)" with private gives nVK_Outline_variable_array_private from both rules. A
// property is told by its type: one that begins with a bracket gives nVK_Outline_property,
// "long()" gives nVK_Outline_property_var, and an empty one gives no image from nodeImage, while
// listImageName falls back to the variable icon. A nameless variable falls back the same way.
const ImageCase kImageCases[] = {
    {"variable", makeNode(K::Variable, "x", "long", 1), "nVK_Outline_variable", false,
     "nVK_Outline_variable"},
    {"private variable", makeNode(K::Variable, "x", "long", 1, 0, "private"),
     "nVK_Outline_variable", false, "nVK_Outline_variable_private"},
    {"protected variable", makeNode(K::Variable, "x", "long", 1, 0, "protected"),
     "nVK_Outline_variable", false, "nVK_Outline_variable_protected"},
    {"shared variable", makeNode(K::Variable, "x", "long", 1, 0, "shared"), "nVK_Outline_variable",
     false, "nVK_Outline_variable"},
    {"private array", makeNode(K::Variable, "buf(0 to 9)", "long", 1, 0, "private"),
     "nVK_Outline_variable_array_private", false, "nVK_Outline_variable_array_private"},
    {"protected array", makeNode(K::Variable, "buf()", "long", 1, 0, "protected"),
     "nVK_Outline_variable_array_protected", false, "nVK_Outline_variable_array_protected"},
    {"public array", makeNode(K::Variable, "buf(3)", "long", 1, 0, "public"),
     "nVK_Outline_variable_array", false, "nVK_Outline_variable_array"},
    {"variable without a name", makeNode(K::Variable, "", "long", 1), "", false,
     "nVK_Outline_variable"},
    {"function", makeNode(K::Function, "f", "long()", 1, 1), "nVK_Outline_function", true,
     "nVK_Outline_function"},
    {"function without sons", makeNode(K::Function, "f", "long()", 1), "nVK_Outline_function",
     false, "nVK_Outline_function"},
    {"private function", makeNode(K::Function, "f", "long()", 1, 1, "private"),
     "nVK_Outline_function_private", true, "nVK_Outline_function_private"},
    {"protected function", makeNode(K::Function, "f", "long()", 1, 1, "protected"),
     "nVK_Outline_function_protected", true, "nVK_Outline_function_protected"},
    {"public function", makeNode(K::Function, "f", "long()", 1, 1, "public"),
     "nVK_Outline_function", true, "nVK_Outline_function"},
    {"private sub", makeNode(K::Sub, "s", "()", 1, 1, "private"), "nVK_Outline_sub_private", true,
     "nVK_Outline_sub_private"},
    {"protected sub", makeNode(K::Sub, "s", "()", 1, 0, "protected"), "nVK_Outline_sub_protected",
     false, "nVK_Outline_sub_protected"},
    {"private operator", makeNode(K::Operator, "+", "Vec()", 1, 1, "private"),
     "nVK_Outline_operator", true, "nVK_Outline_operator"},
    {"property with parameters", makeNode(K::Property, "p", "(byval v as long)", 1, 1),
     "nVK_Outline_property", true, "nVK_Outline_property"},
    {"property with a type", makeNode(K::Property, "p", "long()", 1, 1), "nVK_Outline_property_var",
     true, "nVK_Outline_property_var"},
    {"property without a type", makeNode(K::Property, "p", "", 1, 1), "", false,
     "nVK_Outline_variable"},
    {"constructor", makeNode(K::Constructor, "T", "()", 1, 1), "nVK_Outline_ctor", true,
     "nVK_Outline_ctor"},
    {"destructor", makeNode(K::Destructor, "T", "()", 1), "nVK_Outline_dtor", false,
     "nVK_Outline_dtor"},
    {"type", makeNode(K::Type, "T", "", 1, 1), "nVK_Outline_struct", true, "nVK_Outline_struct"},
    {"class", makeNode(K::Class, "C", "", 1, 1, "private"), "nVK_Outline_class", true,
     "nVK_Outline_class"},
    {"enum", makeNode(K::Enum, "E", "", 1, 1), "nVK_Outline_enum", true, "nVK_Outline_enum"},
    {"enumeration member", makeNode(K::EnumMember, "Red", "", 1), "nVK_Outline_enummember", false,
     "nVK_Outline_enummember"},
    {"union", makeNode(K::Union, "U", "", 1, 1), "nVK_Outline_union", true, "nVK_Outline_union"},
    {"alias with sons", makeNode(K::TypeAlias, "A", "long", 1, 1), "nVK_Outline_alias", false,
     "nVK_Outline_alias"},
    {"namespace", makeNode(K::Namespace, "N", "1", 1, 1), "nVK_Outline_namespace", true,
     "nVK_Outline_namespace"},
    {"macro", makeNode(K::Macro, "M", "(a)", 1, 1), "nVK_Outline_macro", true, "nVK_Outline_macro"},
    {"scope", makeNode(K::Scope, "", "", 1, 1), "nVK_Outline_scope", true, "nVK_Outline_scope"},
    {"with", makeNode(K::With, "w", "", 1, 1), "nVK_Outline_with", true, "nVK_Outline_variable"},
    {"define of a value", makeNode(K::DefineValue, "PI", "double", 1), "nVK_Outline_define_var",
     false, "nVK_Outline_define_var"},
    {"define with parameters", makeNode(K::DefineWithParams, "MAX", "(a)", 1),
     "nVK_Outline_define_fun", false, "nVK_Outline_define_fun"},
    {"parameter", makeNode(K::Parameter, "x", "long", 1), "nVK_Outline_variable", false,
     "nVK_Outline_variable"},
    {"using, compared as stored",
     makeNode(static_cast<NodeKind>(kindBits(K::Using) | kindBits(K::Sub)), "u", "", 1, 1),
     "nVK_Outline_variable", false, "nVK_Outline_variable"},
};

TEST(OutlineImages, EveryKindAndAccess) {
  for (const ImageCase& c : kImageCases) {
    // Kinds are compared whole here, unlike in leaf titles: Using plus Sub does not match Sub and
    // ends at the plain variable image.
    NodeImage image = nodeImage(c.node);
    EXPECT_EQ(image.image, c.image) << c.label;
    EXPECT_EQ(image.expanded, c.expanded) << c.label;
    EXPECT_EQ(listImageName(c.node), c.listImage) << c.label;
  }
}

// Walks the rules over every kind, access word, name and type shape, and checks that each image
// name they give is one of the icons that the plug-in registers.
TEST(OutlineImages, EveryProducedNameIsAnIcon) {
  std::set<std::string> icons;
  for (const OutlineIcon& icon : kOutlineIcons)
    icons.insert(icon.name);
  // The set drops duplicates, so the sizes agree only if no two icons share a name. The last check
  // counts on this size, hence the assertion.
  ASSERT_EQ(icons.size(), static_cast<std::size_t>(kIconCount));

  std::set<std::string> produced;
  // Bit -1 stands for a kind of zero, and 0 to 23 set one bit each, known kind or not, so an
  // unknown kind too must give a registered icon or none.
  for (int bit = -1; bit < 24; ++bit) {
    // Trying each bit with the flag and without it reaches kinds made of the flag and one other
    // bit. In all 25 * 2 * 5 * 3 * 4 * 2 = 6000 nodes are made, and their texts stay in the store.
    for (std::uint32_t define : {0u, kindBits(K::DefineFlag)}) {
      NodeKind kind = static_cast<NodeKind>((bit < 0 ? 0u : (1u << bit)) | define);
      for (const char* prot : {"", "public", "private", "protected", "shared"}) {
        // An empty, a plain and a bracketed name; the loop below adds four type shapes: none,
        // parameters only, result only, and both.
        for (const char* name : {"", "x", "buf(0 to 9)"}) {
          for (const char* type : {"", "(byval a as long)", "integer", "integer(a)"}) {
            for (int sons : {0, 1}) {
              OutlineNode node = makeNode(kind, name, type, 1, sons, prot);
              NodeImage image = nodeImage(node);
              if (!image.image.empty()) produced.insert(image.image);
              std::string listImage = listImageName(node);
              if (!listImage.empty()) produced.insert(listImage);
            }
          }
        }
      }
    }
  }
  for (int mode = 0; mode < kDetailModeCount; ++mode)
    produced.insert(detailButtonImage(mode));
  // With each name found among the icons, the size check after the loop says that exactly two
  // icons are out of reach. An icon added without a rule that yields it, or a rule that stops
  // yielding its icon, makes that check fail.
  for (const std::string& name : produced)
    EXPECT_TRUE(icons.count(name)) << name;
  // The walk reaches every icon but the two that only the window and toolbar use.
  EXPECT_EQ(produced.size(), icons.size() - 2);
}

}  // namespace
}  // namespace outline
