// run_on_selection_test.cpp: the shared clean-up frame on a hand-built host: the toolkit's
// editor control for selections, whole documents and undo, and a plain element standing in for
// an editor whose text comes back shorter than its selection (a NUL inside it).
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "hand_built_host.h"
#include "run_on_selection.h"
#include "squeeze_text.h"
#include "strip_text.h"

namespace {

// An unset attribute comes back as "(null)", which keeps it apart from an empty string and avoids
// building a std::string from a null pointer. The tests below rely on that text to tell "ISCHANGES
// was never written" from any written value.
std::string valueOf(Ihandle* element, const char* name) {
  const char* value = IupGetAttribute(element, name);
  return value == nullptr ? "(null)" : value;
}

// Changes ASCII letters only and keeps the length, so a test sees at once which bytes were worked
// while the offsets around them stay put.
std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& byte : result) {
    if (byte >= 'a' && byte <= 'z') byte = static_cast<char>(byte - 'a' + 'A');
  }
  return result;
}

// Gives an empty result for whatever is selected, the case where the frame has to delete the
// selection and not skip the write.
std::string nothingLeft(std::string_view) {
  return "";
}

// The four CR LF pairs shrink to two, while the blanks after b stay because only the squeeze runs.
// A single UNDO must bring back the whole original, so selecting everything and replacing it may
// not leave several steps behind.
TEST(RunOnSelection, WholeDocumentWhenNothingIsSelectedAsOneUndoStep) {
  HandBuiltHost host;
  const std::string original = "a\r\n\r\n\r\n\r\nb  \nc";
  int position = host.openDocument(original);
  Ihandle* editor = frame::editor(position);
  cleanup::runOnSelection(cleanup::squeezeEmptyLinesIn);
  EXPECT_EQ(valueOf(editor, "VALUE"), "a\r\n\r\nb  \nc");
  EXPECT_EQ(valueOf(editor, "ISCHANGES"), "YES");
  IupSetAttribute(editor, "UNDO", "YES");
  EXPECT_EQ(valueOf(editor, "VALUE"), original);
}

// SELECTIONPOS counts from 0 and its end is exclusive: 4:7 covers offsets 4, 5 and 6, which is
// "def".
TEST(RunOnSelection, OnlyTheSelectionIsWorked) {
  HandBuiltHost host;
  int position = host.openDocument("abc def ghi");
  Ihandle* editor = frame::editor(position);
  IupSetAttribute(editor, "SELECTIONPOS", "4:7");
  cleanup::runOnSelection(upperCase);
  EXPECT_EQ(valueOf(editor, "VALUE"), "abc DEF ghi");
  IupSetAttribute(editor, "UNDO", "YES");
  EXPECT_EQ(valueOf(editor, "VALUE"), "abc def ghi");
}

// First 4:7 selects just the three blanks after the first "keep", which the strip reduces to
// nothing. Then 0:4 selects that "keep" itself, and its line break must survive the deletion.
TEST(RunOnSelection, AnEmptyResultDeletesTheSelection) {
  HandBuiltHost host;
  int position = host.openDocument("keep   \r\nkeep");
  Ihandle* editor = frame::editor(position);
  IupSetAttribute(editor, "SELECTIONPOS", "4:7");
  cleanup::runOnSelection(cleanup::stripTrailingBlanksIn);
  EXPECT_EQ(valueOf(editor, "VALUE"), "keep\r\nkeep");
  IupSetAttribute(editor, "SELECTIONPOS", "0:4");
  cleanup::runOnSelection(nothingLeft);
  EXPECT_EQ(valueOf(editor, "VALUE"), "\r\nkeep");
}

// Has the signature of a transformation but never returns, so the frame has no result to write.
std::string outOfMemory(std::string_view) {
  throw std::bad_alloc();
}

// The exception has to end inside runOnSelection. Besides the text, ISCHANGES must still be unset:
// a document that was not edited may not ask to be saved.
TEST(RunOnSelection, ATransformationOutOfMemoryLeavesTheDocument) {
  HandBuiltHost host;
  int position = host.openDocument("a\n\n\n\nb");
  Ihandle* editor = frame::editor(position);
  IupSetAttribute(editor, "SELECTIONPOS", "0:3");
  EXPECT_NO_THROW(cleanup::runOnSelection(outOfMemory));
  EXPECT_EQ(valueOf(editor, "VALUE"), "a\n\n\n\nb");
  EXPECT_EQ(valueOf(editor, "ISCHANGES"), "(null)");
}

// With nothing selected and nothing to select, the transformation has no text to work on. UNDO
// reads "NO" when the editor has no step to take back, so even an empty undo step would show here.
TEST(RunOnSelection, AnEmptyDocumentIsOnlySelected) {
  HandBuiltHost host;
  int position = host.openDocument("");
  Ihandle* editor = frame::editor(position);
  cleanup::runOnSelection(upperCase);
  EXPECT_EQ(valueOf(editor, "VALUE"), "");
  EXPECT_EQ(valueOf(editor, "ISCHANGES"), "(null)");
  EXPECT_EQ(valueOf(editor, "UNDO"), "NO");
}

