// file_read.cpp: the whole-file reader over the seam (see file_read.h).
#include "file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace files {
namespace {

// A size for messages: "1 GiB", "64 KiB", "1000 bytes".
std::string sizeText(std::size_t bytes) {
  if (bytes != 0 && bytes % (std::size_t{1} << 30) == 0) {
    return std::to_string(bytes >> 30) + " GiB";
  }
  if (bytes != 0 && bytes % (std::size_t{1} << 20) == 0) {
    return std::to_string(bytes >> 20) + " MiB";
  }
  if (bytes != 0 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string ReadOutcome::reason() const {
  switch (result) {
    case ReadResult::read:
      return {};
    case ReadResult::notRegular:
      return kind == EntryKind::folder ? "it is a folder" : "it is not a regular file";
    case ReadResult::tooLarge:
      return "it is larger than " + sizeText(limit) + ", the most that is read of a file";
    case ReadResult::missing:
    case ReadResult::failed:
      break;
  }
  return std::strerror(error != 0 ? error : EIO);
}

ReadOutcome readWholeFile(FileSystem& files, const std::string& path, std::string& bytes,
                          std::size_t limit) {
  bytes.clear();
  ReadOutcome outcome;
  outcome.limit = limit;
  const int fd = files.openForReading(path);
  if (fd < 0) {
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
  std::uint64_t reported = 0;
  outcome.kind = files.kindOf(fd, reported);
  if (outcome.kind != EntryKind::regular) {
    files.closeFile(fd);
    outcome.result = ReadResult::notRegular;
    return outcome;
  }
  if (reported > limit) {
    files.closeFile(fd);
    outcome.result = ReadResult::tooLarge;
    return outcome;
  }
  outcome.result = ReadResult::read;
  // Read straight into the bytes: one read of the size the system reports and one more byte,
  // so that the read which finds the end is the second. A file that reports no size (/proc) or
  // grows meanwhile is read on in steps of at least kStep until its end or past the limit.
  constexpr std::size_t kStep = 65536;
  std::size_t got = 0;
  try {
    bytes.resize(reported == 0 ? kStep : static_cast<std::size_t>(reported) + 1);
    for (;;) {
      if (got == bytes.size()) {
        if (got > limit) {
          outcome.result = ReadResult::tooLarge;
          break;
        }
        // Never more room than the limit and one step past it, where reading stops.
        const std::size_t most = limit + std::min(kStep, SIZE_MAX - limit);
        bytes.resize(std::min(most, std::max(2 * got, got + kStep)));
      }
      const long n = files.readSome(fd, bytes.data() + got, bytes.size() - got);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        outcome.error = errno;
        outcome.result = ReadResult::failed;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    if (outcome.result == ReadResult::read && got > limit) outcome.result = ReadResult::tooLarge;
    bytes.resize(got);
  } catch (const std::bad_alloc&) {
    outcome.error = ENOMEM;
    outcome.result = ReadResult::failed;
  }
  files.closeFile(fd);
  if (outcome.result != ReadResult::read) std::string().swap(bytes);
  return outcome;
}

bool isReadableFile(FileSystem& files, const std::string& path) {
  const int fd = files.openForReading(path);
  if (fd < 0) return false;
  std::uint64_t size = 0;
  const bool regular = files.kindOf(fd, size) == EntryKind::regular;
  files.closeFile(fd);
  return regular;
}

}  // namespace files
