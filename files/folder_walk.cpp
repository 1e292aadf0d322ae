// folder_walk.cpp: the depth-first walk over folder listings (see folder_walk.h).
#include "folder_walk.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace files {

// Walks folder trees and works out paths, asking the disk only through the FileSystem it is given.
// walkFolder keeps waiting entries on a stack: the top one is taken off and visited, and if it is
// a real folder its own entries go on top, ahead of its remaining siblings. A failed listing is
// remembered while the walk goes on, and decides the result at the end.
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
  // The result is ignored on purpose or not, but entries read before a failure are still searched.
  files.listFolder(folder, entries);
  for (const FolderEntry& entry : entries) {
    if (entry.name == name && entry.kind == EntryKind::folder) return true;
  }
  return false;
}

bool walkFolder(FileSystem& files, const std::string& root, const WalkVisit& visit,
                const WalkFailure& failed) {
  struct Pending {
    std::string path;
    FolderEntry entry;
  };
  std::vector<Pending> stack;  // entries still to visit, the next one last
  std::vector<FolderEntry> entries;
  int firstError = 0;
  bool whole = true;
  const auto list = [&](const std::string& folder) {
    // listFolder adds to the vector, so the last folder's entries must go first.
    entries.clear();
    if (!files.listFolder(folder, entries)) {
      // Saved at once, since the callback may change errno.
      const int error = errno;
      if (whole) firstError = error;
      whole = false;
      if (failed) failed(folder, error);
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    // Pushed backwards so that the smallest name ends on top: "a" and "b" go on as b, a, and a's
    // children come before b.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      std::string path = joinPath(folder, it->name);
      stack.push_back({std::move(path), std::move(*it)});
    }
  };
  list(root);
  while (!stack.empty()) {
    // Moved out, because list pushes onto the stack and could invalidate a reference into it.
    const Pending item = std::move(stack.back());
    stack.pop_back();
    visit(item.path, item.entry);
    if (item.entry.kind == EntryKind::folder && !item.entry.link) list(item.path);
  }
  // Later calls may have changed errno since the first failure.
  if (!whole) errno = firstError;
  return whole;
}

}  // namespace files
