// outline_search.cpp: jumps from the outline into the editor: the tree's double click and Enter,
// the search list (drop-down, pick, keys) and the process-wide input callbacks that tell a mouse
// pick from a keyboard move.
//
// A jump moves the caret to the start of the node's line only while the outline shows the
// active tab's document (the root's title equals the tab's title, and the view was built from
// that tab's editor).
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "outline_levels.h"
#include "outline_panel.h"
#include "outline_titles.h"

namespace outline {
namespace {

constexpr int kKeyEnter = K_CR;
constexpr int kKeyEsc = K_ESC;
constexpr int kMouseReleased = -1;  // lastInput after a left-button release

const OutlineNode* nodeAt(int id) {
  return rowNode(id);
}

// Step 3 of a jump: caret to the start of the node's line, when the view shows the active tab.
void jumpToNode(const OutlineNode& node) {
  Ihandle* tree = outlinePanel().outlineTree;
  Ihandle* editor = activeEditor();
  const std::string title = activeTabTitle();
  const char* rootTitle = IupGetAttributeId(tree, "TITLE", 0);
  if (editor == nullptr || rootTitle == nullptr || title != rootTitle) return;
  // Another tab of the same title, before the timer rebuilt the view: not this node's document.
  if (outlinePanel().lastEditor != nullptr && editor != outlinePanel().lastEditor) return;
  const int line = node.line > 0 ? node.line - 1 : 0;
  IupSetAttributeId(editor, "ENSUREVISIBLE", line, "ENFORCEPOLICY");
  IupSetInt(editor, "CARET", line);
  IupSetFocus(editor);
}

std::string_view trimmedSpaces(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The pattern of a search text: its spaces at both ends dropped, in lower case.
std::string searchPattern(const char* text) {
  return textrules::asciiLowered(trimmedSpaces(textrules::orEmpty(text)));
}

// Fills the list with the first nodes of the shown tree whose names hold the pattern, in the
// view's order, whether or not the view has filled their branches yet, and a last row without a
// node when more match; returns the count of nodes listed.
int listMatches(Ihandle* list, const std::string& pattern) {
  OutlinePanel& panel = outlinePanel();
  IupSetAttribute(list, "REMOVEITEM", "ALL");
  if (pattern.empty() || panel.shownRoot == nullptr) return 0;  // an empty pattern occurs nowhere
  int listed = 0;
  bool more = false;
  forEachRow(*panel.shownRoot, [&](const OutlineNode& node) {
    if (textrules::asciiLowered(node.name()).find(pattern) == std::string::npos) return true;
    if (listed == kSearchListed) {
      more = true;
      return false;
    }
    IupSetStrAttribute(list, "APPENDITEM", node.name().data());
    panel.searchMap[listed++] = &node;
    const std::string image = listImageName(node);
    if (!image.empty()) {
      IupSetStrAttributeId(list, "IMAGE", IupGetInt(list, "COUNT"), image.c_str());
    }
    return true;
  });
  if (more) {
    IupSetAttribute(list, "APPENDITEM", kMoreMatchesRow);
    panel.searchMap[listed] = nullptr;
  }
  return listed;
}

// Shows a search hit in the tree, filling and opening the branches above it, marks it and makes
// it the focus node, which Enter then jumps to; its tree id, or -1. On the Windows driver
// MARKED alone moves the focus; on GTK it only selects the row, and the focus (VALUE) stayed
// where it was, so Enter compared the box with another node and never jumped.
int showSearchHit(Ihandle* tree, const OutlineNode* node) {
  int id = -1;
  try {
    id = revealNode(node);
  } catch (const std::bad_alloc&) {  // inside the list's callbacks: the view is emptied instead
    reportNotOutlined();
    return -1;
  }
  if (id < 0) return -1;
  IupSetAttributeId(tree, "MARKED", id, "YES");
  IupSetInt(tree, "VALUE", id);
  return id;
}

// A name as the search box compares it: spaces at both ends dropped, cut before a "(" (the list
// shows an array with its bounds, "buf(0 to 9)"), in lower case.
std::string comparedName(std::string_view name) {
  name = trimmedSpaces(name);
  name = trimmedSpaces(name.substr(0, name.find('(')));
  return textrules::asciiLowered(name);
}

// The node that the search box's text names: the focus node when it has that name (so a pick
// among nodes of one name is kept), else the first node of the view with it, also one in a
// branch not filled yet; null for none.
const OutlineNode* namedNode(Ihandle* tree, std::string_view text) {
  const std::string wanted = comparedName(text);
  if (wanted.empty()) return nullptr;
  const auto named = [&](const OutlineNode* node) {
    return node != nullptr && comparedName(node->name()) == wanted;
  };
  const OutlineNode* focus = nodeAt(IupGetInt(tree, "VALUE"));
  if (named(focus)) return focus;
  const OutlineNode* found = nullptr;
  if (const OutlineNode* root = outlinePanel().shownRoot) {
    forEachRow(*root, [&](const OutlineNode& node) {
      if (named(&node)) found = &node;
      return found == nullptr;
    });
  }
  return found;
}

}  // namespace

int goToNode(int id) {
  const OutlineNode* node = nodeAt(id);
  if (node == nullptr) return IUP_DEFAULT;
  jumpToNode(*node);
  return IUP_IGNORE;
}

int treeClick(Ihandle* tree, int button, int /*pressed*/, int x, int y, char* status) {
  const int id = IupConvertXYToPos(tree, x, y);
  Ihandle* editor = activeEditor();
  const std::string title = activeTabTitle();
  const bool doubleClick = status != nullptr && ::strnlen(status, 6) == 6 && iup_isdouble(status);
  if (editor == nullptr || title.empty() || button != IUP_BUTTON1 || !doubleClick) {
    return IUP_DEFAULT;
  }
  const OutlineNode* node = nodeAt(id);
  if (node == nullptr) return IUP_DEFAULT;
  jumpToNode(*node);
  return IUP_IGNORE;
}

int treeEnter(Ihandle* tree) {
  return goToNode(IupGetInt(tree, "VALUE"));
}

int searchDropdown(Ihandle* list, int state) {
  OutlinePanel& panel = outlinePanel();
  Ihandle* tree = panel.outlineTree;
  if (tree == nullptr || IupGetInt(tree, "COUNT") == 0) return IUP_DEFAULT;
  if (state == 1) {
    const int listed = listMatches(list, searchPattern(IupGetAttribute(list, "VALUE")));
    if (listed == 0 || IupGetInt(list, "COUNT") == 0) return IUP_DEFAULT;
    const std::string first =
        textrules::orEmpty(IupGetAttribute(list, "1"));  // copied before VALUE changes
    IupSetStrAttribute(list, "VALUE", first.c_str());
    showSearchHit(tree, panel.searchMap[0]);
  } else if (state == 0) {
    if (panel.lastInput == kKeyEnter) return goToNode(IupGetInt(tree, "VALUE"));
    if (panel.lastInput == kKeyEsc) IupSetAttribute(list, "REMOVEITEM", "ALL");
  }
  return IUP_DEFAULT;
}

int searchEdited(Ihandle* list, int /*c*/, char* newValue) {
  Ihandle* tree = outlinePanel().outlineTree;
  if (tree == nullptr || IupGetInt(tree, "COUNT") == 0) return IUP_DEFAULT;
  // A pick writes the item's text into the box before the list reports the pick, on GTK as a
  // deletion of the box's text (reported with the text unchanged) and an insertion of the
  // item's: refilling then would remove the picked row, and the pick would never be reported.
  const std::string_view text = textrules::orEmpty(newValue);
  const int items = IupGetInt(list, "COUNT");
  if (items > 0 && text == textrules::orEmpty(IupGetAttribute(list, "VALUE"))) return IUP_DEFAULT;
  for (int item = 1; item <= items; ++item) {
    if (text == textrules::orEmpty(IupGetAttribute(list, std::to_string(item).c_str()))) {
      return IUP_DEFAULT;
    }
  }
  listMatches(list, searchPattern(newValue));
  return IUP_DEFAULT;
}

int searchSelect(Ihandle* list, char* /*text*/, int item, int state) {
  OutlinePanel& panel = outlinePanel();
  if (state != 1 || IupGetInt(list, "COUNT") <= 0 || item <= 0 || item > kSearchListed) {
    return IUP_DEFAULT;  // also the row that says more names match
  }
  const int id = panel.outlineTree != nullptr
                     ? showSearchHit(panel.outlineTree, panel.searchMap[item - 1])
                     : -1;
  // A pick by the mouse jumps, and so does one by Enter: on GTK the list reports a pick made
  // with Enter only after it has closed, when the jump made on closing went to the node marked
  // before the pick.
  if (panel.lastInput == kMouseReleased || panel.lastInput == kKeyEnter) {
    panel.lastInput = 0;
    return goToNode(id);
  }
  return IUP_DEFAULT;  // a keyboard move only marks the node
}

int searchKey(Ihandle* list, int key) {
  OutlinePanel& panel = outlinePanel();
  if (key == kKeyEnter) {
    Ihandle* tree = panel.outlineTree;
    if (tree == nullptr) return IUP_DEFAULT;
    const OutlineNode* node = namedNode(tree, textrules::orEmpty(IupGetAttribute(list, "VALUE")));
    const int id = node != nullptr ? showSearchHit(tree, node) : -1;
    if (id > 0) return goToNode(id);
    IupSetAttribute(list, "REMOVEITEM", "ALL");
  } else if (panel.lastInput == kKeyEsc) {
    IupSetAttribute(list, "REMOVEITEM", "ALL");
  }
  return IUP_DEFAULT;
}

int globalButton(int button, int pressed, int x, int y, char* status) {
  OutlinePanel& panel = outlinePanel();
  if (pressed == 0 && button == IUP_BUTTON1) panel.lastInput = kMouseReleased;
  if (panel.hostGlobalButton != nullptr) {
    fromCallback<int(int, int, int, int, char*)>(panel.hostGlobalButton)(button, pressed, x, y,
                                                                         status);
  }
  return IUP_DEFAULT;
}

int globalKeyPress(int code, int pressed) {
  OutlinePanel& panel = outlinePanel();
  panel.lastInput = code;
  if (panel.hostGlobalKeyPress != nullptr) {
    fromCallback<int(int, int)>(panel.hostGlobalKeyPress)(code, pressed);
  }
  return IUP_DEFAULT;
}

}  // namespace outline
