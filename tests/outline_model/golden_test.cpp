// Golden trees: every fixture program's tree in the text and JSON forms of fboutline, compared
// byte for byte with the stored expectation (NAME.tree, NAME.json beside it). On a mismatch the
// new output is written to NAME.tree.new / NAME.json.new for review. The same fixtures also
// check invariants: CR LF and LF give the same tree, and every prefix parses to a sound tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "outline_support.h"
#include "tree_print.h"

namespace outline {

namespace fs = std::filesystem;

namespace {

// Directory order is unspecified, hence the sort. Stored trees are not picked up as fixtures,
// since the extension of "a.bas.tree" is ".tree".
std::vector<fs::path> fixtures() {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(OUTLINE_FIXTURE_DIR)) {
    std::string ext = entry.path().extension().string();
    if (ext == ".bas" || ext == ".bi") found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

void compareGolden(const fs::path& expectedPath, const std::string& actual) {
  fs::path newPath = expectedPath;
  newPath += ".new";
  if (fs::exists(expectedPath) && fileBytes(expectedPath) == actual) {
    fs::remove(newPath);
    return;
  }
  std::ofstream(newPath, std::ios::binary) << actual;
  ADD_FAILURE() << expectedPath.string() << ":1: tree differs; new output in " << newPath.string();
}

// A new parser for each call matters, because a condition left open by one text would carry over
// into the next parse. The tree is written out before it is destroyed.
std::string treeText(std::string_view text, const std::string& name) {
  OutlineParser parser;
  OutlineNode* root = outlineText(parser, text, name);
  std::string out;
  appendTreeText(out, root);
  destroyTree(root);
  return out;
}

std::string crlfToLf(std::string_view text) {
  std::string out;
  // Drops a CR only when an LF follows: CR LF becomes LF, while a lone CR stays.
  for (size_t i = 0; i < text.size(); i++)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

std::string lfToCrLf(std::string_view text) {
  std::string out;
  // Going through LF first keeps an existing CR LF from turning into CR CR LF.
  for (char c : crlfToLf(text)) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Old Mac files: a carriage return alone ends each line.
std::string lfToCr(std::string_view text) {
  std::string out = crlfToLf(text);
  for (char& c : out)
    if (c == '\n') c = '\r';
  return out;
}

// The other tests loop over the fixtures and would pass without checking anything if the folder
// were empty.
TEST(GoldenTest, FixturesExist) {
  EXPECT_GE(fixtures().size(), 4u);
}

TEST(GoldenTest, TextTrees) {
  for (const fs::path& path : fixtures()) {
    fs::path expected = path;
    expected += ".tree";
    compareGolden(expected, treeText(fileBytes(path), path.filename().string()));
  }
}

TEST(GoldenTest, JsonTrees) {
  for (const fs::path& path : fixtures()) {
    OutlineParser parser;
    OutlineNode* root = outlineText(parser, fileBytes(path), path.filename().string());
    std::string out;
    appendTreeJson(out, root);
    out += '\n';
    destroyTree(root);
    fs::path expected = path;
    expected += ".json";
    compareGolden(expected, out);
  }
}

TEST(GoldenTest, LineEndsDoNotChangeTheTree) {
  for (const fs::path& path : fixtures()) {
    std::string text = fileBytes(path);
    std::string name = path.filename().string();
    std::string asIs = treeText(text, name);
    EXPECT_EQ(treeText(crlfToLf(text), name), asIs) << path.string() << ":1: LF differs";
    EXPECT_EQ(treeText(lfToCrLf(text), name), asIs) << path.string() << ":1: CR LF differs";
    EXPECT_EQ(treeText(lfToCr(text), name), asIs) << path.string() << ":1: CR alone differs";
  }
}

TEST(GoldenTest, EveryPrefixGivesASoundTree) {
  for (const fs::path& path : fixtures()) {
    std::string text = fileBytes(path);
    OutlineParser parser;
    TokenList list;
    for (size_t n = 0; n <= text.size(); n++) {
      std::string_view prefix(text.data(), n);
      const Token* first = tokenize(list, prefix);
      int32_t count = first ? tokenCount(list) : 0;
      ASSERT_EQ(checkTokens(first, count, prefix), "") << path.string() << " prefix " << n;
      setTokens(parser, first, count);
      OutlineNode* root = parse(parser, "prefix.bas");
      ASSERT_EQ(checkTree(root, prefix), "") << path.string() << " prefix " << n;
      destroyTree(root);
    }
  }
}

}  // namespace

}  // namespace outline
