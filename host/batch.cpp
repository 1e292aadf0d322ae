// batch.cpp: parsing and running batch scripts. The script runs from a toolkit timer inside
// IupMainLoop and acts on the program only through the public IUP API: it runs callbacks found
// with IupGetCallback, answers a modal dialog from the same timer while IupPopup runs, and reads
// fields and documents through attributes. introspection.h serves only to list dialogs and to
// read what IUP shows but cannot report (message boxes, print jobs, tree images).
#include "batch.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include <iup.h>
#include <iup_config.h>

#include "element_search.h"
#include "frame/callbacks.h"
#include "frame/captions.h"
#include "host.h"
#include "introspection.h"
#include "textrules/text_rules.h"

namespace marlpad {
namespace {

// ---- The verbs ---------------------------------------------------------------------------------
// Every verb of a script, in the order `marlpad --help` lists them: its name, the word that names
// its argument in the help (null when it takes none; a verb with one needs the rest of the line),
// what it does, and the member of BatchRun that runs it. The table is a template only so that it
// can stand first: it is made once, for BatchRun, below the class that defines the members.
template <class Run>
struct VerbOf {
  const char* name;
  const char* argument;
  const char* help;  // one line, or lines joined by '\n'
  bool (Run::*run)(const BatchCommand&);
};
template <class Run>
constexpr VerbOf<Run> kVerbs[] = {
    {"open", "FILE", "open FILE in a new tab and make it active", &Run::open},
    {"tab", "POSITION", "make the tab at POSITION active", &Run::tab},
    {"select", "START:END",
     "select bytes START to END of the active document (\"all\", \"none\" too)", &Run::select},
    {"caret", "POSITION", "move the caret to a byte position", &Run::caret},
    {"press-toolbar", "TIP", "run the toolbar button whose TIP is TIP (or the child at that index)",
     &Run::pressToolbar},
    {"menu", "TITLE", "run the first menu item titled TITLE", &Run::menu},
    {"menu-key", "KEY", "run the menu item titled with the plug-in caption of KEY", &Run::menuKey},
    {"key", "CODE", "send a key (decimal, 0x hex, or F1..F12, ESC, CR, TAB) to the window",
     &Run::key},
    {"answer", "NAME=VALUE ...", "fields to fill in the next modal dialog that opens",
     &Run::answer},
    {"press", "TITLE",
     "...and the button (by TITLE, NAME or TIP) to press in it; one answer\n"
     "per dialog, used in order",
     &Run::press},
    {"close", nullptr,
     "...or close it as its close box does (CLOSE_CB); a dialog that stays\n"
     "open after a press takes the next answer",
     &Run::close},
    {"dialog", "TITLE", "pick a shown (non-modal) dialog by its TITLE for `set` and `click`",
     &Run::dialog},
    {"set", "NAME=VALUE ...", "fill fields of the picked dialog", &Run::set},
    {"click", "TITLE", "press a button (by TITLE, NAME or TIP) of the picked dialog", &Run::click},
    {"double-click", "ITEM",
     "select item ITEM (from 1) of the picked dialog's first list as a\n"
     "click does (ACTION, VALUECHANGED_CB when it moves) and double-click it",
     &Run::doubleClick},
    {"outline-mode", "N", "press the outline window's detail button until the mode is N (0..3)",
     &Run::outlineMode},
    {"wait", "MS", "let MS milliseconds of timers run", &Run::wait},
    {"print-outline", nullptr, "print the outline window's tree, one node per line",
     &Run::printOutline},
    {"print-document", nullptr, "print the active document's bytes", &Run::printDocument},
    {"print-tabs", nullptr, "print the tabs: position TAB title", &Run::printTabs},
    {"print-menus", nullptr, "print the menu bar and the toolbar", &Run::printMenus},
    {"print-messages", nullptr, "print the message boxes shown since the last print-messages",
     &Run::printMessages},
    {"print-jobs", nullptr, "print the print jobs started since the last print-jobs",
     &Run::printJobs},
    {"save", "FILE", "save the active document to FILE, byte for byte", &Run::save},
    {"quit", nullptr, "end the script here", &Run::quit},
};

// Both timers run at this period, and wait rounds its milliseconds up to whole ticks of it.
constexpr int kTickMs = 10;  // the script timer's period

// The picture the outline window's detail button shows in each detail mode (0 to 3), which is
// how a user reads the mode off the window.
const char* const kDetailImages[] = {"nVK_Outline_pr", "nVK_Outline_p", "nVK_Outline_r",
                                     "nVK_Outline_nopr"};

// The outline window's detail button, by its element name.
constexpr const char* kDetailButtonName = "OUTLINEDETAIL";

// Key names accepted by `key`, besides numbers.
struct KeyName {
  const char* name;
  int code;
};
// Matched exactly, capitals included; a name not found here goes on to parseKeyCode as a number.
const KeyName kKeys[] = {{"ESC", K_ESC}, {"CR", K_CR},   {"TAB", K_TAB},   {"BS", K_BS},
                         {"DEL", K_DEL}, {"UP", K_UP},   {"DOWN", K_DOWN}, {"F1", K_F1},
                         {"F2", K_F2},   {"F3", K_F3},   {"F4", K_F4},     {"F5", K_F5},
                         {"F6", K_F6},   {"F7", K_F7},   {"F8", K_F8},     {"F9", K_F9},
                         {"F10", K_F10}, {"F11", K_F11}, {"F12", K_F12}};

// Strips carriage returns as well as blanks and tabs, so a script with CRLF line ends parses like
// one with LF. Text made of nothing else gives an empty string.
std::string trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// A whole decimal number that fits an int; false otherwise.
bool parseInt(std::string_view text, int* value) {
  const auto parsed = textrules::wholeNumber(text, -2147483647, 2147483647);
  if (!parsed) return false;
  *value = static_cast<int>(*parsed);
  return true;
}

// A key code: decimal, or hexadecimal after "0x"; from 0 to 2^31 - 1.
bool parseKeyCode(std::string_view text, int* code) {
  std::int64_t parsed = -1;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + 2, end, parsed, 16);
    if (error != std::errc() || stop != end) return false;
  } else {
    parsed = textrules::wholeNumber(text, 0, 0x7FFFFFFF).value_or(-1);
  }
  if (parsed < 0 || parsed > 0x7FFFFFFF) return false;
  *code = static_cast<int>(parsed);
  return true;
}

