// Where a tags file may be written: the checks fboutline makes on the file named by -o before it
// replaces it, so that a forgotten or mistyped tags name (`-o main.bas`, `-o *.bas`) or a link
// planted in a repository (`tags -> ../victim.rc`) never costs a file that is no tags file.
// Universal Ctags refuses in the same cases.
#pragma once

#include <string>
#include <string_view>

#include "file_system.h"

// Whether the first bytes of a file are those of a tags file that may be written over: nothing
// at all; a first line that is a pseudo-tag ("!_TAG_...") or a tag line (a name, a tab, a file,
// a tab, an address, none of them empty); or an etags file's form feed and line end.
bool looksLikeTagsFile(std::string_view head);

// Why the tags file at `path` may not be replaced, or "" when it may: nothing stands there, or a
// tags file (see looksLikeTagsFile) does, or something that is no file at all (the replacement
// itself refuses that, in its own words). A symbolic link is written through only when its
// target passes the same check; a link to nothing is refused, as no file is made through a link.
std::string tagsOutputProblem(files::FileSystem& files, const std::string& path);
