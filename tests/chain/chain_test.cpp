// chain_test.cpp: the host loads the chain plug-in from its plugins folder, calls its entry
// point with the record, and the plug-in reads back every field and calls every host procedure
// through the platform loader; on i386 the entry points and host procedures are called with
// hand-pushed arguments to show that each removes its own arguments (stdcall).
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <iup.h>
#include <iup_config.h>

#include "host.h"
#include "host_test_support.h"

namespace {

// Pointers are compared as text, so this must format them as the plug-in does. A 64-bit address
// takes at most 18 characters, which fits the buffer.
std::string pointerText(const void* pointer) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", pointer);
  return buffer;
}

// Each test of this fixture gets its own host folder and host run. The plug-in leaves its findings
// in the host's settings config, and seen reads them back.
class ChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::make_unique<marlpad::testing::TestHostDir>(std::vector<std::string>{"chain_plugin"});
    std::string error;
    // A fatal failure here skips the test body, but TearDown still runs, so stopHost is also
    // called after a failed start.
    ASSERT_TRUE(marlpad::startHost(dir_->path(), &error)) << error;
  }
  void TearDown() override { marlpad::stopHost(); }

  // What the plug-in reported under key; "(missing)" when it did not report it.
  static std::string seen(const char* key) {
    const char* value = IupConfigGetVariableStr(marlpad::settingsConfig(), "Chain", key);
    return value ? value : "(missing)";
  }
  static std::string caption(Ihandle* config, const char* key) {
    const char* value = IupConfigGetVariableStr(config, marlpad::languageGroup(), key);
    return value ? value : "(missing)";
  }

  std::unique_ptr<marlpad::testing::TestHostDir> dir_;
};

TEST_F(ChainTest, HostLoadsThePluginAndCallsItsEntryPoints) {
  const auto& plugins = marlpad::loadedPlugins();
  ASSERT_EQ(plugins.size(), 1u);
  EXPECT_EQ(plugins[0].name, "chain_plugin.so");
  EXPECT_EQ(plugins[0].error, "");
  EXPECT_TRUE(plugins[0].hasInit);
  EXPECT_EQ(plugins[0].initResult, 1);
  EXPECT_TRUE(plugins[0].hasHotKeys);
  EXPECT_NE(marlpad::findToolbarButton("Chain check"), nullptr);
}

TEST_F(ChainTest, LoadsFromThePluginsFolderAndStartsFromTheHostFolder) {
  namespace fs = std::filesystem;
  // canonical resolves links and dots, so two spellings of one folder compare equal. It throws
  // when the path does not exist, so a report of "(missing)" fails the test as well.
  EXPECT_EQ(fs::canonical(seen("directoryAtLoad")), fs::canonical(dir_->pluginsDir()));
  EXPECT_EQ(fs::canonical(seen("directoryAtInit")), fs::canonical(dir_->path()));
}

TEST(ChainOrder, PluginsLoadInFileNameOrder) {
  marlpad::testing::TestHostDir dir;
  // The copies are added in an order that is neither sorted nor reversed, so the order of adding
  // cannot pass for the order of names.
  for (const char* name : {"m_chain.so", "b_chain.so", "x_chain.so", "a_chain.so"}) {
    dir.addPlugin("chain_plugin", name);
  }
  ASSERT_TRUE(marlpad::startHost(dir.path()));
  std::vector<std::string> names;
  for (const auto& plugin : marlpad::loadedPlugins())
    names.push_back(plugin.name);
  marlpad::stopHost();
  EXPECT_EQ(names,
            (std::vector<std::string>{"a_chain.so", "b_chain.so", "m_chain.so", "x_chain.so"}));
}

