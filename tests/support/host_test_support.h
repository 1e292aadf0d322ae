// host_test_support.h: a temporary host folder for tests built with marlpad_host_test().
//
//   marlpad::testing::TestHostDir dir({"plug_squeeze_blanks", "plug_join_lines"});
//   ASSERT_TRUE(marlpad::startHost(dir.path()));
//   ... marlpad::openText("a.bas", "x\n\n\ny"), marlpad::findMenuItem(...), ...
//   marlpad::stopHost();
//
// The folder holds plugins/ with links to the named plug-ins (targets listed in PLUGINS of
// marlpad_host_test, loaded in name order), lang/ with copies of the host's caption files, and
// nothing else; it is removed when the object goes. Header-only, because the plug-in paths are
// compile definitions of the test program.
#ifndef TESTS_SUPPORT_HOST_TEST_SUPPORT_H
#define TESTS_SUPPORT_HOST_TEST_SUPPORT_H

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef MARLPAD_TEST_PLUGINS
#define MARLPAD_TEST_PLUGINS ""
#endif

namespace marlpad::testing {

// The built file of a plug-in target listed in PLUGINS; empty when it was not listed.
inline std::string pluginPath(const std::string& target) {
  const std::string entries = MARLPAD_TEST_PLUGINS;
  std::size_t start = 0;
  while (start < entries.size()) {
    std::size_t end = entries.find('|', start);
    if (end == std::string::npos) end = entries.size();
    const std::string entry = entries.substr(start, end - start);
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos && entry.substr(0, equals) == target) {
      return entry.substr(equals + 1);
    }
    start = end + 1;
  }
  return "";
}

// The repository's examples/ folder.
inline std::string examplesDir() {
#ifdef MARLPAD_EXAMPLES_DIR
  return MARLPAD_EXAMPLES_DIR;
#else
  return "examples";
#endif
}

class TestHostDir {
 public:
  // REQUIRES: every name was listed in PLUGINS (throws std::runtime_error otherwise).
  explicit TestHostDir(const std::vector<std::string>& plugins = {}) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "marlpad-host-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a host folder");
    path_ = pattern;
    fs::create_directories(fs::path(path_) / "plugins");
    fs::create_directories(fs::path(path_) / "lang");
#ifdef MARLPAD_HOST_LANG_DIR
    for (const auto& entry : fs::directory_iterator(MARLPAD_HOST_LANG_DIR)) {
      fs::copy_file(entry.path(), fs::path(path_) / "lang" / entry.path().filename());
    }
#endif
    for (const std::string& name : plugins)
      addPlugin(name);
  }
  ~TestHostDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestHostDir(const TestHostDir&) = delete;
  TestHostDir& operator=(const TestHostDir&) = delete;

  const std::string& path() const {
    return path_;
  }
  std::string pluginsDir() const {
    return path_ + "/plugins";
  }

  // Links one more plug-in into plugins/, as `fileName` (default: the built file's own name),
  // so a test can choose the load order. Takes effect at the next startHost.
  void addPlugin(const std::string& target, const std::string& fileName = "") {
    const std::string file = pluginPath(target);
    if (file.empty()) throw std::runtime_error("plug-in " + target + " is not in PLUGINS");
    const std::filesystem::path source(file);
    std::filesystem::create_symlink(source,
                                    std::filesystem::path(pluginsDir()) /
                                        (fileName.empty() ? source.filename().string() : fileName));
  }

 private:
  std::string path_;
};

}  // namespace marlpad::testing

#endif  // TESTS_SUPPORT_HOST_TEST_SUPPORT_H
