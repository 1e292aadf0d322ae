// outline_panel.h: the outline window of norvikOutline: its state, the button that opens it,
// the refresh cycle, the tree view, the search list and the jumps into the editor.
//
// Every callback runs on the host's GUI thread. All state is in one OutlinePanel, made at library
// load and released at unload; every callback does nothing while no panel is loaded.
#ifndef OUTLINE_PANEL_OUTLINE_PANEL_H
#define OUTLINE_PANEL_OUTLINE_PANEL_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <iup.h>

#include "frame.h"
#include "outline_node.h"
#include "outline_parser.h"
#include "token.h"

namespace outline {

inline constexpr int kSearchMapSize = 30000;
// The search list shows at most this many matches, the first in the view's order: GTK's
// drop-down pays for each row it adds with a walk over the rows it holds, so a list of tens of
// thousands of names kept it busy for minutes. A last row then says that more names match.
inline constexpr int kSearchListed = 300;
static_assert(kSearchListed < kSearchMapSize, "the list's rows and the last one fit the map");
inline constexpr const char* kMoreMatchesRow = "... more names match: type more to narrow the list";

// NAMEs of the window's elements, for IupGetDialogChild.
inline constexpr const char* kTreeName = "OUTLINETREE";
inline constexpr const char* kDetailButtonName = "OUTLINEDETAIL";
inline constexpr const char* kSearchListName = "OUTLINESEARCH";
inline constexpr const char* kOpacityName = "OUTLINEOPACITY";

inline constexpr const char* kOutlineFont = "Consolas, 9";
inline constexpr const char* kWindowTitle = "norvikOutline";
// Shown when the active document's outline cannot be built.
inline constexpr const char* kNotOutlinedMessage =
    "The document could not be outlined: there is not enough memory to read its declarations.";
inline constexpr const char* kEmptyRootTitle = " ";

using frame::asCallback;
using frame::fromCallback;

// A row of the tree view that stands for a group of rows of a level too wide to show side by
// side: the sons [first, end) of `level` that have rows, the first of them the level's row
// number `firstRow` (from 0).
struct ViewGroup {
  const OutlineNode* level = nullptr;
  std::int32_t first = 0;
  std::int32_t end = 0;
  std::int64_t firstRow = 0;
};

struct OutlinePanel {
  Ihandle* outlineTree = nullptr;  // the tree view, created at library load
  std::int32_t detailMode = 0;     // 0..3, see DetailMode
  std::int32_t windowX = 0;        // where the window is first shown
  std::int32_t windowY = 0;
  std::string windowSize;      // the window's "RASTERSIZE" text
  std::string treeForeground;  // "FGCOLOR" of the tree view
  std::string treeBackground;  // "BGCOLOR" of the tree view
  // The node of search-list item i + 1. Nodes, not tree ids: a hit may lie in a branch the view
  // has not filled yet, and filling one moves the ids after it.
  const OutlineNode* searchMap[kSearchMapSize] = {};

  Ihandle* outlineDialog = nullptr;  // null until the first successful press
  Ihandle* refreshTimer = nullptr;   // created with the window
  Ihandle* detailButton = nullptr;
  Ihandle* searchList = nullptr;
  OutlineNode* heldRoot = nullptr;         // the tree that the view's nodes point into
  const OutlineNode* shownRoot = nullptr;  // the tree the view shows now; null when emptied
  std::vector<ViewGroup> viewGroups;       // the group rows of the view, by their USERDATA
  std::string lastTitle;                   // tab title the outline was last built for
  Ihandle* lastEditor = nullptr;  // and the editor it was built from (two tabs may share a title)
  std::int32_t lastInput = 0;     // last key code, -1 after a left-button release
  TokenList* tokens = nullptr;    // created at library load
  OutlineParser* parser = nullptr;