TEST_F(ChainTest, EntryPointReadsEveryRecordField) {
  struct Row {
    const char* key;
    std::string expected;
  };
  // Most pointers come from the host's own accessors, so a row passes when the record holds the
  // very same object. Slot 0 is the start page, which has no editor.
  const Row rows[] = {
      {"mainDialog", pointerText(marlpad::mainDialog())},
      {"mainDialogClass", "dialog"},
      {"documentTabs", pointerText(marlpad::documentTabs())},
      {"tabCount", "1"},  // the start page alone
      {"toolbarBox", pointerText(marlpad::toolbarBox())},
      {"toolbarCount", "12"},
      {"settingsConfig", pointerText(marlpad::settingsConfig())},
      {"hostCaptions", pointerText(marlpad::hostCaptions())},
      {"pluginCaptions", pointerText(marlpad::pluginCaptions())},
      {"menuAnchorItem", pointerText(marlpad::menuAnchorItem())},
      {"menuBar", pointerText(marlpad::menuBar())},
      {"editMenuTitle", "Edit"},
      {"languageGroup", "english"},
      {"okCaption", caption(marlpad::hostCaptions(), "optionbtnok")},
      {"extEditCaption", caption(marlpad::pluginCaptions(), "plug_extedit")},
      {"editorSlot0", pointerText(nullptr)},
  };
  for (const Row& row : rows)
    EXPECT_EQ(seen(row.key), row.expected) << row.key;
  EXPECT_NE(seen("okCaption"), "(null)");
  EXPECT_NE(seen("extEditCaption"), "(null)");
  // Two null pointers print alike, so the menuBar row would also pass if neither side had a menu
  // bar; this line excludes that.
  EXPECT_NE(marlpad::menuBar(), nullptr);
}

