// folder_walk.cpp: the depth-first walk over folder listings (see folder_walk.h).
#include "folder_walk.h"

#include <vector>

namespace files {

std::string joinPath(const std::string& path, const std::string& name) {
#if defined(_WIN32)
  const bool ends =
      !path.empty() && (path.back() == '/' || path.back() == '\\' || path.back() == ':');
  return ends ? path + name : path + "\\" + name;
#else
  return !path.empty() && path.back() == '/' ? path + name : path + "/" + name;
#endif
}

bool isAbsolutePath(const std::string& path) {
  if (path.empty()) return false;
#if defined(_WIN32)
  if (path[0] == '/' || path[0] == '\\') return true;
  const char drive = path[0];
  return path.size() >= 3 && ((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z')) &&
         path[1] == ':' && (path[2] == '\\' || path[2] == '/');
#else
  return path[0] == '/';
#endif
}

std::string absolutePath(FileSystem& files, const std::string& path) {
  if (isAbsolutePath(path)) return path;
  std::string folder;
  if (!files.currentDirectory(folder)) return {};
  return joinPath(folder, path);
}

bool hasFolder(FileSystem& files, const std::string& folder, std::string_view name) {
  std::vector<FolderEntry> entries;
  files.listFolder(folder, entries);
  for (const FolderEntry& entry : entries) {
    if (entry.name == name && entry.kind == EntryKind::folder) return true;
  }
  return false;
}

bool walkFolder(FileSystem& files, const std::string& root, const WalkVisit& visit) {
  std::vector<FolderEntry> entries;
  const bool listed = files.listFolder(root, entries);
  const int listError = errno;
  for (const FolderEntry& entry : entries) {
    const std::string path = joinPath(root, entry.name);
    visit(path, entry);
    if (entry.kind == EntryKind::folder && !entry.link && !walkFolder(files, path, visit)) {
      return false;
    }
  }
  errno = listError;
  return listed;
}

}  // namespace files
