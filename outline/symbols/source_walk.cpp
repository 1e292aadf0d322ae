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

void walkFolder(const std::string& root, std::vector<SourceJob>& jobs) {
  std::vector<fs::path> found;
  const bool walked = files::walkFolder(
      files::platformFileSystem(), root,
      [&](const std::string& path, const files::FolderEntry& entry) {
        // Links to files count as the files they name.
        if (entry.kind == files::EntryKind::regular && isFreeBasicSource(entry.name)) {
          found.push_back(path);
        }
      });
  const int error = errno;
  std::sort(found.begin(), found.end());
  for (const fs::path& path : found)
    jobs.push_back({path.string(), ""});
  if (!walked) jobs.push_back({root, std::strerror(error)});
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
