// source_walk.cpp: the sources a command line names, folders walked for .bas and .bi files in
// sorted order.
#include "source_walk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "file_system.h"
#include "folder_walk.h"
#include "text_rules.h"

namespace outline {

namespace fs = std::filesystem;

namespace {

// An entry of a folder still to be taken: a source, or a folder to list.
struct Pending {
  std::string path;
  std::string name;  // the last component, which orders the entries of a folder
  bool folder;
};

// Depth first, each folder's entries in name order, which is the order of the paths compared
// one component after another. Each folder is listed whole (and closed) before the next, so
// that a deep tree holds one open folder at a time: a low limit of open files is no limit of
// depth. A folder that cannot be listed is named at its place and the walk goes on past it;
// links to files count as the files they name, links to folders are not followed.
void walkFolder(const std::string& root, std::vector<SourceJob>& jobs) {
  files::FileSystem& disk = files::platformFileSystem();
  std::vector<Pending> stack{{root, "", true}};
  std::vector<files::FolderEntry> entries;
  std::vector<Pending> found;
  while (!stack.empty()) {
    Pending item = std::move(stack.back());
    stack.pop_back();
    if (!item.folder) {
      jobs.push_back({std::move(item.path), ""});
      continue;
    }
    entries.clear();
    if (!disk.listFolder(item.path, entries)) {
      jobs.push_back({item.path, std::string("the folder cannot be listed (") +
                                     std::strerror(errno) + "), so what it holds is left out"});
    }
    found.clear();
    for (files::FolderEntry& entry : entries) {
      const bool folder = entry.kind == files::EntryKind::folder && !entry.link;
      if (folder || (entry.kind == files::EntryKind::regular && isFreeBasicSource(entry.name)))
        found.push_back({files::joinPath(item.path, entry.name), std::move(entry.name), folder});
    }
    std::sort(found.begin(), found.end(),
              [](const Pending& a, const Pending& b) { return a.name < b.name; });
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
    std::string folder;
    if (recursive && files::platformFileSystem().resolveFolder(path, folder)) {
      walkFolder(path, jobs);
    } else {
      jobs.push_back({path, ""});
    }
  }
  return jobs;
}

}  // namespace outline
