// file: URIs to paths and back.
#include <gtest/gtest.h>

#include "file_uri.h"

using namespace std::literals;

namespace outline {

namespace {

// Checks the conversion between file: URIs and paths in both directions, from tables of inputs and
// expected results. A null path in the first table means that pathFromUri must refuse the URI.
TEST(FileUriTest, PathsFromUris) {
  struct Case {
    const char* uri;
    const char* path;  // null: no path
  } cases[] = {
      {"file:///home/u/shapes.bas", "/home/u/shapes.bas"},
      {"file:///home/u/a%20b/x.bas", "/home/u/a b/x.bas"},
      {"FILE:///x%2Fy", "/x/y"},
      {"file://localhost/etc/x.bi", "/etc/x.bi"},
      {"file://server/share/x.bas", "//server/share/x.bas"},
      {"file:///caf%C3%A9.bas", "/caf\xC3\xA9.bas"},
      {"file:///a.bas?query#frag", "/a.bas"},
      {"file:///bad%2", nullptr},
      {"file:///bad%zz", nullptr},
      {"file:///etc/passwd%00.bas", nullptr},
      {"file:///w/a.bas%00", nullptr},
      {"untitled:Untitled-1", nullptr},
      {"https://example.com/x.bas", nullptr},
      {"file://", nullptr},
  };
  for (const Case& c : cases) {
    auto path = pathFromUri(c.uri);
    if (c.path == nullptr) {
      EXPECT_FALSE(path.has_value()) << c.uri;
    } else {
      EXPECT_EQ(path.value_or("<none>"), c.path) << c.uri;
    }
  }
  // A zero byte as it stands, which a JSON string may carry as \u0000.
  EXPECT_FALSE(pathFromUri("file:///etc/passwd\0.bas"sv).has_value());
  // The sv suffix keeps the length of the whole literal; as a plain C string the URI would end at
  // the zero byte.
  EXPECT_FALSE(pathFromUri("file://host\0/x.bas"sv).has_value());
}

TEST(FileUriTest, UrisFromPathsReadBack) {
  struct Case {
    const char* path;
    const char* uri;
  } cases[] = {
      {"/home/u/shapes.bas", "file:///home/u/shapes.bas"},
      {"/a b/100%/#x.bas", "file:///a%20b/100%25/%23x.bas"},
      {"/caf\xC3\xA9.bi", "file:///caf%C3%A9.bi"},
      {"C:\\src\\x.bas", "file:///C:/src/x.bas"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uriFromPath(c.path), c.uri) << c.path;
    // The drive path is checked one way only, as its backslashes became slashes in the URI.
    if (c.path[0] == '/') {
      EXPECT_EQ(pathFromUri(uriFromPath(c.path)).value_or(""), c.path);
    }
  }
}

}  // namespace

}  // namespace outline
