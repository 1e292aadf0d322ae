// batch.cpp: parsing and running batch scripts. The script runs from a toolkit timer inside
// IupMainLoop and acts on the program only through the public IUP API: it runs callbacks found
// with IupGetCallback, answers a modal dialog from the same timer while IupPopup runs, and reads
// fields and documents through attributes. introspection.h serves only to list dialogs and to
// read what IUP shows but cannot report (message boxes, print jobs, tree images).
#include "batch.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iostream>
#include <set>
#include <system_error>
#include <string_view>
#include <utility>

#include <iup.h>
#include <iup_config.h>

#include "frame/callbacks.h"
#include "frame/captions.h"
#include "frame/text_rules.h"
#include "host.h"
#include "introspection.h"

namespace marlpad {
namespace {

constexpr int kTickMs = 10;  // the script timer's period

// The verbs, and whether each needs an argument.
struct Verb {
  const char* name;
  bool needsArgument;
};
const Verb kVerbs[] = {
    {"open", true},
    {"tab", true},
    {"select", true},
    {"caret", true},
    {"press-toolbar", true},
    {"menu", true},
    {"menu-key", true},
    {"key", true},
    {"answer", true},
    {"press", true},
    {"close", false},
    {"dialog", true},
    {"set", true},
    {"click", true},
    {"double-click", true},
    {"outline-mode", true},
    {"wait", true},
    {"print-outline", false},
    {"print-document", false},
    {"print-tabs", false},
    {"print-menus", false},
    {"print-messages", false},
    {"print-jobs", false},
    {"save", true},
    {"quit", false},
};

// The detail button's image for each detail mode of the outline window.
const char* const kDetailImages[] = {"nVK_Outline_pr", "nVK_Outline_p", "nVK_Outline_r",
                                     "nVK_Outline_nopr"};

// Key names accepted by `key`, besides numbers.
struct KeyName {
  const char* name;
  int code;
};
const KeyName kKeys[] = {{"ESC", K_ESC}, {"CR", K_CR},   {"TAB", K_TAB},   {"BS", K_BS},
                         {"DEL", K_DEL}, {"UP", K_UP},   {"DOWN", K_DOWN}, {"F1", K_F1},
                         {"F2", K_F2},   {"F3", K_F3},   {"F4", K_F4},     {"F5", K_F5},
                         {"F6", K_F6},   {"F7", K_F7},   {"F8", K_F8},     {"F9", K_F9},
                         {"F10", K_F10}, {"F11", K_F11}, {"F12", K_F12}};

std::string trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// A whole decimal number that fits an int; false otherwise.
bool parseInt(std::string_view text, int* value) {
  const auto parsed = frame::wholeNumber(text, -2147483647, 2147483647);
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
    parsed = frame::wholeNumber(text, 0, 0x7FFFFFFF).value_or(-1);
  }
  if (parsed < 0 || parsed > 0x7FFFFFFF) return false;
  *code = static_cast<int>(parsed);
  return true;
}

bool isShown(Ihandle* dialog) {
  const char* visible = IupGetAttribute(dialog, "VISIBLE");
  return visible != nullptr && (std::strcmp(visible, "YES") == 0 || std::strcmp(visible, "1") == 0);
}

bool isInactive(Ihandle* element) {
  const char* active = IupGetAttribute(element, "ACTIVE");
  return active != nullptr && (std::strcmp(active, "NO") == 0 || std::strcmp(active, "no") == 0);
}

std::string titleOf(Ihandle* element) {
  const char* title = element ? IupGetAttribute(element, "TITLE") : nullptr;
  return title ? title : "";
}

// A button below `element` titled `title`, depth first.
Ihandle* findButton(Ihandle* element, const std::string& title) {
  for (int i = 0; Ihandle* child = IupGetChild(element, i); ++i) {
    const char* cls = IupGetClassName(child);
    if (cls != nullptr && std::strcmp(cls, "button") == 0 && titleOf(child) == title) return child;
    if (Ihandle* found = findButton(child, title)) return found;
  }
  return nullptr;
}

// A button below `element` whose TIP is `tip` (an image button has no title), depth first.
Ihandle* findButtonByTip(Ihandle* element, const std::string& tip) {
  for (int i = 0; Ihandle* child = IupGetChild(element, i); ++i) {
    const char* cls = IupGetClassName(child);
    const char* childTip = IupGetAttribute(child, "TIP");
    if (cls != nullptr && std::strcmp(cls, "button") == 0 && childTip != nullptr &&
        tip == childTip) {
      return child;
    }
    if (Ihandle* found = findButtonByTip(child, tip)) return found;
  }
  return nullptr;
}

// The first list below `element`, depth first.
Ihandle* findList(Ihandle* element) {
  for (int i = 0; Ihandle* child = IupGetChild(element, i); ++i) {
    const char* cls = IupGetClassName(child);
    if (cls != nullptr && std::strcmp(cls, "list") == 0) return child;
    if (Ihandle* found = findList(child)) return found;
  }
  return nullptr;
}

// The text of list item `item` (from 1), copied at once; "" when there is none.
std::string itemText(Ihandle* list, int item) {
  const char* text = IupGetAttribute(list, std::to_string(item).c_str());
  return text ? text : "";
}

// Closes a dialog as its window's close box does: CLOSE_CB decides, IUP_IGNORE keeps it open.
void closeDialog(Ihandle* dialog) {
  Icallback closing = IupGetCallback(dialog, "CLOSE_CB");
  const int result = closing ? closing(dialog) : IUP_DEFAULT;
  if (result == IUP_IGNORE) return;
  // IUP_CLOSE ends the loop and the window still closes, as for any other result.
  if (result == IUP_CLOSE) IupExitLoop();
  if (isLiveElement(dialog)) IupHide(dialog);
}

// The detail mode that a button's image shows, or -1 when it shows none.
int detailModeShown(Ihandle* button) {
  const char* image = IupGetAttribute(button, "IMAGE");
  for (int mode = 0; image != nullptr && mode < 4; ++mode) {
    if (std::strcmp(image, kDetailImages[mode]) == 0) return mode;
  }
  return -1;
}

// The outline window's detail button: the button below `element` that shows a detail mode.
Ihandle* findDetailButton(Ihandle* element) {
  for (int i = 0; Ihandle* child = IupGetChild(element, i); ++i) {
    const char* cls = IupGetClassName(child);
    if (cls != nullptr && std::strcmp(cls, "button") == 0 && detailModeShown(child) >= 0) {
      return child;
    }
    if (Ihandle* found = findDetailButton(child)) return found;
  }
  return nullptr;
}

void printMenu(Ihandle* menu, int depth, std::ostream& out) {
  for (int i = 0; Ihandle* child = IupGetChild(menu, i); ++i) {
    const std::string cls = IupGetClassName(child) ? IupGetClassName(child) : "";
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

 private:
  bool execute(const BatchCommand& command);
  bool fail(int line, const std::string& message);
  void finish();
  void answerModalDialog();
  Ihandle* newModalDialog();
  bool fillFields(Ihandle* dialog, const std::vector<std::pair<std::string, std::string>>& fields,
                  int line);
  bool pressButton(Ihandle* dialog, const std::string& title, int line);
  bool setOutlineMode(const BatchCommand& command);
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
  int waitTicks_ = 0;
  int currentLine_ = 0;
  Ihandle* timer_ = nullptr;
  Ihandle* pickedDialog_ = nullptr;
  std::set<Ihandle*> shownBefore_;  // dialogs shown when the running command started
  std::deque<DialogAnswer> answers_;
  DialogAnswer pendingAnswer_;
  bool havePendingFields_ = false;
  int messagesShown_ = 0;
  int jobsShown_ = 0;
};

BatchRun* runningBatch = nullptr;

int batchTimerAction(Ihandle*) {
  return runningBatch ? runningBatch->tick() : IUP_DEFAULT;
}

int BatchRun::run() {
  messagesShown_ = shownMessageCount();
  jobsShown_ = printJobCount();
  timer_ = IupTimer();
  IupSetInt(timer_, "TIME", kTickMs);
  IupSetCallback(timer_, "ACTION_CB", batchTimerAction);
  runningBatch = this;
  IupSetAttribute(timer_, "RUN", "YES");
  IupMainLoop();
  runningBatch = nullptr;
  IupSetAttribute(timer_, "RUN", "NO");
  IupDestroy(timer_);
  if (!finished_ && status_ == 0) {
    const int line = next_ < commands_.size() ? commands_[next_].line : currentLine_;
    fail(line, "the main loop ended before the script did");
  }
  if (status_ == 0 && !answers_.empty()) {
    fail(answers_.front().line, "no dialog opened for this answer");
  }
  return status_;
}

bool BatchRun::fail(int line, const std::string& message) {
  err_ << "marlpad: " << name_ << ":" << line << ": " << message << "\n";
  status_ = 1;
  return false;
}

void BatchRun::finish() {
  finished_ = true;
  IupSetAttribute(timer_, "RUN", "NO");
  IupExitLoop();
}

int BatchRun::tick() {
  if (finished_) return IUP_DEFAULT;
  if (busy_) {  // a command is running, so a nested loop (a modal dialog) runs this tick
    answerModalDialog();
    return IUP_DEFAULT;
  }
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
  if (!ok || command.verb == "quit" || status_ != 0) finish();
  return IUP_DEFAULT;
}

// The newest shown dialog that was not shown when the running command started.
Ihandle* BatchRun::newModalDialog() {
  const std::vector<Ihandle*> dialogs = existingDialogs();
  for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
    Ihandle* dialog = *it;
    if (dialog != mainDialog() && isShown(dialog) && shownBefore_.count(dialog) == 0) return dialog;
  }
  return nullptr;
}

void BatchRun::answerModalDialog() {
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
    const std::string cls = IupGetClassName(field) ? IupGetClassName(field) : "";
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
  if (button == nullptr) button = IupGetDialogChild(dialog, title.c_str());
  if (button == nullptr) button = findButtonByTip(dialog, title);
  if (button == nullptr) {
    return fail(line, "dialog \"" + titleOf(dialog) + "\" has no button " + title);
  }
  return runElement(button, "button " + title, line);
}

bool BatchRun::runElement(Ihandle* element, const std::string& what, int line) {
  if (IupGetCallback(element, "ACTION") == nullptr) return fail(line, what + " has no action");
  if (isInactive(element)) return fail(line, what + " is inactive");
  activateElement(element);
  return true;
}

Ihandle* BatchRun::activeEditor(int line) {
  Ihandle* editor = editorAt(activePosition());
  if (editor == nullptr) fail(line, "no document is active");
  return editor;
}

bool BatchRun::setOutlineMode(const BatchCommand& command) {
  int mode = -1;
  if (!parseInt(command.argument, &mode) || mode < 0 || mode > 3) {
    return fail(command.line, "the detail mode is a number from 0 to 3");
  }
  Ihandle* tree = findOutlineTree();
  Ihandle* button = tree ? findDetailButton(IupGetDialog(tree)) : nullptr;
  if (button == nullptr) return fail(command.line, "the outline window has no detail button");
  for (int presses = 0; presses < 4; ++presses) {
    if (detailModeShown(button) == mode) return true;
    if (!runElement(button, "the detail button", command.line)) return false;
  }
  return fail(command.line, "the detail button never showed mode " + command.argument);
}

bool BatchRun::execute(const BatchCommand& command) {
  const std::string& verb = command.verb;
  const std::string& arg = command.argument;
  const int line = command.line;
  std::string error;
  if (verb == "open") {
    if (openFile(arg, &error) < 0) return fail(line, error);
  } else if (verb == "tab") {
    int position = -1;
    if (!parseInt(arg, &position) || position < 0 || position > documentCount()) {
      return fail(line, "no tab " + arg);
    }
    selectTab(position);
  } else if (verb == "select" || verb == "caret") {
    Ihandle* editor = activeEditor(line);
    if (editor == nullptr) return false;
    const int count = IupGetInt(editor, "COUNT");
    if (verb == "caret") {
      int position = -1;
      if (!parseInt(arg, &position) || position < 0 || position > count) {
        return fail(line, "caret position " + arg + " is outside the document");
      }
      IupSetInt(editor, "CARETPOS", position);
    } else if (arg == "all" || arg == "none") {
      IupSetAttribute(editor, "SELECTIONPOS", arg == "all" ? "ALL" : "NONE");
    } else {
      const std::size_t colon = arg.find(':');
      int start = -1;
      int end = -1;
      if (colon == std::string::npos || !parseInt(arg.substr(0, colon), &start) ||
          !parseInt(arg.substr(colon + 1), &end) || start < 0 || end < start || end > count) {
        return fail(line, "selection " + arg + " is not START:END within the document's " +
                              std::to_string(count) + " bytes");
      }
      IupSetStrAttribute(editor, "SELECTIONPOS", arg.c_str());
    }
  } else if (verb == "press-toolbar") {
    Ihandle* button = findToolbarButton(arg);
    if (button == nullptr) return fail(line, "no toolbar button " + arg);
    return runElement(button, "toolbar button " + arg, line);
  } else if (verb == "menu" || verb == "menu-key") {
    std::string title = arg;
    if (verb == "menu-key") {
      // The configuration builds "group.key" in a fixed buffer of kCaptionNameLimit + 1 bytes:
      // a longer name from the command line is no caption key, and never reaches it.
      const char* group = languageGroup();
      if (group == nullptr || std::strlen(group) + 1 + arg.size() > frame::kCaptionNameLimit) {
        return fail(line, "unknown caption key " + arg);
      }
      const char* caption = IupConfigGetVariableStr(pluginCaptions(), group, arg.c_str());
      if (caption == nullptr) return fail(line, "unknown caption key " + arg);
      title = caption;
    }
    Ihandle* item = findMenuItem(title);
    if (item == nullptr) return fail(line, "no menu item titled \"" + title + "\"");
    return runElement(item, "menu item \"" + title + "\"", line);
  } else if (verb == "key") {
    int code = 0;
    bool named = false;
    for (const KeyName& key : kKeys) {
      if (arg == key.name) code = key.code, named = true;
    }
    if (!named && !parseKeyCode(arg, &code)) return fail(line, "unknown key " + arg);
    sendHotKey(code);
  } else if (verb == "answer" || verb == "set") {
    std::vector<std::pair<std::string, std::string>> fields;
    if (!parseAssignments(arg, &fields, &error)) return fail(line, error);
    if (verb == "set") {
      if (pickedDialog_ == nullptr || !isLiveElement(pickedDialog_)) {
        return fail(line, "no dialog picked (use: dialog TITLE)");
      }
      return fillFields(pickedDialog_, fields, line);
    }
    if (!havePendingFields_) pendingAnswer_ = DialogAnswer{line, {}, {}};
    havePendingFields_ = true;
    pendingAnswer_.fields.insert(pendingAnswer_.fields.end(), fields.begin(), fields.end());
  } else if (verb == "press") {
    if (!havePendingFields_) pendingAnswer_ = DialogAnswer{line, {}, {}};
    pendingAnswer_.button = arg;
    answers_.push_back(pendingAnswer_);
    havePendingFields_ = false;
  } else if (verb == "close") {
    if (!havePendingFields_) pendingAnswer_ = DialogAnswer{line, {}, {}};
    pendingAnswer_.close = true;
    answers_.push_back(pendingAnswer_);
    havePendingFields_ = false;
  } else if (verb == "dialog") {
    pickedDialog_ = nullptr;
    const std::vector<Ihandle*> dialogs = existingDialogs();
    for (auto it = dialogs.rbegin(); it != dialogs.rend() && pickedDialog_ == nullptr; ++it) {
      Ihandle* dialog = *it;
      if (isShown(dialog) && titleOf(dialog) == arg) pickedDialog_ = dialog;
    }
    if (pickedDialog_ == nullptr) return fail(line, "no shown dialog titled \"" + arg + "\"");
  } else if (verb == "click") {
    if (pickedDialog_ == nullptr || !isLiveElement(pickedDialog_)) {
      return fail(line, "no dialog picked (use: dialog TITLE)");
    }
    return pressButton(pickedDialog_, arg, line);
  } else if (verb == "double-click") {
    if (pickedDialog_ == nullptr || !isLiveElement(pickedDialog_)) {
      return fail(line, "no dialog picked (use: dialog TITLE)");
    }
    Ihandle* list = findList(pickedDialog_);
    if (list == nullptr) return fail(line, "dialog \"" + titleOf(pickedDialog_) + "\" has no list");
    int item = 0;
    if (!parseInt(arg, &item) || item < 1 || item > IupGetInt(list, "COUNT")) {
      return fail(line, "the list has no item " + arg);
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
  } else if (verb == "outline-mode") {
    return setOutlineMode(command);
  } else if (verb == "wait") {
    int ms = 0;
    if (!parseInt(arg, &ms) || ms < 0) return fail(line, "wait takes milliseconds");
    waitTicks_ = (ms + kTickMs - 1) / kTickMs;
  } else if (verb == "print-outline") {
    Ihandle* tree = findOutlineTree();
    if (tree == nullptr) return fail(line, "no outline window is shown");
    printTree(tree, out_);
  } else if (verb == "print-document") {
    if (activeEditor(line) == nullptr) return false;
    out_ << documentText(activePosition());
  } else if (verb == "print-tabs") {
    for (int position = 0; position <= documentCount(); ++position) {
      out_ << position << "\t" << tabTitle(position)
           << (position == activePosition() ? "\t(active)" : "") << "\n";
    }
  } else if (verb == "print-menus") {
    out_ << "menus\n";
    printMenu(menuBar(), 1, out_);
    out_ << "toolbar\n";
    for (int i = 0; Ihandle* child = IupGetChild(toolbarBox(), i); ++i) {
      const char* tip = IupGetAttribute(child, "TIP");
      const char* image = IupGetAttribute(child, "IMAGE");
      out_ << "  " << i << "\t" << (tip ? tip : "") << "\t" << (image ? image : "") << "\n";
    }
  } else if (verb == "print-messages") {
    for (; messagesShown_ < shownMessageCount(); ++messagesShown_) {
      const char* title = shownMessageTitle(messagesShown_);
      const char* text = shownMessageText(messagesShown_);
      out_ << "message\t" << (title ? title : "") << "\t" << (text ? text : "") << "\n";
    }
  } else if (verb == "print-jobs") {
    static const char* const kPrintAttributes[] = {
        "PRINTMARGINLEFT",  "PRINTMARGINRIGHT", "PRINTMARGINTOP", "PRINTMARGINBOTTOM",
        "PRINTMARGINUNITS", "PRINTWORDWRAP",    "PRINTCOLOR",     "PRINTMAGNIFICATION"};
    for (; jobsShown_ < printJobCount(); ++jobsShown_) {
      const char* name = printJobName(jobsShown_);
      const char* text = printJobText(jobsShown_);
      out_ << "print job\t" << (name ? name : "") << "\t" << (text ? std::strlen(text) : 0)
           << " bytes\n";
      for (const char* attribute : kPrintAttributes) {
        const char* value = printJobAttribute(jobsShown_, attribute);
        out_ << "  " << attribute << "=" << (value ? value : "(unset)") << "\n";
      }
    }
  } else if (verb == "save") {
    if (activeEditor(line) == nullptr) return false;
    if (!saveDocument(activePosition(), arg, &error)) return fail(line, error);
  }
  return true;  // "quit" ends the run in tick()
}

}  // namespace

bool parseAssignments(const std::string& text,
                      std::vector<std::pair<std::string, std::string>>* out, std::string* error) {
  std::size_t i = 0;
  while (true) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
      ++i;
    if (i >= text.size()) return true;
    const std::size_t equals = text.find('=', i);
    const std::size_t space = text.find_first_of(" \t", i);
    if (equals == std::string::npos || (space != std::string::npos && space < equals)) {
      *error = "expected NAME=VALUE at \"" + text.substr(i) + "\"";
      return false;
    }
    std::string name = text.substr(i, equals - i);
    std::string value;
    i = equals + 1;
    if (i < text.size() && text[i] == '"') {
      bool closed = false;
      for (++i; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
          closed = true;
          ++i;
          break;
        }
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
    const Verb* verb = nullptr;
    for (const Verb& candidate : kVerbs) {
      if (command.verb == candidate.name) verb = &candidate;
    }
    if (verb == nullptr) {
      *error = std::to_string(line) + ": unknown command " + command.verb;
      return false;
    }
    if (verb->needsArgument && command.argument.empty()) {
      *error = std::to_string(line) + ": " + command.verb + " needs an argument";
      return false;
    }
    commands->push_back(std::move(command));
  }
  return true;
}

int runScript(const std::string& script, const std::string& scriptName, std::ostream& out,
              std::ostream& err) {
  std::vector<BatchCommand> commands;
  std::string error;
  if (!parseScript(script, &commands, &error)) {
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
