// file_replace.h: replacing a whole file, the one way the project writes one.
//
// The new bytes go to a new file with a short name in the same folder as the target, created
// exclusively (never through a link or over another file), written, flushed to the disk and only
// then renamed over the target in one step. So a reader sees the old file or the new one, never
// a part, and on any failure the old file is left whole and the new one is removed.
//
// The target's rights are kept and honoured: a file the user may not change is not replaced (the
// folder's rights alone would allow the rename), and the replacement gets the old file's mode,
// owner and group. Where the owner cannot be kept (a member of the file's group saving another
// user's group-writable file), the file is not replaced: the new copy would be the saving user's,
// and the owner could no longer write it. A writable file in a folder that takes no new file
// cannot be replaced either, as the new file must be made beside it; the reason names the folder.
// A symbolic link is followed: its final target is replaced and the link stays a link.
#ifndef FILES_FILE_REPLACE_H
#define FILES_FILE_REPLACE_H

#include <functional>
#include <string>
#include <string_view>

#include "file_system.h"

namespace files {

// The step at which a replacement stopped.
enum class ReplaceStep {
  none,        // the file now holds the bytes
  notRegular,  // a folder, FIFO or device stands at the target
  readOnly,    // the target may not be changed by this user
  create,      // no new file could be made in the folder
  owner,       // the new file could not be given the target's owner (another user's file)
  write,       // writing the new file failed (a full disk)
  sync,        // flushing or closing the new file failed
  rename,      // the new file could not take the target's place
};

struct ReplaceOutcome {
  ReplaceStep failedStep = ReplaceStep::none;
  int error = 0;       // errno of the failed step
  std::string folder;  // the folder of the new file, for create

  bool ok() const { return failedStep == ReplaceStep::none; }
  // A short reason for messages ("Permission denied", "No space left on device", "it is a
  // folder", "the folder F takes no new file...", "it belongs to another user..."); empty when
  // ok.
  std::string reason() const;
};

// Makes path hold exactly bytes (see the top of this file).
ReplaceOutcome replaceFile(FileSystem& files, const std::string& path, std::string_view bytes);

// Writes the next part of the new file; false when the write failed (errno tells why).
using WriteBytes = std::function<bool(std::string_view)>;

// Makes path hold the bytes that `produce` hands, in order, to the writer it is given, so that a
// large file is written as it is made rather than held whole first. The same steps and checks as
// replaceFile: produce runs only once the new file is made and given the target's owner, and
// returns false when a write failed (the old file is then left whole).
ReplaceOutcome replaceFileWith(FileSystem& files, const std::string& path,
                               const std::function<bool(const WriteBytes&)>& produce);

// The folder part of a path ("." when it has none), as the new file's place.
std::string folderOf(const std::string& path);

}  // namespace files

#endif  // FILES_FILE_REPLACE_H
