// outline_window.cpp: the floating outline window: built at the first press of the toolbar
// button, shown again by later presses, kept in step with the active tab by a 500 ms timer, and
// the settings file read before it is built and written when the host destroys it.
//
// A rebuild tokenizes and parses the active editor's whole text; a tick rebuilds only when the
// active tab's title or editor changed, so typing does not rebuild.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "outline_icons.h"
#include "outline_panel.h"
#include "outline_settings.h"
#include "outline_titles.h"

namespace outline {
namespace {

int opacityChanged(Ihandle* slider) {
  Ihandle* dialog = outlinePanel().outlineDialog;
  if (dialog != nullptr) IupSetInt(dialog, "OPACITY", IupGetInt(slider, "VALUE"));
  return IUP_DEFAULT;
}

// The attribute that sets and reads the window's size. The GTK driver turns a window size into
// the size it asks of the window system by taking off a frame size that it measures once per
// program; measured while the window manager is still framing a window, that frame size is
// wrong by hundreds of pixels, so RASTERSIZE then gave a window at its natural size and read back
// far more than the window had. CLIENTSIZE goes through the same measure both ways and comes out
// right. IUP's own dialog settings make the same choice: RASTERSIZE on Windows, CLIENTSIZE
// elsewhere.
const char* windowSizeAttribute() {
  return frame::windowsDriver() ? "RASTERSIZE" : "CLIENTSIZE";
}

// The window's place and size as last read; a read that gives null keeps the value before.
void rememberWindowPlace(Ihandle* dialog) {
  OutlinePanel& panel = outlinePanel();
  if (const char* position = IupGetAttribute(dialog, "SCREENPOSITION")) {
    panel.knownPosition = position;
  }
  if (const char* size = IupGetAttribute(dialog, windowSizeAttribute())) panel.knownSize = size;
}

// The window's default place, worked out from where the main window and its toolbar are, so
// that the window covers none of the toolbar's buttons. The main window's size is read as this
// window's is (GTK's window sizes come out wrong); the toolbar's bottom is that of its buttons
// (a box has no place of its own on the screen).
void placeBesideMainWindow() {
  OutlinePanel& panel = outlinePanel();
  MainWindowPlace main;
  int x = 0, y = 0, width = 0, height = 0;
  Ihandle* dialog = frame::mainDialog();
  if (dialog != nullptr && IupGetIntInt(dialog, "SCREENPOSITION", &x, &y) == 2 &&
      IupGetIntInt(dialog, windowSizeAttribute(), &width, &height) == 2) {
    main.x = x, main.y = y, main.width = width, main.height = height;
  }
  Ihandle* toolbar = frame::toolbarBox();
  for (int i = 0; toolbar != nullptr && i < IupGetChildCount(toolbar); ++i) {
    Ihandle* button = IupGetChild(toolbar, i);
    if (IupGetIntInt(button, "SCREENPOSITION", &x, &y) == 2 &&
        IupGetIntInt(button, "RASTERSIZE", &width, &height) == 2) {
      main.toolbarBottom = std::max(main.toolbarBottom, y + height);
    }
  }
  const char* screen = IupGetGlobal("SCREENSIZE");
  if (screen != nullptr && std::sscanf(screen, "%dx%d", &width, &height) == 2) {
    main.screenWidth = width;
  }
  width = 0;
  std::sscanf(panel.windowSize.c_str(), "%dx", &width);
  defaultWindowPlace(main, width, &panel.windowX, &panel.windowY);
}

// Escape closes the window as its close box does: it is hidden, and the button shows it again.
int closeOnEscape(Ihandle* dialog) {
  IupHide(dialog);
  return IUP_IGNORE;
}

// Replaces the host's global input callbacks with ours; theirs are still called, after ours.
void installGlobalInput() {
  OutlinePanel& panel = outlinePanel();
  IupSetGlobal("INPUTCALLBACKS", "YES");
  Icallback ownButton = asCallback(globalButton);
  Icallback ownKeyPress = asCallback(globalKeyPress);
  Icallback oldButton = IupSetFunction("GLOBALBUTTON_CB", ownButton);
  Icallback oldKeyPress = IupSetFunction("GLOBALKEYPRESS_CB", ownKeyPress);
  if (oldButton != ownButton) panel.hostGlobalButton = oldButton;
  if (oldKeyPress != ownKeyPress) panel.hostGlobalKeyPress = oldKeyPress;
}

Ihandle* createDetailButton() {
  Ihandle* button = IupButton("", nullptr);
  IupSetAttributes(button, "CANFOCUS=NO,FLAT=YES,IMAGE=nVK_Outline_pr");
  IupSetAttribute(button, "NAME", kDetailButtonName);
  IupSetCallback(button, "ACTION", cycleDetailMode);
  return button;
}

Ihandle* createOpacitySlider() {
  Ihandle* slider = IupVal("");
  IupSetAttributes(slider, "MIN=100,MAX=255,VALUE=200,CANFOCUS=NO,SIZE=48x12");
  IupSetAttribute(slider, "NAME", kOpacityName);
  IupSetCallback(slider, "VALUECHANGED_CB", opacityChanged);
  return slider;
}

Ihandle* createSearchList() {
  Ihandle* list = IupList(nullptr);
  // The space in "CANFOCUS =NO" is intended, the list's attribute text as it was given; the
  // toolkit's parser drops it, so the list still gets CANFOCUS=NO. Leave it as it is.
  IupSetAttributes(list,
                   "CANFOCUS =NO,DROPDOWN=YES,SHOWIMAGE=YES,EDITBOX=YES,EXPAND=HORIZONTAL,"
                   "DROPEXPAND=NO,VISIBLEITEMS=8");
  IupSetAttribute(list, "FONT", kOutlineFont);
  IupSetAttribute(list, "NAME", kSearchListName);
  IupSetCallback(list, "DROPDOWN_CB", asCallback(searchDropdown));
  IupSetCallback(list, "ACTION", asCallback(searchSelect));
  IupSetCallback(list, "K_ANY", asCallback(searchKey));
  // The Windows driver calls DROPDOWN_CB before the list opens, and the list is filled there.
  // GTK calls it once the list is already open, sized for the items it held: an empty list
  // stays a strip of no rows. There the list is also kept filled while the text is edited.
  if (!frame::windowsDriver()) IupSetCallback(list, "EDIT_CB", asCallback(searchEdited));
  return list;
}

// Builds and shows the window, fills it and starts the timer (the first successful press).
void createOutlineWindow() {
  OutlinePanel& panel = outlinePanel();
  if (loadOutlineSettings()) placeBesideMainWindow();
  if (panel.outlineTree == nullptr) panel.outlineTree = createOutlineTree();

  panel.detailButton = createDetailButton();
  Ihandle* slider = createOpacitySlider();
  panel.searchList = createSearchList();
  installGlobalInput();

  Ihandle* row = IupHbox(panel.detailButton, slider, panel.searchList, nullptr);
  IupSetAttribute(row, "ALIGNMENT", "ACENTER");
  Ihandle* dialog = IupDialog(IupVbox(row, panel.outlineTree, nullptr));
  panel.outlineDialog = dialog;
  IupSetAttributes(dialog,
                   "MAXBOX=NO,MINBOX=NO,OPACITY=200,ZORDER=TOP,ICON=nVK_Outline,SHRINK=YES");
  IupSetAttribute(dialog, "TITLE", kWindowTitle);
  IupSetStrAttribute(dialog, windowSizeAttribute(), panel.windowSize.c_str());
  if (Ihandle* parent = frame::mainDialog()) IupSetAttributeHandle(dialog, "PARENTDIALOG", parent);
  IupSetCallback(dialog, "DESTROY_CB", saveOutlineSettings);
  IupSetCallback(dialog, "K_ESC", closeOnEscape);
  panel.knownPosition = std::to_string(panel.windowX) + "," + std::to_string(panel.windowY);
  panel.knownSize = panel.windowSize;

  IupShowXY(dialog, panel.windowX, panel.windowY);
  rememberWindowPlace(dialog);

  Ihandle* editor = activeEditor();
  std::string title = activeTabTitle();
  if (editor != nullptr && !title.empty()) {
    panel.lastTitle = title;
    panel.lastEditor = editor;
    rebuildOutline(editor);
  } else {
    clearTree();
  }

  panel.refreshTimer = IupTimer();
  IupSetAttributes(panel.refreshTimer, "TIME=500,RUN=YES");
  IupSetCallback(panel.refreshTimer, "ACTION_CB", refreshTick);
}

// A later press: show the window again and always rebuild from the active tab.
void reshowOutlineWindow() {
  OutlinePanel& panel = outlinePanel();
  if (frame::documentTabs() == nullptr) return;
  if (!frame::documentsOpen()) {
    IupHide(panel.outlineDialog);
    return;
  }
  IupShow(panel.outlineDialog);
  Ihandle* editor = activeEditor();
  if (editor == nullptr) return;
  if (panel.refreshTimer != nullptr) IupSetAttribute(panel.refreshTimer, "RUN", "NO");
  panel.lastTitle = activeTabTitle();
  panel.lastEditor = editor;
  rebuildOutline(editor);
  if (panel.refreshTimer != nullptr) IupSetAttribute(panel.refreshTimer, "RUN", "YES");
}

}  // namespace

void reportNotOutlined() {
  clearTree();
  IupMessage(kWindowTitle, kNotOutlinedMessage);
}

Ihandle* activeEditor() {
  return frame::activeEditor();
}

std::string activeTabTitle() {
  Ihandle* tabs = frame::documentTabs();
  if (tabs == nullptr) return {};
  const int position = IupGetInt(tabs, "VALUEPOS");
  if (position < 0) return {};
  return textrules::orEmpty(IupGetAttributeId(tabs, "TABTITLE", position));  // copied at once
}

void rebuildOutline(Ihandle* editor) {
  OutlinePanel& panel = outlinePanel();
  if (editor == nullptr || panel.tokens == nullptr || panel.parser == nullptr) return;
  // This runs inside toolkit callbacks, which no exception may cross. When memory runs out the
  // view is emptied (what it showed may be another document's outline, or half of this one's)
  // and the window says that this document could not be outlined.
  const std::string_view text = textrules::orEmpty(IupGetAttribute(editor, "VALUE"));
  // The tokens are made a window at a time while the parser reads them.
  setText(*panel.parser, *panel.tokens, text);
  if (panel.parser->count == 0) {
    // Only a text of blanks gives no token at all; any other text gave none for want of memory.
    if (text.find_first_not_of(' ') == std::string_view::npos) {
      clearTree();
    } else {
      reportNotOutlined();
    }
    return;
  }
  OutlineNode* root = nullptr;
  try {
    root = parse(*panel.parser, panel.lastTitle);
  } catch (const std::bad_alloc&) {
    reportNotOutlined();
    return;
  }
  bool filled = false;
  try {
    filled = fillTree(root);
  } catch (const std::bad_alloc&) {
    reportNotOutlined();  // the view may point into the new tree: it shows nothing of either now
  }
  if (!filled) {
    // The view did not take the new tree and may still point into the held one: keep that.
    if (root != panel.heldRoot) destroyTree(root);
    return;
  }
  OutlineNode* previous = panel.heldRoot;
  panel.heldRoot = root;
  if (previous != root) destroyTree(previous);  // the view now points into the new tree only
}

int openOutline(Ihandle* /*button*/) {
  OutlinePanel& panel = outlinePanel();
  if (!panel.loaded || panel.windowDestroyed) return IUP_DEFAULT;
  // The toolkit's callback: no exception may leave it (the texts of the window, its settings).
  try {
    if (panel.outlineDialog == nullptr) {
      if (frame::documentsOpen()) createOutlineWindow();
    } else {
      reshowOutlineWindow();
    }
  } catch (const std::bad_alloc&) {
    reportNotOutlined();
  }
  return IUP_DEFAULT;
}

namespace {

// A tick: rebuilds the outline when the active tab's title or editor changed.
int refreshOutline() {
  OutlinePanel& panel = outlinePanel();
  Ihandle* dialog = panel.outlineDialog;
  if (!panel.loaded || dialog == nullptr) return IUP_DEFAULT;
  if (IupGetInt(dialog, "VISIBLE") == 0) return IUP_DEFAULT;
  rememberWindowPlace(dialog);

  Ihandle* editor = activeEditor();
  std::string title = activeTabTitle();
  if (editor != nullptr && !title.empty()) {
    // Files of the same name in two folders give two tabs of one title: the editor tells them
    // apart.
    if (title != panel.lastTitle || editor != panel.lastEditor) {
      panel.lastTitle = std::move(title);
      panel.lastEditor = editor;
      rebuildOutline(editor);
    }
    return IUP_DEFAULT;
  }
  const char* rootTitle =
      panel.outlineTree != nullptr ? IupGetAttributeId(panel.outlineTree, "TITLE", 0) : nullptr;
  if (rootTitle == nullptr || std::strcmp(rootTitle, kEmptyRootTitle) != 0) clearTree();
  panel.lastTitle = kEmptyRootTitle;
  panel.lastEditor = nullptr;
  return IUP_DEFAULT;
}

}  // namespace

int refreshTick(Ihandle* /*timer*/) {
  try {
    return refreshOutline();
  } catch (const std::bad_alloc&) {
    reportNotOutlined();
    return IUP_DEFAULT;
  }
}

bool loadOutlineSettings() {
  OutlinePanel& panel = outlinePanel();
  if (!panel.settingsPathFixed) {
    panel.settingsPath = absoluteSettingsPath(kSettingsFileName);
    panel.settingsPathFixed = true;
  }
  std::optional<std::string> bytes = readSettingsFile(panel.settingsPath);
  OutlineSettings settings = parseOutlineSettings(bytes ? &*bytes : nullptr);
  panel.windowX = settings.windowX;
  panel.windowY = settings.windowY;
  panel.windowSize = std::move(settings.windowSize);
  panel.treeForeground = std::move(settings.treeForeground);
  panel.treeBackground = std::move(settings.treeBackground);
  return settings.defaultPlace;
}

int saveOutlineSettings(Ihandle* dialog) {
  OutlinePanel& panel = outlinePanel();
  if (dialog != nullptr && dialog == panel.outlineDialog) {
    rememberWindowPlace(dialog);
    if (panel.settingsPathFixed) {
      replaceSettingsFile(panel.settingsPath,
                          formatOutlineSettings(panel.knownPosition, panel.knownSize,
                                                panel.treeForeground, panel.treeBackground));
    }
    // The toolkit destroys the window's elements (the tree with them) after this callback; the
    // timer is not one of them and would tick on a dead window.
    if (panel.refreshTimer != nullptr) {
      IupSetAttribute(panel.refreshTimer, "RUN", "NO");
      IupDestroy(panel.refreshTimer);
    }
    panel.refreshTimer = nullptr;
    panel.outlineDialog = nullptr;
    panel.outlineTree = nullptr;
    panel.detailButton = nullptr;
    panel.searchList = nullptr;
    panel.windowDestroyed = true;
  }
  return IUP_DEFAULT;
}

}  // namespace outline