// A dialog in IupPopup (the toolkit's read-only MODAL); one shown with IupShow is not.
bool isModal(Ihandle* dialog) {
  const char* modal = IupGetAttribute(dialog, "MODAL");
  return modal != nullptr && std::strcmp(modal, "YES") == 0;
}

// An element that reports no ACTIVE value counts as active, so just an explicit "NO" or "no"
// blocks it.
bool isInactive(Ihandle* element) {
  const char* active = IupGetAttribute(element, "ACTIVE");
  return active != nullptr && (std::strcmp(active, "NO") == 0 || std::strcmp(active, "no") == 0);
}

std::string titleOf(Ihandle* element) {
  return textrules::orEmpty(element ? IupGetAttribute(element, "TITLE") : nullptr);
}

// A button below `dialog` whose "TITLE", element name or "TIP" (an image button has no title) is
// `name`, tried in that order.
Ihandle* findButton(Ihandle* dialog, const std::string& name) {
  const auto buttonWith = [&](const char* attribute) {
    return findElement(dialog, [&](Ihandle* element) {
      return isClass(element, "button") && attributeIs(element, attribute, name);
    });
  };
  Ihandle* button = buttonWith("TITLE");
  // Unlike the other two steps this one does not look at the class: it takes whatever element
  // bears the name, and runElement then demands an ACTION callback of it.
  if (button == nullptr) button = IupGetDialogChild(dialog, name.c_str());
  if (button == nullptr) button = buttonWith("TIP");
  return button;
}

// The text of list item `item` (from 1), copied at once; "" when there is none.
std::string itemText(Ihandle* list, int item) {
  return textrules::orEmpty(IupGetAttribute(list, std::to_string(item).c_str()));
}

// Closes a dialog as its window's close box does: CLOSE_CB decides, IUP_IGNORE keeps it open.
void closeDialog(Ihandle* dialog) {
  // The callback is run by hand, so its result has to be acted on here as the toolkit would. With
  // cancelPageSetup as CLOSE_CB the result is IUP_CLOSE: the popup loop is told to end and the
  // dialog is hidden, while openPageSetup destroys it after IupPopup returns.
  Icallback closing = IupGetCallback(dialog, "CLOSE_CB");
  const int result = closing ? closing(dialog) : IUP_DEFAULT;
  if (result == IUP_IGNORE) return;
  // IUP_CLOSE ends the loop and the window still closes, as for any other result.
  if (result == IUP_CLOSE) IupExitLoop();
  // CLOSE_CB may have destroyed the dialog itself, so the handle is tested before it is used
  // again.
  if (isLiveElement(dialog)) IupHide(dialog);
}

// The detail mode that a button's image shows, or -1 when it shows none.
int detailModeShown(Ihandle* button) {
  for (int mode = 0; mode < 4; ++mode) {
    if (attributeIs(button, "IMAGE", kDetailImages[mode])) return mode;
  }
  return -1;
}

