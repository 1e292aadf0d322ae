// outline_titles.cpp: title and image rules of the outline's tree view and search list.
//
// A title is the name, then as much of the signature as the detail mode shows, then the line as
// "  ...[n]". The signature is split into P (the parameter text, from the first "(") and R (the
// result or variable type), depending on the kind.
#include "outline_titles.h"

#include <string_view>

namespace outline {
namespace {

namespace K = NodeKind;

const char* const kDetailImages[kDetailModeCount] = {"nVK_Outline_pr", "nVK_Outline_p",
                                                     "nVK_Outline_r", "nVK_Outline_nopr"};

struct Signature {
  std::string_view parameters;  // P
  std::string_view result;      // R
};

// P and R of a node for `kind`, before the detail mode is applied.
Signature splitSignature(const OutlineNode& node, std::uint32_t kind) {
  std::string_view type = node.type;
  switch (kind) {
    case K::Function:
    case K::Property:
    case K::Operator:
    case K::DefineWithParams: {
      std::size_t paren = type.find('(');
      if (paren == std::string_view::npos) return {{}, type};
      return {type.substr(paren), type.substr(0, paren)};
    }
    case K::Sub:
    case K::Constructor:
    case K::Destructor:
    case K::Macro:
      return {type, {}};
    case K::Variable:
    case K::TypeAlias:
    case K::DefineValue:
      return {{}, type};
    default:
      return {};
  }
}

Signature shownSignature(const OutlineNode& node, std::uint32_t kind, std::int32_t detailMode) {
  Signature s = splitSignature(node, kind);
  if (detailMode == kDetailParameters || detailMode == kDetailNeither) s.result = {};
  if (detailMode == kDetailResult || detailMode == kDetailNeither) s.parameters = {};
  return s;
}

std::string lineMark(const OutlineNode& node) {
  return "  ...[" + std::to_string(node.line) + "]";
}

// name + P [+ " : " + R] + L: procedures with a result.
std::string resultTitle(const OutlineNode& node, const Signature& s) {
  std::string title(node.name);
  title += s.parameters;
  if (!s.result.empty()) {
    title += " : ";
    title += s.result;
  }
  return title + lineMark(node);
}

// name [+ " : " + base] + L: types and classes.
std::string typeTitle(const OutlineNode& node) {
  std::string title(node.name);
  if (!node.base.empty()) {
    title += " : ";
    title += node.base;
  }
  return title + lineMark(node);
}

std::string branchTitle(const OutlineNode& node, std::int32_t detailMode) {
  const std::uint32_t kind = node.kind;
  const Signature s = shownSignature(node, kind, detailMode);
  switch (kind) {
    case K::Function:
    case K::Property:
    case K::Operator:
      return resultTitle(node, s);
    case K::Sub:
    case K::Constructor:
    case K::Destructor:
    case K::Macro:
      return std::string(node.name) + std::string(s.parameters) + lineMark(node);
    case K::Scope:
      return lineMark(node);
    case K::Type:
    case K::Class:
      return typeTitle(node);
    default:
      return std::string(node.name) + lineMark(node);
  }
}

std::optional<std::string> leafTitle(const OutlineNode& node, std::int32_t detailMode) {
  const std::uint32_t kind = node.kind & kLeafKindMask;
  const Signature s = shownSignature(node, kind, detailMode);
  switch (kind) {
    case K::Function:
    case K::Property:
    case K::Operator:
      return resultTitle(node, s);
    case K::DefineWithParams:
    case K::Sub:
    case K::Constructor:
    case K::Destructor:
      return std::string(node.name) + std::string(s.parameters) + lineMark(node);
    case K::Variable:
    case K::TypeAlias:
    case K::DefineValue:
      return resultTitle(node, Signature{{}, s.result});
    case K::EnumMember:
    case K::With:
      return std::string(node.name) + lineMark(node);
    case K::Type:
    case K::Class:
      return typeTitle(node);
    default:
      return std::nullopt;
  }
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
  return leafTitle(node, kDetailBoth).has_value();
}

std::optional<std::string> nodeTitle(const OutlineNode& node, bool branch,
                                     std::int32_t detailMode) {
  if (branch) return branchTitle(node, detailMode);
  return leafTitle(node, detailMode);
}

std::string accessSuffix(const OutlineNode& node) {
  if (node.prot.empty() || node.prot == "public" || node.prot == "shared") return {};
  return "_" + std::string(node.prot);
}

NodeImage nodeImage(const OutlineNode& node) {
  const bool hasSons = node.sonCount > 0;
  auto withExpanded = [hasSons](std::string image) { return NodeImage{std::move(image), hasSons}; };
  auto alone = [](std::string image) { return NodeImage{std::move(image), false}; };
  switch (node.kind) {
    case K::DefineValue:
      return alone("nVK_Outline_define_var");
    case K::DefineWithParams:
      return alone("nVK_Outline_define_fun");
    case K::Variable:
      if (node.name.empty()) return alone("");
      if (endsWithParen(node.name)) return alone("nVK_Outline_variable_array" + accessSuffix(node));
      return alone("nVK_Outline_variable");
    case K::Function:
      return withExpanded("nVK_Outline_function" + accessSuffix(node));
    case K::Sub:
      return withExpanded("nVK_Outline_sub" + accessSuffix(node));
    case K::Operator:
      return withExpanded("nVK_Outline_operator");
    case K::Property:
      if (node.type.empty()) return alone("");
      return withExpanded(node.type.front() == '(' ? "nVK_Outline_property"
                                                   : "nVK_Outline_property_var");
    case K::Constructor:
      return withExpanded("nVK_Outline_ctor");
    case K::Destructor:
      return withExpanded("nVK_Outline_dtor");
    case K::Type:
      return withExpanded("nVK_Outline_struct");
    case K::Class:
      return withExpanded("nVK_Outline_class");
    case K::Enum:
      return withExpanded("nVK_Outline_enum");
    case K::EnumMember:
      return withExpanded("nVK_Outline_enummember");
    case K::Union:
      return withExpanded("nVK_Outline_union");
    case K::TypeAlias:
      return alone("nVK_Outline_alias");
    case K::Namespace:
      return withExpanded("nVK_Outline_namespace");
    case K::Macro:
      return withExpanded("nVK_Outline_macro");
    case K::Scope:
      return withExpanded("nVK_Outline_scope");
    case K::With:
      return withExpanded("nVK_Outline_with");
    default:
      return alone("nVK_Outline_variable");
  }
}

std::string listImageName(const OutlineNode& node) {
  switch (node.kind) {
    case K::Variable:
      if (node.name.empty()) return "nVK_Outline_variable";
      if (endsWithParen(node.name)) return "nVK_Outline_variable_array" + accessSuffix(node);
      return "nVK_Outline_variable" + accessSuffix(node);
    case K::Property:
      if (node.type.empty()) return "nVK_Outline_variable";
      break;
    case K::With:
      return "nVK_Outline_variable";
    default:
      break;
  }
  return nodeImage(node).image;
}

}  // namespace outline
