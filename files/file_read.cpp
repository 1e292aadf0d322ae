// file_read.cpp: the whole-file reader over the seam (see file_read.h).
#include "file_read.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace files {

std::string ReadOutcome::reason() const {
  switch (result) {
    case ReadResult::read:
      return {};
    case ReadResult::notRegular:
      return kind == EntryKind::folder ? "it is a folder" : "it is not a regular file";
    case ReadResult::missing:
    case ReadResult::failed:
      break;
  }
  // An error of 0 is reported as EIO, so a failure without an errno does not read as success.
  return std::strerror(error != 0 ? error : EIO);
}

ReadOutcome readWholeFile(FileSystem& files, const std::string& path, std::string& bytes) {
  bytes.clear();
  ReadOutcome outcome;
  const int fd = files.openForReading(path);
  if (fd < 0) {
    // errno is saved before inspect runs, since its system calls may overwrite it.
    outcome.error = errno;
    // ENOTDIR means that a parent in the path is not a folder, so nothing can stand at the path
    // itself.
    if (outcome.error == ENOENT || outcome.error == ENOTDIR) {
      outcome.result = ReadResult::missing;
    } else if (files.inspect(path).kind == EntryKind::folder) {
      // A folder may refuse to open as a file (Windows); it is still no file.
      outcome.kind = EntryKind::folder;
      outcome.result = ReadResult::notRegular;
    } else {
      outcome.result = ReadResult::failed;
    }
    return outcome;
  }
  // The kind is asked of the descriptor, not of the path, so the answer holds for the very file
  // read below even if the name is replaced meanwhile.
  outcome.kind = files.kindOf(fd);
  if (outcome.kind != EntryKind::regular) {
    files.closeFile(fd);
    outcome.result = ReadResult::notRegular;
    return outcome;
  }
  outcome.result = ReadResult::read;
  // Growing bytes may throw; catching it here lets control reach closeFile, so the descriptor does
  // not leak.
  try {
    char buffer[65536];
    for (;;) {
      const long n = files.readSome(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        // A signal interrupted the read before it delivered data, so trying again loses nothing.
        if (errno == EINTR) continue;
        outcome.error = errno;
        outcome.result = ReadResult::failed;
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    outcome.error = ENOMEM;
    outcome.result = ReadResult::failed;
  }
  files.closeFile(fd);
  // Swapping with a temporary also releases the memory of a partly read file, which clear would
  // normally keep allocated.
  if (outcome.result != ReadResult::read) std::string().swap(bytes);
  return outcome;
}

bool isReadableFile(FileSystem& files, const std::string& path) {
  const int fd = files.openForReading(path);
  if (fd < 0) return false;
  const bool regular = files.kindOf(fd) == EntryKind::regular;
  files.closeFile(fd);
  return regular;
}

}  // namespace files