void printMenu(Ihandle* menu, int depth, std::ostream& out) {
  for (int i = 0; Ihandle* child = IupGetChild(menu, i); ++i) {
    const std::string cls = textrules::orEmpty(IupGetClassName(child));
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    if (cls == "separator") {
      out << indent << "-\n";
    } else if (cls == "submenu") {
      out << indent << titleOf(child) << " >\n";
      printMenu(IupGetChild(child, 0), depth + 1, out);
    } else if (cls == "menu") {
      printMenu(child, depth, out);
    } else {
      out << indent << titleOf(child) << "\n";
    }
  }
}

// The fields and the button for one modal dialog.
struct DialogAnswer {
  // Line of the first answer, press or close that contributed to this entry. Errors while filling
  // the dialog name it, and so does the report about an answer that no dialog took.
  int line = 0;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string button;
  bool close = false;  // close the dialog instead of pressing a button
};

class BatchRun {
 public:
  BatchRun(std::vector<BatchCommand> commands, std::string name, std::ostream& out,
           std::ostream& err)
      : commands_(std::move(commands)), name_(std::move(name)), out_(out), err_(err) {}

  int run();
  int tick();
  int dialogTick();

  // ---- The verbs, in the order of kVerbs; each returns false once it has reported a failure.

  bool open(const BatchCommand& command) {
    std::string error;
    if (openFile(command.argument, &error) < 0) return fail(command.line, error);
    return true;
  }

  bool tab(const BatchCommand& command) {
    int position = -1;
    if (!parseInt(command.argument, &position) || position < 0 || position > documentCount()) {
      return fail(command.line, "no tab " + command.argument);
    }
    selectTab(position);
    return true;
  }

  bool select(const BatchCommand& command) {
    const std::string& arg = command.argument;
    Ihandle* editor = activeEditor(command.line);
    if (editor == nullptr) return false;
    if (arg == "all" || arg == "none") {
      IupSetAttribute(editor, "SELECTIONPOS", arg == "all" ? "ALL" : "NONE");
      return true;
    }
    const int count = IupGetInt(editor, "COUNT");
    const std::size_t colon = arg.find(':');
    int start = -1;
    int end = -1;
    if (colon == std::string::npos || !parseInt(std::string_view(arg).substr(0, colon), &start) ||
        !parseInt(std::string_view(arg).substr(colon + 1), &end) || start < 0 || end < start ||
        end > count) {
      return fail(command.line, "selection " + arg + " is not START:END within the document's " +
                                    std::to_string(count) + " bytes");
    }
    IupSetStrAttribute(editor, "SELECTIONPOS", arg.c_str());
    return true;
  }

  bool caret(const BatchCommand& command) {
    Ihandle* editor = activeEditor(command.line);
    if (editor == nullptr) return false;
    int position = -1;
    if (!parseInt(command.argument, &position) || position < 0 ||
        position > IupGetInt(editor, "COUNT")) {
      return fail(command.line, "caret position " + command.argument + " is outside the document");
    }
    IupSetInt(editor, "CARETPOS", position);
    return true;
  }

  bool pressToolbar(const BatchCommand& command) {
    Ihandle* button = findToolbarButton(command.argument);
    if (button == nullptr) return fail(command.line, "no toolbar button " + command.argument);
    return runElement(button, "toolbar button " + command.argument, command.line);
  }

  bool menu(const BatchCommand& command) { return runMenuItem(command.argument, command.line); }

  bool menuKey(const BatchCommand& command) {
    const std::string& key = command.argument;
    // The configuration builds "group.key" in a fixed buffer of kCaptionNameLimit + 1 bytes:
    // a longer name from the command line is no caption key, and never reaches it.
    const char* group = languageGroup();
    if (group == nullptr || std::strlen(group) + 1 + key.size() > frame::kCaptionNameLimit) {
      return fail(command.line, "unknown caption key " + key);
    }
    const char* caption = IupConfigGetVariableStr(pluginCaptions(), group, key.c_str());
    if (caption == nullptr) return fail(command.line, "unknown caption key " + key);
    return runMenuItem(caption, command.line);
  }

  bool key(const BatchCommand& command) {
    int code = 0;
    bool named = false;
    for (const KeyName& key : kKeys) {
      if (command.argument == key.name) code = key.code, named = true;
    }
    if (!named && !parseKeyCode(command.argument, &code)) {
      return fail(command.line, "unknown key " + command.argument);
    }
    sendHotKey(code);
    return true;
  }

