// batch.h: the host's batch mode, a short script run from a timer inside the toolkit's main loop.
//
// One command per line; blank lines and lines starting with '#' are skipped. The verbs, each with
// the word for its argument and what it does, are the table kVerbs at the top of batch.cpp, and
// `marlpad --help` prints them (scriptHelp below). A verb with an argument needs the rest of the
// line, trimmed; `answer` and `set` take NAME=VALUE words (a value may be written in double
// quotes, with \" \\ \n \t inside).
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

// The script language as `marlpad --help` prints it: how a script is written, then one line per
// verb of kVerbs ("  VERB ARGUMENT   what it does", the text after 25 columns), then how fields
// take their values.
std::string scriptHelp();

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
