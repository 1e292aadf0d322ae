// folder_walk.h: the one walk through a tree of folders, over the seam's listings, and the
// path rules it and its callers share.
//
// Every entry below a folder is visited once, depth first: a folder's entries in the byte order
// of their names, each subfolder's entries right after the subfolder itself. Links to folders
// are visited but not entered, so a link cannot lead the walk in a circle. Each folder is listed
// whole (and closed) before the next, so that a deep tree holds one open folder at a time, and
// the walk keeps its own stack, so that no depth of folders runs out of the program's.
#ifndef FILES_FOLDER_WALK_H
#define FILES_FOLDER_WALK_H

#include <functional>
#include <string>
#include <string_view>

#include "file_system.h"

namespace files {

// Called with an entry's path (the folder's path, a separator, the entry's name) and the entry.
using WalkVisit = std::function<void(const std::string& path, const FolderEntry& entry)>;

// Called with a folder that could not be listed, or stopped listing part way, and the errno the
// listing left; the walk goes on past it, with the entries the listing did give.
using WalkFailure = std::function<void(const std::string& folder, int error)>;

// Visits every entry below root (see the top of this file), root's own listing first; a folder
// that cannot be listed is passed to failed (when given) at its place, and the walk goes on.
// False, with errno set to the first such listing's, when any folder was not listed whole.
bool walkFolder(FileSystem& files, const std::string& root, const WalkVisit& visit,
                const WalkFailure& failed = {});

// True when folder lists a folder (or a link to one) whose name equals name byte for byte.
bool hasFolder(FileSystem& files, const std::string& folder, std::string_view name);

// path and name joined by one separator ('/'; '\' on Windows), none added after a separator
// (or, on Windows, a drive's colon) that path already ends with.
std::string joinPath(const std::string& path, const std::string& name);

// True for a path that does not depend on the working folder: "/..." (on Windows "C:\...",
// "C:/...", "\\server\..." and a path from the current drive's root, "\..." or "/...").
bool isAbsolutePath(const std::string& path);

// path itself when it is absolute, else the working folder joined with it (nothing is
// normalised); "" when the working folder cannot be read.
std::string absolutePath(FileSystem& files, const std::string& path);

}  // namespace files

#endif  // FILES_FOLDER_WALK_H
