// file_read.cpp: the whole-file reader over the seam (see file_read.h).
#include "file_read.h"

#include <cerrno>
#include <cstring>
#include <exception>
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
  return std::strerror(error != 0 ? error : EIO);
}

ReadOutcome readWholeFile(FileSystem& files, const std::string& path, std::string& bytes) {
  ReadOutcome outcome;
  OpenFile file(files, files.openForReading(path));
  if (!file.isOpen()) {
    bytes.clear();
    outcome.error = errno;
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
  const OpenFacts facts = files.factsOf(file.fd());
  outcome.kind = facts.kind;
  if (outcome.kind != EntryKind::regular) {
    bytes.clear();
    outcome.result = ReadResult::notRegular;
    return outcome;
  }
  outcome.result = ReadResult::read;
  std::size_t size = 0;
  try {
    // One read of the length the file has, into room for a byte more: a file that grows
    // meanwhile (or one whose size says nothing, as under /proc) is read on to its end. The
    // bytes a reused string holds already are overwritten, not cleared first.
    if (facts.size >= bytes.max_size()) throw std::bad_alloc();
    bytes.resize(static_cast<std::size_t>(facts.size) + 1);
    for (;;) {
      const long n = files.readSome(file.fd(), bytes.data() + size, bytes.size() - size);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        outcome.error = errno;
        outcome.result = ReadResult::failed;
        break;
      }
      size += static_cast<std::size_t>(n);
      if (size == bytes.size()) bytes.resize(2 * size);
    }
  } catch (const std::exception&) {  // no room for the file's bytes (bad_alloc, length_error)
    outcome.error = ENOMEM;
    outcome.result = ReadResult::failed;
  }
  if (outcome.result != ReadResult::read) {
    std::string().swap(bytes);
  } else {
    bytes.resize(size);
  }
  return outcome;
}

bool isReadableFile(FileSystem& files, const std::string& path) {
  OpenFile file(files, files.openForReading(path));
  return file.isOpen() && files.factsOf(file.fd()).kind == EntryKind::regular;
}

}  // namespace files
