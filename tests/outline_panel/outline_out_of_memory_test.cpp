// Running out of memory in a rebuild: the rebuild runs inside toolkit callbacks, which no
// exception may cross. This program replaces the global allocator so that the n-th allocation
// fails, for every n through one rebuild; each failing rebuild must return normally, and the
// next one must show the new program exactly (the sanitizers check the tree hand-over).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include <iup.h>

#include "outline_panel.h"

namespace {

long gAllocationsLeft = -1;  // the allocation that fails when this reaches 0; -1: none fails

void* allocate(std::size_t size) {
  if (gAllocationsLeft == 0) {
    gAllocationsLeft = -1;
    throw std::bad_alloc();
  }
  if (gAllocationsLeft > 0) --gAllocationsLeft;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace outline {
namespace {

// Names longer than any short-string buffer, so every node's texts are allocated.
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
  for (long n = 0; n < 400; ++n) {
    gAllocationsLeft = n;
    rebuildOutline(editor);  // must not throw
    if (gAllocationsLeft == -1) ++failedRebuilds;
    gAllocationsLeft = -1;
    rebuildOutline(editor);
    ASSERT_EQ(IupGetInt(panel.outlineTree, "COUNT"), fullCount) << "after failing allocation " << n;
  }
  EXPECT_GT(failedRebuilds, 20);  // the sweep really reached allocations inside the rebuild
  IupDestroy(editor);
  IupDestroy(dialog);
  unloadOutlinePanel();
  IupClose();
}

}  // namespace
}  // namespace outline
