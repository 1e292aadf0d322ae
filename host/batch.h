// batch.h: the host's batch mode, a short script run from a timer inside the toolkit's main loop.
//
// One command per line; blank lines and lines starting with '#' are skipped. The verbs below are
// the rows of kVerbs in batch.cpp, in the same order; a word in capitals after a verb is an
// argument it needs. Arguments are the
// rest of the line, except for `answer` and `set`, which take NAME=VALUE words (a value may be
// written in double quotes, with \" \\ \n \t inside).
//
//   open FILE              open FILE in a new tab and make it active
//   tab POSITION           make the tab at POSITION active
//   select START:END       select bytes START to END of the active document ("all", "none" too)
//   caret POSITION         move the caret to a byte position
//   press-toolbar TIP      run the toolbar button whose TIP is TIP (or the child at that index)
//   menu TITLE             run the first menu item titled TITLE
//   menu-key KEY           run the menu item titled with the plug-in caption of KEY
//   key CODE               send a key (decimal, 0x hex, or F1..F12, ESC, CR, TAB) to the window
//   answer NAME=VALUE ...  fields to fill in the next modal dialog that opens
//   press TITLE            ...and the button (by TITLE, NAME or TIP) to press in it; one answer
//                          per dialog, used in order
//   close                  ...or close it as its close box does (CLOSE_CB); a dialog that stays
//                          open after a press takes the next answer
//   dialog TITLE           pick a shown (non-modal) dialog by its TITLE for `set` and `click`
//   set NAME=VALUE ...     fill fields of the picked dialog
//   click TITLE            press a button (by TITLE, NAME or TIP) of the picked dialog
//   double-click ITEM      select item ITEM (from 1) of the picked dialog's first list as a
//                          click does (ACTION, VALUECHANGED_CB when it moves) and double-click it
//   outline-mode N         press the outline window's detail button until the mode is N (0..3)
//   wait MS                let MS milliseconds of timers run
//   print-outline          print the outline window's tree, one node per line
//   print-document         print the active document's bytes
//   print-tabs             print the tabs: position TAB title
//   print-menus            print the menu bar and the toolbar
//   print-messages         print the message boxes shown since the last print-messages
//   print-jobs             print the print jobs started since the last print-jobs
//   save FILE              save the active document to FILE, byte for byte
//   quit                   end the script here
//
// Field values follow the element: a toggle takes ON/OFF (and runs its ACTION as a click does),
// a list the item number, a text its text. A dialog that opens with no answer left, an unknown
// field or button, or any failing command stops the script with a message and status 1.
#ifndef HOST_BATCH_H
#define HOST_BATCH_H

#include <iosfwd>
#include <string>
#include <vector>

#include <iup.h>

namespace marlpad {

struct BatchCommand {
  int line = 0;          // 1-based line in the script
  std::string verb;      // e.g. "open"
  std::string argument;  // the rest of the line, trimmed
};

// Splits a script into commands. False with "LINE: message" in *error for an unknown verb or a
// missing argument.
bool parseScript(const std::string& text, std::vector<BatchCommand>* commands, std::string* error);

// Splits NAME=VALUE words; false with a message when a word has no '=' or a quote is open.
bool parseAssignments(const std::string& text,
                      std::vector<std::pair<std::string, std::string>>* out, std::string* error);

// The text of one tree line as print-outline writes it (without the line end):
// depth TAB branch|leaf TAB image TAB expanded image TAB title, with TAB, CR and LF in the title
// written as \t, \r and \n.
std::string outlineLine(int depth, bool branch, const char* image, const char* expandedImage,
                        const char* title);

// Tells a modal loop that the batch mode can neither see nor end from the short nested loops of
// IupFlush. The GTK driver shows its print dialog and its message box with gtk_dialog_run: no
// IUP dialog is shown, the main window stays active, no main-loop call ends the loop, and only
// timers keep running. Told once per script-timer tick of the dialog timer, while a command runs.
class ForeignModalWatch {
 public:
  // Ticks of the dialog timer (10 ms apart: two seconds) after which a command that is still inside
  // a nested loop with the main window active is taken to wait in such a dialog.
  static constexpr int kPatienceTicks = 200;

  // One tick: whether a command is running and the main window is active (no IUP popup shows).
  // True once the command has waited kPatienceTicks ticks in a row that way.
  bool tick(bool commandRunning, bool mainWindowActive);

 private:
  int ticks_ = 0;
};

// Prints every node of a tree view in display order (ids 0, 1, ...), one outlineLine each.
void printTree(Ihandle* tree, std::ostream& out);

// The tree view of the outline window (a shown dialog other than the main one that holds a
// tree); null when there is none.
Ihandle* findOutlineTree();

}  // namespace marlpad

#endif  // HOST_BATCH_H