  bool answer(const BatchCommand& command) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string error;
    if (!parseAssignments(command.argument, &fields, &error)) return fail(command.line, error);
    std::vector<std::pair<std::string, std::string>>& pending = pendingAnswer(command.line).fields;
    pending.insert(pending.end(), fields.begin(), fields.end());
    return true;
  }

  bool press(const BatchCommand& command) {
    pendingAnswer(command.line).button = command.argument;
    queueAnswer();
    return true;
  }

  bool close(const BatchCommand& command) {
    pendingAnswer(command.line).close = true;
    queueAnswer();
    return true;
  }

  bool dialog(const BatchCommand& command) {
    pickedDialog_ = nullptr;
    const std::vector<Ihandle*> dialogs = existingDialogs();
    for (auto it = dialogs.rbegin(); it != dialogs.rend() && pickedDialog_ == nullptr; ++it) {
      if (isShown(*it) && titleOf(*it) == command.argument) pickedDialog_ = *it;
    }
    if (pickedDialog_ == nullptr) {
      return fail(command.line, "no shown dialog titled \"" + command.argument + "\"");
    }
    return true;
  }

  bool set(const BatchCommand& command) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string error;
    if (!parseAssignments(command.argument, &fields, &error)) return fail(command.line, error);
    if (!needPickedDialog(command.line)) return false;
    return fillFields(pickedDialog_, fields, command.line);
  }

  bool click(const BatchCommand& command) {
    if (!needPickedDialog(command.line)) return false;
    return pressButton(pickedDialog_, command.argument, command.line);
  }

  bool doubleClick(const BatchCommand& command) {
    const int line = command.line;
    if (!needPickedDialog(line)) return false;
    Ihandle* list =
        findElement(pickedDialog_, [](Ihandle* element) { return isClass(element, "list"); });
    if (list == nullptr) return fail(line, "dialog \"" + titleOf(pickedDialog_) + "\" has no list");
    int item = 0;
    if (!parseInt(command.argument, &item) || item < 1 || item > IupGetInt(list, "COUNT")) {
      return fail(line, "the list has no item " + command.argument);
    }
    auto doubleClick =
        frame::fromCallback<int(Ihandle*, int, char*)>(IupGetCallback(list, "DBLCLICK_CB"));
    if (doubleClick == nullptr) return fail(line, "the list has no double-click action");
    if (isInactive(list)) return fail(line, "the list is inactive");
    // As a user's double click: the first click selects the item (ACTION for the old item with
    // state 0 and the new one with 1, then VALUECHANGED_CB, all only when the selection moves),
    // then the double click runs with the item's text.
    const int previous = IupGetInt(list, "VALUE");
    if (previous != item) {
      auto action =
          frame::fromCallback<int(Ihandle*, char*, int, int)>(IupGetCallback(list, "ACTION"));
      IupSetInt(list, "VALUE", item);
      if (action && previous >= 1) {
        std::string oldText = itemText(list, previous);
        if (action(list, oldText.data(), previous, 0) == IUP_CLOSE) IupExitLoop();
      }
      if (action && isLiveElement(list)) {
        std::string newText = itemText(list, item);
        if (action(list, newText.data(), item, 1) == IUP_CLOSE) IupExitLoop();
      }
      if (!isLiveElement(list)) return true;
      if (Icallback changed = IupGetCallback(list, "VALUECHANGED_CB")) {
        if (changed(list) == IUP_CLOSE) IupExitLoop();
      }
    }
    if (!isLiveElement(list)) return true;
    std::string text = itemText(list, item);
    if (doubleClick(list, item, text.data()) == IUP_CLOSE) IupExitLoop();
    return true;
  }

  bool outlineMode(const BatchCommand& command) {
    int mode = -1;
    if (!parseInt(command.argument, &mode) || mode < 0 || mode > 3) {
      return fail(command.line, "the detail mode is a number from 0 to 3");
    }
    Ihandle* tree = findOutlineTree();
    Ihandle* button = tree ? IupGetDialogChild(tree, kDetailButtonName) : nullptr;
    if (button == nullptr) return fail(command.line, "the outline window has no detail button");
    for (int presses = 0; presses < 4; ++presses) {
      if (detailModeShown(button) == mode) return true;
      if (!runElement(button, "the detail button", command.line)) return false;
    }
    return fail(command.line, "the detail button never showed mode " + command.argument);
  }

  bool wait(const BatchCommand& command) {
    int ms = 0;
    if (!parseInt(command.argument, &ms) || ms < 0) {
      return fail(command.line, "wait takes milliseconds");
    }
    waitTicks_ = (ms + kTickMs - 1) / kTickMs;
    return true;
  }

  bool printOutline(const BatchCommand& command) {
    Ihandle* tree = findOutlineTree();
    if (tree == nullptr) return fail(command.line, "no outline window is shown");
    printTree(tree, out_);
    return true;
  }

  bool printDocument(const BatchCommand& command) {
    if (activeEditor(command.line) == nullptr) return false;
    out_ << documentText(activePosition());
    return true;
  }

  bool printTabs(const BatchCommand&) {
    for (int position = 0; position <= documentCount(); ++position) {
      out_ << position << "\t" << tabTitle(position)
           << (position == activePosition() ? "\t(active)" : "") << "\n";
    }
    return true;
  }

  bool printMenus(const BatchCommand&) {
    out_ << "menus\n";
    printMenu(menuBar(), 1, out_);
    out_ << "toolbar\n";
    for (int i = 0; Ihandle* child = IupGetChild(toolbarBox(), i); ++i) {
      out_ << "  " << i << "\t" << textrules::orEmpty(IupGetAttribute(child, "TIP")) << "\t"
           << textrules::orEmpty(IupGetAttribute(child, "IMAGE")) << "\n";
    }
    return true;
  }

  bool printMessages(const BatchCommand&) {
    for (; messagesShown_ < shownMessageCount(); ++messagesShown_) {
      out_ << "message\t" << textrules::orEmpty(shownMessageTitle(messagesShown_)) << "\t"
           << textrules::orEmpty(shownMessageText(messagesShown_)) << "\n";
    }
    return true;
  }

  bool printJobs(const BatchCommand&) {
    static const char* const kPrintAttributes[] = {
        "PRINTMARGINLEFT",  "PRINTMARGINRIGHT", "PRINTMARGINTOP", "PRINTMARGINBOTTOM",
        "PRINTMARGINUNITS", "PRINTWORDWRAP",    "PRINTCOLOR",     "PRINTMAGNIFICATION"};
    for (; jobsShown_ < printJobCount(); ++jobsShown_) {
      const char* text = printJobText(jobsShown_);
      out_ << "print job\t" << textrules::orEmpty(printJobName(jobsShown_)) << "\t"
           << (text ? std::strlen(text) : 0) << " bytes\n";
      for (const char* attribute : kPrintAttributes) {
        const char* value = printJobAttribute(jobsShown_, attribute);
        out_ << "  " << attribute << "=" << (value ? value : "(unset)") << "\n";
      }
    }
    return true;
  }

  bool save(const BatchCommand& command) {
    if (activeEditor(command.line) == nullptr) return false;
    std::string error;
    if (!saveDocument(activePosition(), command.argument, &error)) {
      return fail(command.line, error);
    }
    return true;
  }

  bool quit(const BatchCommand&) {
    quitRequested_ = true;
    return true;
  }

 private:
  bool execute(const BatchCommand& command);
  bool needPickedDialog(int line);
  DialogAnswer& pendingAnswer(int line);  // the answer being written, started at `line`
  void queueAnswer();                     // ... complete: the next dialog takes it
  bool runMenuItem(const std::string& title, int line);
  bool fail(int line, const std::string& message);
  void finish();
  void answerModalDialog();
  Ihandle* newModalDialog();
  bool fillFields(Ihandle* dialog, const std::vector<std::pair<std::string, std::string>>& fields,
                  int line);
  bool pressButton(Ihandle* dialog, const std::string& title, int line);
  bool runElement(Ihandle* element, const std::string& what, int line);
  Ihandle* activeEditor(int line);

  std::vector<BatchCommand> commands_;
  std::string name_;
  std::ostream& out_;
  std::ostream& err_;
  std::size_t next_ = 0;
  int status_ = 0;
  bool busy_ = false;
  bool finished_ = false;
  bool quitRequested_ = false;
  int waitTicks_ = 0;
  int currentLine_ = 0;
  Ihandle* timer_ = nullptr;
  Ihandle* dialogTimer_ = nullptr;  // answers modal dialogs while a command runs
  Ihandle* pickedDialog_ = nullptr;
  std::set<Ihandle*> shownBefore_;  // dialogs shown when the running command started
  std::deque<DialogAnswer> answers_;
  DialogAnswer pendingAnswer_;
  bool havePendingFields_ = false;
  int messagesShown_ = 0;
  int jobsShown_ = 0;
  ForeignModalWatch foreignModal_;  // counts the ticks of one command inside a nested loop
};

