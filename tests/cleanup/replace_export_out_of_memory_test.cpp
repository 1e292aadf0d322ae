// MISC_REPLACE_STRING_PROC when memory runs out: the routine is a C entry point that no
// exception may leave. This program replaces the global allocator (which the loaded module uses
// too) so that the n-th allocation fails, for every n through one call; each call must return,
// with the replaced text, an unchanged copy, or null when not even the copy fits.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "entry_points.h"
#include "failing_allocator.h"
#include "string_record.h"

namespace {

TEST(ReplaceExportOutOfMemory, EveryFailingAllocationStillGivesAnAnswer) {
  void* module = dlopen(PLUG_JOIN_LINES_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto replace =
      reinterpret_cast<frame::ReplaceStringProc>(dlsym(module, "MISC_REPLACE_STRING_PROC"));
  ASSERT_NE(replace, nullptr);
  std::string text(4000, 'a');
  for (int i = 0; i < 4000; i += 40)
    text[static_cast<std::size_t>(i)] = '\n';
  std::string expected;
  for (char c : text)
    if (c != '\n') expected += c;
  std::string pattern = "\n";
  std::string empty;
  frame::StringRecord textRecord = frame::ordinaryRecord(text);
  frame::StringRecord patternRecord = frame::ordinaryRecord(pattern);
  frame::StringRecord emptyRecord = frame::ordinaryRecord(empty);

  int failed = 0;
  for (long n = 0; n < 50; ++n) {
    failing_allocator::allocationsLeft = n;
    frame::StringRecord* result = replace(&textRecord, &patternRecord, &emptyRecord, 1, 1);
    if (failing_allocator::allocationsLeft == -1) ++failed;
    failing_allocator::allocationsLeft = -1;
    ASSERT_NE(result, nullptr);  // the records come from malloc, which never fails here
    std::string got = frame::takeOverRecord(result);
    EXPECT_TRUE(got == expected || got == text) << "failing allocation " << n;
  }
  EXPECT_GT(failed, 0);  // the sweep reached allocations inside the routine
}

}  // namespace
