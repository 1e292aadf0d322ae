// outline_titles.cpp: title and image rules of the outline's tree view and search list.
//
// A title is the name, then as much of the signature as the detail mode shows, then the line as
// "  ...[n]". The signature is split into P (the parameter text, from the first "(") and R (the
// result or variable type), depending on the kind.
#include "outline_titles.h"

#include <iterator>
#include <string_view>

namespace outline {
namespace {

using K = NodeKind;

const char* const kDetailImages[kDetailModeCount] = {"nVK_Outline_pr", "nVK_Outline_p",
                                                     "nVK_Outline_r", "nVK_Outline_nopr"};

// The forms of a title, each ending in the line mark.
enum class Title : std::uint8_t {
  Hidden,                // not shown (as a leaf)
  Name,                  // name
  NameParameters,        // name + P
  NameParametersResult,  // name + P [+ " : " + R]
  NameBase,              // name [+ " : " + base]
  LineOnly,              // the line mark alone
};

// What a node kind means to the view: its image (with the access suffix or not, and copied to
// IMAGEEXPANDED when the node has sons) and its title as a branch and as a leaf; how its
// signature splits is the model's (splitSignature). A kind not in the table has the last row's
// meaning.
struct KindRule {
  NodeKind kind;
  const char* image;
  bool access;
  bool expanded;
  Title branch;
  Title leaf;
};

constexpr Title kName = Title::Name, kNameP = Title::NameParameters,
                kNamePR = Title::NameParametersResult, kNameBase = Title::NameBase,
                kHidden = Title::Hidden;

// clang-format off
constexpr KindRule kKindRules[] = {
  // kind              image                      access expanded branch           leaf
  {K::Function,        "nVK_Outline_function",    true,  true,  kNamePR,         kNamePR},
  {K::Property,        "nVK_Outline_property",    false, true,  kNamePR,         kNamePR},
  {K::Operator,        "nVK_Outline_operator",    false, true,  kNamePR,         kNamePR},
  {K::DefineWithParams,"nVK_Outline_define_fun",  false, false, kName,           kNameP},
  {K::Sub,             "nVK_Outline_sub",         true,  true,  kNameP,          kNameP},
  {K::Constructor,     "nVK_Outline_ctor",        false, true,  kNameP,          kNameP},
  {K::Destructor,      "nVK_Outline_dtor",        false, true,  kNameP,          kNameP},
  {K::Macro,           "nVK_Outline_macro",       false, true,  kNameP,          kHidden},
  {K::Variable,        "nVK_Outline_variable",    false, false, kName,           kNamePR},
  {K::TypeAlias,       "nVK_Outline_alias",       false, false, kName,           kNamePR},
  {K::DefineValue,     "nVK_Outline_define_var",  false, false, kName,           kNamePR},
  {K::EnumMember,      "nVK_Outline_enummember",  false, true,  kName,           kName},
  {K::With,            "nVK_Outline_with",        false, true,  kName,           kName},
  {K::Scope,           "nVK_Outline_scope",       false, true,  Title::LineOnly, kHidden},
  {K::Type,            "nVK_Outline_struct",      false, true,  kNameBase,       kNameBase},
  {K::Class,           "nVK_Outline_class",       false, true,  kNameBase,       kNameBase},
  {K::Enum,            "nVK_Outline_enum",        false, true,  kName,           kHidden},
  {K::Union,           "nVK_Outline_union",       false, true,  kName,           kHidden},
  {K::Namespace,       "nVK_Outline_namespace",   false, true,  kName,           kHidden},
  {K::None,            "nVK_Outline_variable",    false, false, kName,           kHidden},
};
// clang-format on

const KindRule& ruleOf(NodeKind kind) {
  for (const KindRule& rule : kKindRules)
    if (rule.kind == kind) return rule;
  return kKindRules[std::size(kKindRules) - 1];
}

std::string lineMark(const OutlineNode& node) {
  return "  ...[" + std::to_string(node.line) + "]";
}

// The title of `node` in the form its rule gives (not Hidden).
std::string titleOf(const OutlineNode& node, const KindRule& rule, Title form,
                    std::int32_t detailMode) {
  // P and R of the node, before the detail mode is applied.
  SignatureParts s = splitSignature(rule.kind, node.type());
  if (detailMode == kDetailParameters || detailMode == kDetailNeither) s.type = {};
  if (detailMode == kDetailResult || detailMode == kDetailNeither) s.parameters = {};
  if (form == Title::LineOnly) return lineMark(node);
  std::string title(node.name());
  if (form == Title::NameParameters || form == Title::NameParametersResult) title += s.parameters;
  std::string_view after = form == Title::NameParametersResult ? s.type
                           : form == Title::NameBase           ? std::string_view(node.base())
                                                               : std::string_view();
  if (!after.empty()) {
    title += " : ";
    title += after;
  }
  return title + lineMark(node);
}

// The kind of a node as a leaf: without the bits above kLeafKindMask.
NodeKind leafKind(const OutlineNode& node) {
  return static_cast<NodeKind>(kindBits(node.kind) & kLeafKindMask);
}

bool endsWithParen(std::string_view text) {
  return !text.empty() && text.back() == ')';
}

}  // namespace

const char* detailButtonImage(std::int32_t detailMode) {
  if (detailMode < 0 || detailMode >= kDetailModeCount) detailMode = kDetailBoth;
  return kDetailImages[detailMode];
}

std::int32_t nextDetailMode(std::int32_t detailMode) {
  std::int32_t next = detailMode + 1;
  return (next > kDetailNeither || next < kDetailBoth) ? kDetailBoth : next;
}

bool hasLeafTitle(const OutlineNode& node) {
  return ruleOf(leafKind(node)).leaf != Title::Hidden;
}

std::optional<std::string> nodeTitle(const OutlineNode& node, bool branch,
                                     std::int32_t detailMode) {
  // A leaf is known by its kind without the bits above kLeafKindMask.
  const KindRule& rule = ruleOf(branch ? node.kind : leafKind(node));
  Title form = branch ? rule.branch : rule.leaf;
  if (form == Title::Hidden) return std::nullopt;
  return titleOf(node, rule, form, detailMode);
}

std::string accessSuffix(const OutlineNode& node) {
  if (node.prot().empty() || node.prot() == "public" || node.prot() == "shared") return {};
  return "_" + std::string(node.prot());
}

NodeImage nodeImage(const OutlineNode& node) {
  const KindRule& rule = ruleOf(node.kind);
  std::string image = rule.image;
  // Two kinds choose by their texts: a variable without a name has no image and an array its
  // own; a property without a type has none, and one that is a value its own.
  if (node.kind == K::Variable) {
    if (node.name().empty()) return {};
    if (endsWithParen(node.name()))
      return {"nVK_Outline_variable_array" + accessSuffix(node), false};
  } else if (node.kind == K::Property) {
    if (node.type().empty()) return {};
    if (node.type().front() != '(') image = "nVK_Outline_property_var";
  }
  if (rule.access) image += accessSuffix(node);
  return {image, rule.expanded && node.sonCount > 0};
}

std::string listImageName(const OutlineNode& node) {
  // The list shows every variable with its access, and the kinds without an image of their
  // own there as variables.
  if (node.kind == K::Variable && !node.name().empty() && !endsWithParen(node.name()))
    return "nVK_Outline_variable" + accessSuffix(node);
  if (node.kind == K::With || (node.kind == K::Variable && node.name().empty()) ||
      (node.kind == K::Property && node.type().empty()))
    return "nVK_Outline_variable";
  return nodeImage(node).image;
}

}  // namespace outline
