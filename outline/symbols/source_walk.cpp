// source_walk.cpp: the sources a command line names, folders walked for .bas and .bi files in
// sorted order.
#include "source_walk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "text_rules.h"

namespace outline {

namespace fs = std::filesystem;

namespace {

// An entry of a folder still to be taken: a source, or a folder to list.
struct Pending {
  fs::path path;
  bool folder;
};

// Depth first, each folder's entries in name order, which is the order of the paths compared
// one component after another. Each folder is listed whole and closed before the next is
// opened, so that a deep tree holds one open folder at a time (a low limit of open files is
// no limit of depth). A folder that cannot be listed is named and the walk goes on.
void walkFolder(const std::string& root, std::vector<SourceJob>& jobs) {
  std::vector<Pending> stack{{fs::path(root), true}};
  std::vector<Pending> found;
  while (!stack.empty()) {
    Pending item = std::move(stack.back());
    stack.pop_back();
    if (!item.folder) {
      jobs.push_back({item.path.string(), ""});
      continue;
    }
    found.clear();
    std::error_code error;
    for (fs::directory_iterator it(item.path, error), end; !error && it != end;
         it.increment(error)) {
      std::error_code ignored;
      if (fs::is_directory(it->symlink_status(ignored))) {
        found.push_back({it->path(), true});
      } else if (isFreeBasicSource(it->path().filename().string()) &&
                 it->is_regular_file(ignored)) {
        found.push_back({it->path(), false});
      }
    }
    if (error) {
      jobs.push_back({item.path.string(), "the folder cannot be listed (" + error.message() +
                                              "), so what it holds is left out"});
    }
    std::sort(found.begin(), found.end(), [](const Pending& a, const Pending& b) {
      return a.path.filename() < b.path.filename();
    });
    for (auto it = found.rbegin(); it != found.rend(); ++it)
      stack.push_back(std::move(*it));
  }
}

}  // namespace

bool isFreeBasicSource(const std::string& fileName) {
  const std::string extension = textrules::asciiLowered(fs::path(fileName).extension().string());
  return extension == ".bas" || extension == ".bi";
}

std::vector<SourceJob> collectSources(const std::vector<std::string>& paths, bool recursive) {
  std::vector<SourceJob> jobs;
  for (const std::string& path : paths) {
    std::error_code ignored;
    if (recursive && fs::is_directory(path, ignored)) {
      walkFolder(path, jobs);
    } else {
      jobs.push_back({path, ""});
    }
  }
  return jobs;
}

}  // namespace outline
