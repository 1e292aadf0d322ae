// Which files a command line names: files as given, the sources of folders, sorted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "source_walk.h"

namespace fs = std::filesystem;

namespace {

class SourceWalkTest : public ::testing::Test {
 protected:
  fs::path root = fs::path("source_walk_tree");
  void SetUp() override {
    fs::remove_all(root);
    for (const char* file : {"b.bas", "A.BI", "notes.txt", "z/inner.bas", "z/deeper/x.bi",
                             "m/y.Bas", ".git/hidden.bas", "z/.cache/h.bas", "folder.bas/in.bi"}) {
      fs::create_directories((root / file).parent_path());
      std::ofstream(root / file) << "dim x as integer\n";
    }
  }
  void TearDown() override { fs::remove_all(root); }
  std::string at(const char* relative) { return (root / relative).generic_string(); }
};

TEST_F(SourceWalkTest, AFolderGivesItsOwnSources) {
  SourceList list = collectSources({root.string()}, false);
  EXPECT_EQ(list.files, (std::vector<std::string>{at("A.BI"), at("b.bas")}));
  EXPECT_TRUE(list.errors.empty());
}

TEST_F(SourceWalkTest, RecursiveGivesEverySourceBelowSortedWithoutHiddenFolders) {
  SourceList list = collectSources({root.string()}, true);
  EXPECT_EQ(list.files,
            (std::vector<std::string>{at("A.BI"), at("b.bas"), at("folder.bas/in.bi"),
                                      at("m/y.Bas"), at("z/deeper/x.bi"), at("z/inner.bas")}));
}

TEST_F(SourceWalkTest, FilesAreTakenAsGivenInArgumentOrder) {
  SourceList list = collectSources({at("notes.txt"), at("m"), "missing.bas"}, false);
  EXPECT_EQ(list.files, (std::vector<std::string>{at("notes.txt"), at("m/y.Bas"), "missing.bas"}));
}

TEST(SourceNameTest, Extensions) {
  EXPECT_TRUE(isFreeBasicSource("a.bas"));
  EXPECT_TRUE(isFreeBasicSource("a.BI"));
  EXPECT_FALSE(isFreeBasicSource("a.bas.txt"));
  EXPECT_FALSE(isFreeBasicSource("bas"));
  EXPECT_FALSE(isFreeBasicSource("a.basic"));
}

}  // namespace