// A timer callback receives nothing but the timer's handle, so the two functions below find the
// running script through this pointer. It is null outside run()'s main loop, and a tick then does
// nothing.
BatchRun* runningBatch = nullptr;

int batchTimerAction(Ihandle*) {
  return runningBatch ? runningBatch->tick() : IUP_DEFAULT;
}

int batchDialogTimerAction(Ihandle*) {
  return runningBatch ? runningBatch->dialogTick() : IUP_DEFAULT;
}

int BatchRun::run() {
  // Starting from the current totals leaves out messages and print jobs from before the script.
  messagesShown_ = shownMessageCount();
  jobsShown_ = printJobCount();
  timer_ = IupTimer();
  IupSetInt(timer_, "TIME", kTickMs);
  IupSetCallback(timer_, "ACTION_CB", batchTimerAction);
  // A timer of its own for the dialogs: the GTK driver never runs a timer's action again while
  // that action runs, and a modal dialog opens inside the script timer's action.
  dialogTimer_ = IupTimer();
  IupSetInt(dialogTimer_, "TIME", kTickMs);
  IupSetCallback(dialogTimer_, "ACTION_CB", batchDialogTimerAction);
  // Set before the timers start, so that the first tick already finds the script.
  runningBatch = this;
  IupSetAttribute(timer_, "RUN", "YES");
  IupSetAttribute(dialogTimer_, "RUN", "YES");
  IupMainLoop();
  runningBatch = nullptr;
  // The loop can also end without finish(), for example when a callback's IUP_CLOSE calls
  // IupExitLoop, so the timers are stopped here too before they are destroyed.
  IupSetAttribute(timer_, "RUN", "NO");
  IupSetAttribute(dialogTimer_, "RUN", "NO");
  IupDestroy(timer_);
  IupDestroy(dialogTimer_);
  // Reached when something other than finish() ended the loop. The line named is that of the first
  // command not yet started: with three commands and the loop ended by the second, next_ is 2 and
  // the third is named. If none is left, it is the last command's line.
  if (!finished_ && status_ == 0) {
    const int line = next_ < commands_.size() ? commands_[next_].line : currentLine_;
    fail(line, "the main loop ended before the script did");
  }
  // An answer nobody needed means the script expected a dialog that did not open, so it counts as
  // a failure. Only the oldest such answer is named.
  if (status_ == 0 && !answers_.empty()) {
    fail(answers_.front().line, "no dialog opened for this answer");
  }
  return status_;
}

