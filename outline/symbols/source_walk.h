// Which files a command line of fboutline names, for every form it prints (text, JSON, tags)
// and for the language server's workspace: each path as it stands, except that with `recursive`
// a folder stands for the .bas and .bi files (in any case) below it, sorted by path one
// component after another. Links to folders are not followed. A folder that cannot be listed
// (or stops listing part way) gives a job at its place that names it with the reason, and the
// walk goes on past it.
#ifndef OUTLINE_SYMBOLS_SOURCE_WALK_H
#define OUTLINE_SYMBOLS_SOURCE_WALK_H

#include <string>
#include <vector>

namespace outline {

struct SourceJob {
  std::string path;
  std::string walkError;  // a folder that could not be listed: named, not read
};

std::vector<SourceJob> collectSources(const std::vector<std::string>& paths, bool recursive);

// Whether a file name ends in .bas or .bi, in any case.
bool isFreeBasicSource(const std::string& fileName);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_SOURCE_WALK_H
