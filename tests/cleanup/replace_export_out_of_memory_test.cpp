// MISC_REPLACE_STRING_PROC when memory runs out: the routine is a C entry point that no
// exception may leave. This program replaces the global allocator (which the loaded module uses
// too) so that the n-th allocation fails, for every n through one call; each call must return,
// with the replaced text, an unchanged copy, or null when not even the copy fits.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "entry_points.h"
#include "string_record.h"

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
    gAllocationsLeft = n;
    frame::StringRecord* result = replace(&textRecord, &patternRecord, &emptyRecord, 1, 1);
    if (gAllocationsLeft == -1) ++failed;
    gAllocationsLeft = -1;
    ASSERT_NE(result, nullptr);  // the records come from malloc, which never fails here
    std::string got = frame::takeOverRecord(result);
    EXPECT_TRUE(got == expected || got == text) << "failing allocation " << n;
  }
  EXPECT_GT(failed, 0);  // the sweep reached allocations inside the routine
}

}  // namespace