// Returns false so that a verb can report and give up in one statement. It does not end the loop
// itself; tick sees the false result or status_ and calls finish().
bool BatchRun::fail(int line, const std::string& message) {
  err_ << "marlpad: " << name_ << ":" << line << ": " << message << "\n";
  status_ = 1;
  return false;
}

// Setting finished_ tells run() that the script ended by itself. tick calls this once the command
// has returned, so the command's own popups are over and IupExitLoop ends the loop that run()
// started.
void BatchRun::finish() {
  finished_ = true;
  IupSetAttribute(timer_, "RUN", "NO");
  IupSetAttribute(dialogTimer_, "RUN", "NO");
  IupExitLoop();
}

}  // namespace

bool ForeignModalWatch::tick(bool commandRunning, bool mainWindowActive) {
  if (!commandRunning || !mainWindowActive) {
    ticks_ = 0;
    return false;
  }
  return ++ticks_ >= kPatienceTicks;
}

namespace {

int BatchRun::dialogTick() {
  // A command is running, so a nested loop (a modal dialog) runs this tick.
  if (!finished_ && busy_) answerModalDialog();
  return IUP_DEFAULT;
}

int BatchRun::tick() {
  if (finished_ || busy_) return IUP_DEFAULT;  // while busy, dialogTick answers
  if (waitTicks_ > 0) {
    --waitTicks_;
    return IUP_DEFAULT;
  }
  if (status_ != 0 || next_ >= commands_.size()) {
    finish();
    return IUP_DEFAULT;
  }
  const BatchCommand& command = commands_[next_++];
  currentLine_ = command.line;
  shownBefore_.clear();
  for (Ihandle* dialog : existingDialogs()) {
    if (isShown(dialog)) shownBefore_.insert(dialog);
  }
  busy_ = true;
  const bool ok = execute(command);
  busy_ = false;
  foreignModal_.tick(false, true);
  if (!ok || quitRequested_ || status_ != 0) finish();
  return IUP_DEFAULT;
}

// The newest modal dialog that was not shown when the running command started. A dialog the
// command showed with IupShow stays for `dialog` and `click`, also while the command lets the
// toolkit run (IupFlush), which runs this check too.
Ihandle* BatchRun::newModalDialog() {
  const std::vector<Ihandle*> dialogs = existingDialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    Ihandle* dialog = *it;
    if (dialog != mainDialog() && isShown(dialog) && isModal(dialog) &&
        shownBefore_.count(dialog) == 0) {
      return dialog;
    }
  }
  return nullptr;
}

void BatchRun::answerModalDialog() {
  if (!seesEveryDialog()) {
    // A nested loop that is no popup (IupFlush) leaves the main window active; so does a
    // dialog of the toolkit's own that no main-loop call can end (GTK's print dialog). Left
    // alone, that one would wait for a user forever: the script stops and so does the program.
    if (foreignModal_.tick(true, !isInactive(mainDialog()))) {
      fail(currentLine_,
           "a dialog of the toolkit's own opened (a print dialog or a message box), which the "
           "batch mode can neither answer nor close; the program ends here");
      err_.flush();
      out_.flush();
      std::_Exit(1);
    }
    if (!isInactive(mainDialog())) return;
    // A command's modal dialog, which this toolkit cannot show us: left alone it would wait for
    // a user forever. Refuse it once and end its loop; the script stops with status 1.
    if (status_ == 0) {
      fail(currentLine_,
           "a modal dialog opened; the batch mode answers dialogs only on the toolkit stand-in");
    }
    IupExitLoop();
    return;
  }
  Ihandle* dialog = newModalDialog();
  if (dialog == nullptr) return;
  if (answers_.empty()) {
    fail(currentLine_, "dialog \"" + titleOf(dialog) + "\" opened with no answer left; closed");
    IupHide(dialog);
    return;
  }
  const DialogAnswer answer = answers_.front();
  answers_.pop_front();
  if (answer.close) {
    if (fillFields(dialog, answer.fields, answer.line)) closeDialog(dialog);
    if (isLiveElement(dialog) && isShown(dialog) && status_ != 0) IupHide(dialog);
    return;
  }
  if (!fillFields(dialog, answer.fields, answer.line) ||
      !pressButton(dialog, answer.button, answer.line)) {
    if (isLiveElement(dialog) && isShown(dialog)) IupHide(dialog);
  }
}