  std::filesystem::path settingsPath;  // fixed (absolute) at the first read
  bool settingsPathFixed = false;
  std::string knownPosition;             // last "SCREENPOSITION" read, "x,y"
  std::string knownSize;                 // last "RASTERSIZE" read
  bool windowDestroyed = false;          // the host destroyed the window; nothing reopens it
  bool loaded = false;                   // between loadOutlinePanel and unloadOutlinePanel
  Icallback hostGlobalButton = nullptr;  // global callbacks ours replaced, called after ours
  Icallback hostGlobalKeyPress = nullptr;
};

// The one panel of this library.
OutlinePanel& outlinePanel();

// ---- Library life -------------------------------------------------------------------------

// Creates the tree view, registers the icons, creates the token list and the parser.
// REQUIRES: the toolkit is open (what cannot be created now is created at first use).
void loadOutlinePanel();
// Releases the panel: the parser, the token list, the held tree and the strings. Calls no
// toolkit function: the toolkit may already be closed.
void unloadOutlinePanel();
// The body of INITPLUGINPROC: keeps the record and installs the toolbar button. 1 or 0.
std::int32_t installOutline(frame::HostRecord* record);

// ---- Window and refresh -------------------------------------------------------------------

int openOutline(Ihandle* button);  // toolbar button "ACTION"
int refreshTick(Ihandle* timer);   // refresh timer "ACTION_CB"
Ihandle* activeEditor();           // the active tab's editor, or null
std::string activeTabTitle();      // "TABTITLE" of the active position (copied; null is "")
void rebuildOutline(Ihandle* editor);
// Empties the view and tells the user, in a message box, that the document could not be
// outlined.
void reportNotOutlined();

// ---- Tree view ----------------------------------------------------------------------------

Ihandle* createOutlineTree();
void clearTree();
// Rebuilds the view from a tree; false (view unchanged) for a null root or one of another kind.
bool fillTree(const OutlineNode* root);
// Adds a node under the tree id parentId and, for a branch, its whole subtree, in the order of
// a recursive walk that adds the sons from last to first, but with an explicit stack.
void addNode(const OutlineNode* node, int parentId);
// The tree's "BRANCHOPEN_CB": fills a branch or group the first time it opens.
int openBranch(Ihandle* tree, int id);
// The node a row of the view shows; null for the root, a group, a row not yet filled and an
// id out of range.
const OutlineNode* rowNode(int id);
// Fills the branches and groups on the way to a node of the shown tree and opens them; the
// node's tree id, or -1 when the view does not show the node's tree.
int revealNode(const OutlineNode* node);
void setNodeImage(const OutlineNode* node, int id);
int cycleDetailMode(Ihandle* button);  // detail button "ACTION"

// ---- Search and navigation ----------------------------------------------------------------

int goToNode(int id);
int treeClick(Ihandle* tree, int button, int pressed, int x, int y, char* status);
// The tree's "K_CR": Enter jumps to the focus node as a double click does.
int treeEnter(Ihandle* tree);
int searchDropdown(Ihandle* list, int state);
// The search box's "EDIT_CB" off the Windows driver: fills the list with the matches of the
// text as it will read (newValue), so that the list holds them before it drops down.
int searchEdited(Ihandle* list, int c, char* newValue);
int searchSelect(Ihandle* list, char* text, int item, int state);
int searchKey(Ihandle* list, int key);
int globalButton(int button, int pressed, int x, int y, char* status);
int globalKeyPress(int code, int pressed);

// ---- Settings -----------------------------------------------------------------------------

// Fills windowX, windowY, windowSize, treeForeground, treeBackground from the defaults and the
// settings file (whose path is fixed here at the first call). True when the file gave no place,
// so that windowX, windowY are the fixed default.
bool loadOutlineSettings();
// The window's "DESTROY_CB": writes the settings file, then stops the timer and forgets the
// window, whose elements the toolkit is destroying.
int saveOutlineSettings(Ihandle* dialog);

}  // namespace outline

#endif  // OUTLINE_PANEL_OUTLINE_PANEL_H
