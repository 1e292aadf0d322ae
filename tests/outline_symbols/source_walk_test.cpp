// Which files a command line names: paths as given, and with recursion the sources below a
// folder, sorted one path component after another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "source_walk.h"

namespace outline {

namespace fs = std::filesystem;

namespace {

// Each test gets a freshly built tree in the working directory, and the expected paths come from
// at(), which joins them below the same root, so they carry the platform's separator.
class SourceWalkTest : public ::testing::Test {
 protected:
  fs::path root = fs::path("source_walk_tree");
  void SetUp() override {
    // A run that was cut short leaves its tree behind, and a stray source in it would show up in
    // the listings.
    fs::remove_all(root);
    for (const char* file :
         {"b.bas", "A.BI", "notes.txt", "z/inner.bas", "z/deeper/x.bi", "m/y.Bas",
          ".git/hidden.bas", "a-b.bas", "a/z.bi", "folder.bas/in.bi"}) {
      // The parent of "b.bas" is the root itself, so the first file also creates the root.
      fs::create_directories((root / file).parent_path());
      std::ofstream(root / file) << "dim x as integer\n";
    }
  }
  void TearDown() override { fs::remove_all(root); }
  std::string at(const char* relative) { return (root / relative).string(); }
  static std::vector<std::string> pathsOf(const std::vector<SourceJob>& jobs) {
    std::vector<std::string> out;
    for (const SourceJob& job : jobs) {
      EXPECT_EQ(job.walkError, "") << job.path;
      out.push_back(job.path);
    }
    return out;
  }
};

TEST_F(SourceWalkTest, WithoutRecursionAFolderIsAPathAsGiven) {
  EXPECT_EQ(pathsOf(collectSources({root.string()}, false)),
            (std::vector<std::string>{root.string()}));
}

// Compared as whole strings, "a-b.bas" would come first, since '-' sorts before '/'. The text file
// is left out, the folder named like a source is entered, and so is the one starting with a dot.
TEST_F(SourceWalkTest, RecursionGivesEverySourceBelowInComponentOrder) {
  // "a/z.bi" before "a-b.bas": the folder "a" sorts before the name "a-b.bas".
  EXPECT_EQ(pathsOf(collectSources({root.string()}, true)),
            (std::vector<std::string>{at(".git/hidden.bas"), at("A.BI"), at("a/z.bi"),
                                      at("a-b.bas"), at("b.bas"), at("folder.bas/in.bi"),
                                      at("m/y.Bas"), at("z/deeper/x.bi"), at("z/inner.bas")}));
}

// Only the folder is expanded: a path given by name stays even with another extension or with no
// file behind it, and carries no walkError.
TEST_F(SourceWalkTest, PathsKeepTheirArgumentOrder) {
  EXPECT_EQ(pathsOf(collectSources({at("notes.txt"), at("m"), "missing.bas"}, true)),
            (std::vector<std::string>{at("notes.txt"), at("m/y.Bas"), "missing.bas"}));
}

TEST(SourceNameTest, Extensions) {
  EXPECT_TRUE(isFreeBasicSource("a.bas"));
  EXPECT_TRUE(isFreeBasicSource("a.BI"));
  EXPECT_TRUE(isFreeBasicSource("dir/x.Bas"));
  EXPECT_FALSE(isFreeBasicSource("a.bas.txt"));
  EXPECT_FALSE(isFreeBasicSource("bas"));
  EXPECT_FALSE(isFreeBasicSource("a.basic"));
}

}  // namespace

}  // namespace outline
