#include "source_walk.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string lowerExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

bool hidden(const fs::path& path) {
  std::string name = path.filename().string();
  return name.size() > 1 && name[0] == '.' && name != "..";
}

void walkFolder(const fs::path& folder, bool recursive, SourceList& list) {
  std::vector<std::string> found;
  std::error_code error;
  auto options = fs::directory_options::skip_permission_denied;
  if (!recursive) {
    for (fs::directory_iterator it(folder, options, error), end; !error && it != end;
         it.increment(error)) {
      std::error_code ignored;
      if (it->is_regular_file(ignored) && isFreeBasicSource(it->path().filename().string()))
        found.push_back(it->path().generic_string());
    }
  } else {
    fs::recursive_directory_iterator it(folder, options, error), end;
    for (; !error && it != end; it.increment(error)) {
      std::error_code ignored;
      if (it->is_directory(ignored)) {
        if (hidden(it->path())) it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file(ignored) && isFreeBasicSource(it->path().filename().string()))
        found.push_back(it->path().generic_string());
    }
  }
  if (error) list.errors.push_back(folder.generic_string() + ": " + error.message());
  std::sort(found.begin(), found.end());
  list.files.insert(list.files.end(), found.begin(), found.end());
}

}  // namespace

bool isFreeBasicSource(const std::string& fileName) {
  std::string extension = lowerExtension(fs::path(fileName));
  return extension == ".bas" || extension == ".bi";
}

SourceList collectSources(const std::vector<std::string>& paths, bool recursive) {
  SourceList list;
  for (const std::string& path : paths) {
    std::error_code error;
    if (fs::is_directory(path, error)) {
      walkFolder(fs::path(path), recursive, list);
    } else {
      list.files.push_back(path);
    }
  }
  return list;
}
