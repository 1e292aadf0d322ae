// file_read.h: reading a whole file, the one way the project does it.
//
// Only a plain file is read. The name is opened without blocking and the opened descriptor is
// checked, so a FIFO, a device such as /dev/zero or a folder found under a file's name is
// refused at once instead of hanging the program or filling its memory.
#ifndef FILES_FILE_READ_H
#define FILES_FILE_READ_H

#include <string>

#include "file_system.h"

namespace files {

enum class ReadResult {
  read,        // bytes hold the whole file
  missing,     // nothing stands at the path
  notRegular,  // a folder, FIFO, device or socket stands there
  failed,      // the file is there but cannot be opened or read (rights, input error, memory)
};

struct ReadOutcome {
  ReadResult result = ReadResult::failed;
  EntryKind kind = EntryKind::missing;  // what was found, for notRegular
  int error = 0;                        // errno of the failure, for missing and failed

  bool ok() const { return result == ReadResult::read; }
  // A short reason for messages: "it is a folder", "it is not a regular file", or the system's
  // text for the error ("No such file or directory", "Permission denied"); empty when ok.
  std::string reason() const;
};

// Reads the whole file at path as bytes, without translation. On anything but `read`, bytes is
// empty.
ReadOutcome readWholeFile(FileSystem& files, const std::string& path, std::string& bytes);

// True when path names a plain file that can be opened for reading (nothing is read).
bool isReadableFile(FileSystem& files, const std::string& path);

}  // namespace files

#endif  // FILES_FILE_READ_H
