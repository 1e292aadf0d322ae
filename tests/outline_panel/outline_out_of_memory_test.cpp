// Running out of memory in a rebuild: the rebuild runs inside toolkit callbacks, which no
// exception may cross. This program replaces the global allocator so that the n-th allocation
// fails, for every n through one rebuild; each failing rebuild must return normally, and the
// next one must show the new program exactly.
#include <gtest/gtest.h>

#include <string>

#include <iup.h>
#include <iup_driver.h>

#include "failing_allocator.h"
#include "outline_panel.h"

namespace outline {
namespace {

// Names longer than any short-string buffer, so that the texts the parser builds are allocated.
const char* const kProgram =
    "type ARatherLongTypeNameForTheTest\n"
    "  aFieldWhoseNameIsLongEnough as integer\n"
    "  declare function aMethodWithALongName(byval aParameterName as integer) as string\n"
    "end type\n"
    "sub aProcedureWithALongName(byref anotherParameter as string)\n"
    "  dim aLocalVariableWithALongName as double\n"
    "end sub\n";

TEST(OutlineOutOfMemory, ARebuildThatRunsOutOfMemoryReturnsAndTheNextOneWorks) {
  IupOpen(nullptr, nullptr);
  loadOutlinePanel();
  OutlinePanel& panel = outlinePanel();
  Ihandle* dialog = IupDialog(panel.outlineTree);
  IupShow(dialog);
  panel.lastTitle = "oom.bas";
  Ihandle* editor = IupUser();
  IupSetAttribute(editor, "VALUE", kProgram);
  rebuildOutline(editor);
  const int fullCount = IupGetInt(panel.outlineTree, "COUNT");
  ASSERT_GT(fullCount, 5);

  int failedRebuilds = 0;
  int toldRebuilds = 0;
  for (long n = 0; n < 400; ++n) {
    IupDriverClearMessages();
    failing_allocator::allocationsLeft = n;
    rebuildOutline(editor);  // must not throw
    if (failing_allocator::allocationsLeft == -1) ++failedRebuilds;
    failing_allocator::allocationsLeft = -1;
    // A rebuild that lost its outline says so; one that coped shows the whole outline.
    const int count = IupGetInt(panel.outlineTree, "COUNT");
    if (count != fullCount) {
      ASSERT_EQ(IupDriverMessageCount(), 1) << "after failing allocation " << n;
      EXPECT_EQ(std::string(IupDriverMessageText(0)), kNotOutlinedMessage);
      EXPECT_EQ(count, 1) << "the view is emptied, not left half filled";
      ++toldRebuilds;
    } else {
      EXPECT_EQ(IupDriverMessageCount(), 0) << "after failing allocation " << n;
    }
    rebuildOutline(editor);
    ASSERT_EQ(IupGetInt(panel.outlineTree, "COUNT"), fullCount) << "after failing allocation " << n;
  }
  EXPECT_GT(failedRebuilds, 20);  // the sweep really reached allocations inside the rebuild
  EXPECT_GT(toldRebuilds, 10);

  // The same for the detail button, which refills the view from the held tree.
  int failedRefills = 0;
  for (long n = 0; n < 200; ++n) {
    IupDriverClearMessages();
    failing_allocator::allocationsLeft = n;
    cycleDetailMode(nullptr);  // must not throw
    if (failing_allocator::allocationsLeft == -1) ++failedRefills;
    failing_allocator::allocationsLeft = -1;
    const int count = IupGetInt(panel.outlineTree, "COUNT");
    if (count != fullCount) {
      ASSERT_EQ(IupDriverMessageCount(), 1) << "after failing allocation " << n;
      EXPECT_EQ(count, 1);
    }
    rebuildOutline(editor);
    ASSERT_EQ(IupGetInt(panel.outlineTree, "COUNT"), fullCount) << "after failing allocation " << n;
  }
  EXPECT_GT(failedRefills, 5);
  IupDestroy(editor);
  IupDestroy(dialog);
  unloadOutlinePanel();
  IupClose();
}

}  // namespace
}  // namespace outline
