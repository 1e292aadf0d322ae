// procedures_test.cpp: binding host procedures: the plain name first, then the decorated names
// in their order; a fake module shows which names are tried, real modules show the loader path.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host_procedures.h"

// Exported from this test program (ENABLE_EXPORTS), as the host exports its procedures.
extern "C" __attribute__((visibility("default"))) int FRAME_TEST_HOST_PROC() {
  return 42;
}

namespace {

// A module as a table of exported names; it records every name it is asked for.
struct FakeModule {
  std::map<std::string, int> exports;
  std::vector<std::string> asked;
};

void* lookupFake(void* context, const char* symbol) {
  auto* module = static_cast<FakeModule*>(context);
  module->asked.push_back(symbol);
  auto found = module->exports.find(symbol);
  return found == module->exports.end() ? nullptr : &found->second;
}

TEST(BindProcedure, PlainNameThenDecoratedNamesInOrder) {
  struct Row {
    std::vector<std::string> exported;
    const char* name;
    int argumentBytes;
    const char* expected;  // the exported name bound, or null
  };
  const Row rows[] = {
      {{"ENC_ENCODE_BUFFER_PROC", "ENC_ENCODE_BUFFER_PROC@28"},
       "ENC_ENCODE_BUFFER_PROC",
       -1,
       "ENC_ENCODE_BUFFER_PROC"},
      {{"FOO@8"}, "FOO", -1, "FOO@8"},
      {{"FOO@12", "FOO@8"}, "FOO", -1, "FOO@8"},
      {{"FOO@0"}, "FOO", -1, "FOO@0"},
      {{"FOO@252"}, "FOO", -1, "FOO@252"},
      {{"FOO@256"}, "FOO", -1, nullptr},
      {{"FOO@6"}, "FOO", -1, nullptr},
      {{"FOO@8"}, "FOO@8", -1, "FOO@8"},
      {{"FOO@8@0"}, "FOO@8", -1, nullptr},
      {{"FOOBAR@8"}, "FOO", -1, nullptr},
      {{}, "FOO", -1, nullptr},
      // With the prototype's byte count, another count is never bound.
      {{"FOO@12", "FOO@8"}, "FOO", 8, "FOO@8"},
      {{"FOO@12"}, "FOO", 8, nullptr},
      {{"FOO"}, "FOO", 8, "FOO"},
  };
  for (const Row& row : rows) {
    FakeModule module;
    for (std::size_t at = 0; at < row.exported.size(); ++at) {
      module.exports[row.exported[at]] = static_cast<int>(at);
    }
    void* bound = frame::bindProcedureBy(lookupFake, &module, row.name, row.argumentBytes);
    if (row.expected == nullptr) {
      EXPECT_EQ(bound, nullptr) << row.name;
    } else {
      EXPECT_EQ(bound, &module.exports.at(row.expected)) << row.name;
    }
  }
}

TEST(BindProcedure, TriesEveryFourthCountUpTo252) {
  FakeModule module;
  EXPECT_EQ(frame::bindProcedureBy(lookupFake, &module, "NONE"), nullptr);
  ASSERT_EQ(module.asked.size(), 1u + 64u);
  EXPECT_EQ(module.asked[0], "NONE");
  for (int count = 0; count <= 252; count += 4) {
    EXPECT_EQ(module.asked[1 + count / 4], "NONE@" + std::to_string(count));
  }
}

TEST(BindProcedure, NullInputsBindNothing) {
  FakeModule module;
  EXPECT_EQ(frame::bindProcedureBy(lookupFake, &module, nullptr), nullptr);
  EXPECT_EQ(frame::bindProcedureBy(nullptr, &module, "FOO"), nullptr);
  EXPECT_TRUE(module.asked.empty());
  EXPECT_EQ(frame::bindHostProcedure(nullptr, "FRAME_TEST_HOST_PROC"), nullptr);
}

TEST(HostModule, TheRunningProgramIsTheHost) {
  frame::HostModule host = frame::loadHostModule();
  ASSERT_NE(host, nullptr);
  auto procedure =
      reinterpret_cast<int (*)()>(frame::bindHostProcedure(host, "FRAME_TEST_HOST_PROC"));
  ASSERT_NE(procedure, nullptr);
  EXPECT_EQ(procedure(), 42);
  EXPECT_EQ(frame::bindHostProcedure(host, "FRAME_TEST_NO_SUCH_PROC"), nullptr);
}

TEST(HostModule, ProceduresOfALoadedModule) {
  void* module = dlopen(FRAME_TEST_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto plain = reinterpret_cast<int (*)(int)>(frame::bindHostProcedure(module, "TEST_MODULE_PROC"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain(20), 21);
  // Not exported (hidden), so not bound under any name.
  EXPECT_EQ(frame::bindHostProcedure(module, "TEST_MODULE_HIDDEN"), nullptr);
  dlclose(module);
}

}  // namespace