bool BatchRun::fillFields(Ihandle* dialog,
                          const std::vector<std::pair<std::string, std::string>>& fields,
                          int line) {
  for (const auto& [name, value] : fields) {
    Ihandle* field = IupGetDialogChild(dialog, name.c_str());
    if (field == nullptr) {
      return fail(line, "dialog \"" + titleOf(dialog) + "\" has no field " + name);
    }
    if (isInactive(field)) return fail(line, "field " + name + " is inactive");
    const std::string cls = textrules::orEmpty(IupGetClassName(field));
    IupSetStrAttribute(field, "VALUE", value.c_str());
    if (cls == "toggle") {
      auto action = frame::fromCallback<int(Ihandle*, int)>(IupGetCallback(field, "ACTION"));
      if (action) action(field, IupGetInt(field, "VALUE"));
    } else if (cls == "list") {
      auto action =
          frame::fromCallback<int(Ihandle*, char*, int, int)>(IupGetCallback(field, "ACTION"));
      int item = 0;
      const char* editBox = IupGetAttribute(field, "EDITBOX");
      const bool hasEditBox = editBox != nullptr && std::strcmp(editBox, "YES") == 0;
      if (action && !hasEditBox && parseInt(value, &item) && item > 0) {
        action(field, IupGetAttribute(field, value.c_str()), item, 1);
      }
    }
    if (Icallback changed = IupGetCallback(field, "VALUECHANGED_CB")) changed(field);
  }
  return true;
}

bool BatchRun::pressButton(Ihandle* dialog, const std::string& title, int line) {
  Ihandle* button = findButton(dialog, title);
  if (button == nullptr) {
    return fail(line, "dialog \"" + titleOf(dialog) + "\" has no button " + title);
  }
  return runElement(button, "button " + title, line);
}

// Shared by toolbar buttons, menu items and dialog buttons. It refuses what a user could not press
// either. True means that the element was activated; it says nothing about how its action went.
bool BatchRun::runElement(Ihandle* element, const std::string& what, int line) {
  if (IupGetCallback(element, "ACTION") == nullptr) return fail(line, what + " has no action");
  if (isInactive(element)) return fail(line, what + " is inactive");
  activateElement(element);
  return true;
}

// Reports the failure itself, so a caller that gets null returns false without a message of its
// own.
Ihandle* BatchRun::activeEditor(int line) {
  Ihandle* editor = editorAt(activePosition());
  if (editor == nullptr) fail(line, "no document is active");
  return editor;
}

// Tests that the dialog still exists, not that it is still shown.
bool BatchRun::needPickedDialog(int line) {
  if (pickedDialog_ != nullptr && isLiveElement(pickedDialog_)) return true;
  return fail(line, "no dialog picked (use: dialog TITLE)");
}

// Several answer lines add to one entry, which keeps the line of the first; the press or close
// that follows completes it.
DialogAnswer& BatchRun::pendingAnswer(int line) {
  if (!havePendingFields_) pendingAnswer_ = DialogAnswer{line, {}, {}};
  havePendingFields_ = true;
  return pendingAnswer_;
}

// Clearing the flag is enough: the next pendingAnswer call replaces the old entry with an empty
// one.
void BatchRun::queueAnswer() {
  answers_.push_back(pendingAnswer_);
  havePendingFields_ = false;
}

bool BatchRun::runMenuItem(const std::string& title, int line) {
  Ihandle* item = findMenuItem(title);
  if (item == nullptr) return fail(line, "no menu item titled \"" + title + "\"");
  return runElement(item, "menu item \"" + title + "\"", line);
}

using Verb = VerbOf<BatchRun>;

const Verb* findVerb(std::string_view name) {
  for (const Verb& verb : kVerbs<BatchRun>) {
    if (name == verb.name) return &verb;
  }
  return nullptr;
}

bool BatchRun::execute(const BatchCommand& command) {
  const Verb* verb = findVerb(command.verb);  // parseScript let only known verbs through
  return verb != nullptr && (this->*verb->run)(command);
}

}  // namespace