TEST_F(ChainTest, ActionReadsTheActiveEditorAndCallsEveryHostProcedure) {
  // Both texts contain a tab, so a conversion applied to the wrong document would show up in the
  // last check.
  const std::string first = "\tx = 1\n";
  const std::string second = "if a then\n\tb\nend if\n";
  // Tab 0 is the start page, so opened documents count from 1; the one opened last is active when
  // the button is pressed.
  ASSERT_EQ(marlpad::openText("first.bas", first), 1);
  ASSERT_EQ(marlpad::openText("second.bas", second), 2);
  ASSERT_EQ(marlpad::activateElement(marlpad::findToolbarButton("Chain check")), IUP_DEFAULT);

  struct Row {
    const char* key;
    std::string expected;
  };
  const Row rows[] = {
      {"activePosition", "2"},
      {"activeEditor", pointerText(marlpad::editorAt(2))},
      {"activeTitle", "second.bas"},
      {"activeEditorClass", IupGetClassName(marlpad::editorAt(2))},
      {"textBefore", second},
      {"bound", "1111"},
      {"encodePath", "TEMPLATES/Loop.txt"},
      {"caseUtf8", "äöü straße abc"},
      {"encodeBuffer", "6:6100e900ac20"},  // a, e acute, euro sign in UTF-16LE
      {"encodeBufferBack", "aé€"},
      {"tabToSpacesResult", "1"},
      {"textAfter", "if a then\n    b\nend if\n"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(seen(row.key), row.expected) << row.key;
  EXPECT_EQ(marlpad::documentText(1), first) << "only the active document changes";
}

TEST_F(ChainTest, EveryKeyReachesTheHotKeyProcedure) {
  marlpad::sendHotKey(K_F11);
  marlpad::sendHotKey('a');
  EXPECT_EQ(seen("hotKeys"), "65480,97");
  std::ostringstream out;
  std::ostringstream err;
  // The script gives a key by name, in hexadecimal and in decimal. The two earlier codes stay in
  // front because the host run is the same.
  EXPECT_EQ(marlpad::runScript("key ESC\nkey 0x41\nkey 66\n", "keys", out, err), 0) << err.str();
  EXPECT_EQ(seen("hotKeys"), "65480,97,65307,65,66") << "batch keys take the same road";
}

#if defined(__i386__)
// Calls proc with n 32-bit arguments pushed from the last to the first, as any x86 caller does,
// and returns how many bytes of them the callee removed: 4n for stdcall, 0 for cdecl.
std::uint32_t bytesRemovedByCallee(void* proc, const std::uint32_t* args, std::uint32_t n,
                                   std::uint32_t* result) {
  // The operands are both read and written because the asm counts ecx down to zero and leaves its
  // answer in edx, while the callee returns its result in eax.
  std::uint32_t eax = reinterpret_cast<std::uint32_t>(proc);
  std::uint32_t ecx = n;
  std::uint32_t edx = reinterpret_cast<std::uint32_t>(args);
  // esi keeps the old esp, and edi the value esp has once the arguments are pushed; a called
  // function preserves both registers. Afterwards esp minus edi is what the callee removed. With
  // esp 0x1000 and n 7, edi is 0xFE4 rounded down to 0xFE0, and pushing starts at 0xFFC. A stdcall
  // callee returns with esp at 0xFFC, giving 28; a cdecl one at 0xFE0, giving 0.
  asm volatile(
      "movl %%esp, %%esi\n\t"
      "leal 0(,%%ecx,4), %%edi\n\t"
      "negl %%edi\n\t"
      "addl %%esp, %%edi\n\t"
      "andl $-16, %%edi\n\t"  // the stack is 16-byte aligned at the call
      "leal 0(%%edi,%%ecx,4), %%esp\n\t"
      "1:\n\t"
      "testl %%ecx, %%ecx\n\t"
      "jz 2f\n\t"
      "decl %%ecx\n\t"
      "pushl (%%edx,%%ecx,4)\n\t"
      "jmp 1b\n\t"
      "2:\n\t"
      "call *%%eax\n\t"
      "movl %%esp, %%edx\n\t"
      "subl %%edi, %%edx\n\t"
      "movl %%esi, %%esp\n\t"
      : "+a"(eax), "+c"(ecx), "+d"(edx)
      :
      : "esi", "edi", "memory", "cc");
  *result = eax;
  return edx;
}

void* symbol(void* module, const char* name) {
  void* found = dlsym(module, name);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

TEST_F(ChainTest, EntryPointsAndHostProceduresRemoveTheirOwnArguments) {
  // RTLD_NOLOAD gives a handle only if the module is already in memory, so the calls below reach
  // the instance the host uses. The handle is a reference of its own, which the dlclose at the end
  // gives back.
  void* plugin =
      dlopen(marlpad::testing::pluginPath("chain_plugin").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(plugin, nullptr) << "the host has the plug-in loaded";
  void* self = dlopen(nullptr, RTLD_NOW);
  std::uint32_t result = 0;

  const std::uint32_t initArgs[] = {0, 0, 0, 0};  // a null record: refused, nothing installed
  EXPECT_EQ(bytesRemovedByCallee(symbol(plugin, "INITPLUGINPROC"), initArgs, 4, &result), 16u);
  EXPECT_EQ(result, 0u);
  const std::uint32_t keyArgs[] = {K_F5};
  EXPECT_EQ(bytesRemovedByCallee(symbol(plugin, "HOTKEYSPLUGINPROC"), keyArgs, 1, &result), 4u);
  EXPECT_EQ(result, 1u);

  char path[] = "a/b.txt";
  // 7 is the length without the closing zero, 8 the capacity with it. Both procedures are expected
  // to give this plain ASCII path back unchanged.
  frame::StringRecord record{path, 7, 8};
  const std::uint32_t pathArgs[] = {reinterpret_cast<std::uint32_t>(&record), 0};
  for (const char* name : {"ENC_ENCODE_PATH_PROC", "MISC_CASE_UTF8"}) {
    EXPECT_EQ(bytesRemovedByCallee(symbol(self, name), pathArgs, 2, &result), 8u) << name;
    auto* out = reinterpret_cast<frame::StringRecord*>(result);
    ASSERT_NE(out, nullptr) << name;
    EXPECT_EQ(std::string(out->data, out->length & 0x7FFFFFFF), "a/b.txt") << name;
    // The result belongs to the caller, who frees the bytes before the record that points to them.
    std::free(out->data);
    std::free(out);
  }
  std::int32_t outLength = 0;
  const std::uint32_t bufferArgs[] = {reinterpret_cast<std::uint32_t>("UTF-16LE"),
                                      reinterpret_cast<std::uint32_t>("UTF-8"),
                                      reinterpret_cast<std::uint32_t>("ab"),
                                      2,
                                      reinterpret_cast<std::uint32_t>(&outLength),
                                      0,
                                      0};
  // Seven arguments of 4 bytes make 28, and the two letters become 4 bytes of UTF-16LE.
  EXPECT_EQ(bytesRemovedByCallee(symbol(self, "ENC_ENCODE_BUFFER_PROC"), bufferArgs, 7, &result),
            28u);
  EXPECT_EQ(outLength, 4);
  std::free(reinterpret_cast<void*>(result));
  // With a count of 0 the push loop reads nothing, so the argument array may be null.
  EXPECT_EQ(bytesRemovedByCallee(symbol(self, "TBSPC_TAB_TO_SPACES_PROC"), nullptr, 0, &result),
            0u);
  dlclose(self);
  dlclose(plugin);
}
#else
// Keeping the name makes other builds report the test as skipped instead of leaving it out.
TEST_F(ChainTest, EntryPointsAndHostProceduresRemoveTheirOwnArguments) {
  GTEST_SKIP() << "stdcall exists on 32-bit x86 only; the i386 build runs this test";
}
#endif

}  // namespace
