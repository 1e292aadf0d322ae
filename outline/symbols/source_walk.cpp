// source_walk.cpp: the sources a command line names, folders walked for .bas and .bi files in
// sorted order.
#include "source_walk.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "file_system.h"
#include "folder_walk.h"
#include "text_rules.h"

namespace outline {

namespace fs = std::filesystem;

namespace {

// Every FreeBASIC source below root, in the walk's order (depth first, each folder's entries in
// name order); a folder that cannot be listed is named at its place and the walk goes on past
// it; links to files count as the files they name, links to folders are not followed.
void walkFolder(const std::string& root, std::vector<SourceJob>& jobs) {
  files::walkFolder(
      files::platformFileSystem(), root,
      [&](const std::string& path, const files::FolderEntry& entry) {
        if (entry.kind == files::EntryKind::regular && isFreeBasicSource(entry.name))
          jobs.push_back({path, ""});
      },
      [&](const std::string& folder, int error) {
        jobs.push_back({folder, std::string("the folder cannot be listed (") +
                                    std::strerror(error) + "), so what it holds is left out"});
      });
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