std::string scriptHelp() {
  constexpr std::size_t kHelpColumn = 23;  // where the help starts, after two spaces of indent
  std::string help =
      "A script holds one command a line; blank lines and lines starting with '#' are skipped.\n"
      "An argument is the rest of the line, except for answer and set, which take NAME=VALUE\n"
      "words (a value may be written in double quotes, with \\\" \\\\ \\n \\t inside).\n"
      "Commands:\n";
  for (const Verb& verb : kVerbs<BatchRun>) {
    std::string head = verb.name;
    if (verb.argument != nullptr) head += std::string(" ") + verb.argument;
    head.resize(std::max(head.size() + 1, kHelpColumn), ' ');
    std::string_view text = verb.help;
    for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;
         text.remove_prefix(end + 1)) {
      help += "  " + head + std::string(text.substr(0, end)) + "\n";
      head.assign(kHelpColumn, ' ');
    }
    help += "  " + head + std::string(text) + "\n";
  }
  help +=
      "Field values follow the element: a toggle takes ON/OFF (and runs its ACTION as a click\n"
      "does), a list the item number, a text its text. A dialog that opens with no answer left,\n"
      "an unknown field or button, or any failing command stops the script with a message and\n"
      "status 1.\n";
  return help;
}

// Reads pairs separated by blanks or tabs; a value in double quotes may contain them. The text a=1
// b="x y" gives a with 1 and b with x y. Empty text gives no pairs and succeeds. On an error the
// pairs read so far stay in *out.
bool parseAssignments(const std::string& text,
                      std::vector<std::pair<std::string, std::string>>* out, std::string* error) {
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
      ++i;
    if (i >= text.size()) return true;
    const std::size_t equals = text.find('=', i);
    const std::size_t space = text.find_first_of(" \t", i);
    // The equals sign must come before the next blank, so foo bar=1 is refused at foo instead of
    // yielding a name with a blank in it.
    if (equals == std::string::npos || (space != std::string::npos && space < equals)) {
      *error = "expected NAME=VALUE at \"" + text.substr(i) + "\"";
      return false;
    }
    std::string name = text.substr(i, equals - i);
    std::string value;
    i = equals + 1;
    // A quote has this meaning only as the first character of the value; further in, as in a=b"c,
    // it is an ordinary character.
    if (i < text.size() && text[i] == '"') {
      bool closed = false;
      for (++i; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
          closed = true;
          ++i;
          break;
        }
        // Backslash with n or t gives a newline or a tab; before another character it gives that
        // character, which is how a quote or a backslash gets into a quoted value.
        if (c == '\\' && i + 1 < text.size()) {
          c = text[++i];
          value += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
          value += c;
        }
      }
      if (!closed) {
        *error = "unclosed quote in the value of " + name;
        return false;
      }
    } else {
      // Without quotes the value runs to the next blank and backslashes stay as they are. A name
      // followed by nothing after the equals sign gets an empty value.
      const std::size_t end = text.find_first_of(" \t", i);
      value = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
      i = end == std::string::npos ? text.size() : end;
    }
    out->emplace_back(std::move(name), std::move(value));
  }
}

bool parseScript(const std::string& text, std::vector<BatchCommand>* commands, std::string* error) {
  std::size_t start = 0;
  for (int line = 1; start <= text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string content = trim(std::string_view(text).substr(start, end - start));
    start = end + 1;
    if (content.empty() || content[0] == '#') continue;
    const std::size_t space = content.find_first_of(" \t");
    BatchCommand command;
    command.line = line;
    command.verb = content.substr(0, space);
    command.argument = space == std::string::npos ? "" : trim(content.substr(space));
    const Verb* verb = findVerb(command.verb);
    if (verb == nullptr) {
      *error = std::to_string(line) + ": unknown command " + command.verb;
      return false;
    }
    if (verb->argument != nullptr && command.argument.empty()) {
      *error = std::to_string(line) + ": " + command.verb + " needs an argument";
      return false;
    }
    commands->push_back(std::move(command));
  }
  return true;
}

// Returns 2 when the script does not parse, 1 when no host is running or a command fails, and 0
// otherwise.
int runScript(const std::string& script, const std::string& scriptName, std::ostream& out,
              std::ostream& err) {
  std::vector<BatchCommand> commands;
  std::string error;
  if (!parseScript(script, &commands, &error)) {
    // The parser's error begins with the line number, so this message has the same name:line: form
    // as those from BatchRun::fail.
    err << "marlpad: " << scriptName << ":" << error << "\n";
    return 2;
  }
  if (!hostRunning()) {
    err << "marlpad: no host is running\n";
    return 1;
  }
  BatchRun run(std::move(commands), scriptName, out, err);
  const int status = run.run();
  out.flush();
  return status;
}

}  // namespace marlpad
