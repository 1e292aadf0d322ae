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

void walkFolder(const std::string& root, std::vector<SourceJob>& jobs) {
  std::error_code error;
  std::vector<fs::path> found;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    if (isFreeBasicSource(it->path().filename().string()) && it->is_regular_file(ignored))
      found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  for (const fs::path& path : found)
    jobs.push_back({path.string(), ""});
  if (error) jobs.push_back({root, error.message()});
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
