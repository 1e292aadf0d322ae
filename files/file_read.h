// file_read.h: reading a whole file, the one way the project does it.
//
// Only a plain file is read. The name is opened without blocking and the opened descriptor is
// checked, so a FIFO, a device such as /dev/zero or a folder found under a file's name is
// refused at once instead of hanging the program or filling its memory. Reading also stops at a
// stated size: a "regular" file that never ends (a link to /proc/self/pagemap, which reports a
// size of 0) or one larger than any document the editor is meant for fails as too large.
#ifndef FILES_FILE_READ_H
#define FILES_FILE_READ_H

#include <cstddef>
#include <string>

#include "file_system.h"

namespace files {

enum class ReadResult {
  read,        // bytes hold the whole file
  missing,     // nothing stands at the path
  notRegular,  // a folder, FIFO, device or socket stands there
  failed,      // the file is there but cannot be opened or read (rights, input error, memory)
  tooLarge,    // it holds more than the limit of the read (or does not end)
};

// The most that readWholeFile reads of one file: 1 GiB, above every document the editor and its
// tools are meant for, and far below what an endless file would take of the memory.
inline constexpr std::size_t kLargestRead = std::size_t{1} << 30;

struct ReadOutcome {
  ReadResult result = ReadResult::failed;
  EntryKind kind = EntryKind::missing;  // what was found, for notRegular
  int error = 0;                        // errno of the failure, for missing and failed
  std::size_t limit = kLargestRead;     // the read's limit, for tooLarge

  bool ok() const { return result == ReadResult::read; }
  // A short reason for messages: "it is a folder", "it is not a regular file", "it is larger
  // than 1 GiB", or the system's text for the error ("No such file or directory", "Permission
  // denied"); empty when ok.
  std::string reason() const;
};

// Reads the whole file at path as bytes, without translation, when it holds at most `limit`
// bytes. On anything but `read`, bytes is empty.
ReadOutcome readWholeFile(FileSystem& files, const std::string& path, std::string& bytes,
                          std::size_t limit = kLargestRead);

// True when path names a plain file that can be opened for reading (nothing is read).
bool isReadableFile(FileSystem& files, const std::string& path);

}  // namespace files

#endif  // FILES_FILE_READ_H