TEST(RunOnSelection, NoEditorNoChangeAnywhere) {
  HandBuiltHost host;
  int position = host.openDocument("text");
  Ihandle* editor = frame::editor(position);
  struct Row {
    const char* what;
    // A plain function pointer, so the lambdas below can capture nothing and get the host and the
    // position as arguments.
    void (*spoil)(HandBuiltHost& host, int position);
  };
  const Row rows[] = {
      {"start page active", [](HandBuiltHost& h, int) { IupSetInt(h.tabs, "VALUEPOS", 0); }},
      {"null slot", [](HandBuiltHost& h, int p) { frame::setEditorSlot(h.record, p, nullptr); }},
      {"null tabs",
       [](HandBuiltHost& h, int) {
         frame::setHostHandle(h.record, frame::HostField::documentTabs, nullptr);
       }},
      {"null record", [](HandBuiltHost&, int) { frame::hostRecord = nullptr; }},
  };
  // Each row breaks one link on the way from the host record to the active editor. The editor
  // handle was fetched beforehand, so its text can still be checked when the frame itself can no
  // longer reach it.
  for (const Row& row : rows) {
    row.spoil(host, position);
    cleanup::runOnSelection(upperCase);
    EXPECT_EQ(valueOf(editor, "VALUE"), "text") << row.what;
    EXPECT_EQ(valueOf(editor, "ISCHANGES"), "(null)") << row.what;
    // Nothing went to the toolkit's globals (a null handle would have set them there).
    EXPECT_EQ(IupGetGlobal("SELECTIONPOS"), nullptr) << row.what;
    EXPECT_EQ(IupGetGlobal("UNDOACTION"), nullptr) << row.what;
    // Restore for the next row.
    frame::hostRecord = host.record;
    // All the links are set again whichever one the row broke; otherwise a later row could pass
    // because of an earlier row's damage.
    frame::setHostHandle(host.record, frame::HostField::documentTabs, host.tabs);
    frame::setEditorSlot(host.record, position, editor);
    IupSetInt(host.tabs, "VALUEPOS", position);
  }
}

// The transformation would give "TEXT", but the control refuses the write. The changed mark must
// therefore follow what the editor accepted, not what was computed.
TEST(RunOnSelection, AReadOnlyDocumentIsNotMarkedChanged) {
  HandBuiltHost host;
  int position = host.openDocument("text");
  Ihandle* editor = frame::editor(position);
  IupSetAttribute(editor, "READONLY", "YES");
  cleanup::runOnSelection(upperCase);
  EXPECT_EQ(valueOf(editor, "VALUE"), "text");
  EXPECT_EQ(valueOf(editor, "ISCHANGES"), "(null)");
}

// An element whose attributes are only stored plays an editor whose selected text is cut short.
TEST(RunOnSelection, TextShorterThanTheSelectionChangesNothing) {
  struct Row {
    const char* what;
    const char* selected;
    const char* selectionPos;
    bool changes;
  };
  // The text is three bytes long in every row, so only an extent of 3 may be worked: 2:5 gives 3,
  // while 2:9 gives 7, 5:2 gives -3 and 0:2 gives 2.
  const Row rows[] = {
      {"lengths agree", "abc", "2:5", true},          {"NUL after abc", "abc", "2:9", false},
      {"no selection extent", "abc", nullptr, false}, {"extent reversed", "abc", "5:2", false},
      {"extent shorter", "abc", "0:2", false},
  };
  for (const Row& row : rows) {
    HandBuiltHost host;
    // Opened only to give the host an active document in slot 1, whose editor the fake then
    // replaces.
    host.openDocument("placeholder");
    Ihandle* fake = IupUser();
    frame::setEditorSlot(host.record, 1, fake);
    IupSetStrAttribute(fake, "SELECTEDTEXT", row.selected);
    IupSetStrAttribute(fake, "SELECTIONPOS", row.selectionPos);
    cleanup::runOnSelection(upperCase);
    EXPECT_EQ(valueOf(fake, "SELECTEDTEXT"), row.changes ? "ABC" : "abc") << row.what;
    EXPECT_EQ(valueOf(fake, "ISCHANGES"), row.changes ? "YES" : "(null)") << row.what;
    // The element keeps the last value stored, so "END" shows that the undo group was closed after
    // the edit, and "(null)" that none was opened.
    EXPECT_EQ(valueOf(fake, "UNDOACTION"), row.changes ? "END" : "(null)") << row.what;
    IupDestroy(fake);
  }
}

}  // namespace
