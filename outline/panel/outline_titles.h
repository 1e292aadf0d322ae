// outline_titles.h: how a declaration appears in the outline: its title text, its image in the
// tree view and in the search list, and the detail button's image. Pure functions of a node and
// the detail mode, so every rule is tested without the toolkit.
#ifndef OUTLINE_PANEL_OUTLINE_TITLES_H
#define OUTLINE_PANEL_OUTLINE_TITLES_H

#include <cstdint>
#include <optional>
#include <string>

#include "outline_node.h"

namespace outline {

// How much of a signature the titles show.
enum DetailMode : std::int32_t {
  kDetailBoth = 0,        // parameters and result type
  kDetailParameters = 1,  // parameters only
  kDetailResult = 2,      // result type only
  kDetailNeither = 3,
};
inline constexpr std::int32_t kDetailModeCount = 4;

// The detail button's image for a mode: "nVK_Outline_pr", "_p", "_r", "_nopr".
const char* detailButtonImage(std::int32_t detailMode);

// The next mode after `detailMode` (3 wraps to 0).
std::int32_t nextDetailMode(std::int32_t detailMode);

// Kinds of leaves as the view compares them: the using bit and above cleared.
inline constexpr std::uint32_t kLeafKindMask = 0x3FFFFF;

// True when a node without sons is shown as a leaf at all (parameters, includes, using and empty
// enumerations, unions, namespaces, macros and scopes are not).
bool hasLeafTitle(const OutlineNode& node);

// The title of a node shown as a branch (`branch` true, the node has sons) or as a leaf; nullopt
// for a leaf whose kind is not shown. Every title ends in "  ...[<line>]".
std::optional<std::string> nodeTitle(const OutlineNode& node, bool branch, std::int32_t detailMode);

// The image rule of the tree view: the "IMAGE" name ("" for none, leaving the view's default)
// and whether "IMAGEEXPANDED" gets the same name (only for kinds that say so, and only when the
// node has sons).
struct NodeImage {
  std::string image;
  bool expanded = false;
};
NodeImage nodeImage(const OutlineNode& node);

// The access suffix of image names: "_" + prot unless prot is "", "public" or "shared".
std::string accessSuffix(const OutlineNode& node);

// The image beside a node's item in the search list ("" for none).
std::string listImageName(const OutlineNode& node);

}  // namespace outline

#endif  // OUTLINE_PANEL_OUTLINE_TITLES_H
