// file_read.cpp: the whole-file reader over the seam (see file_read.h).
#include "file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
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
  ReadOutcome outcome;
  outcome.limit = limit;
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
  if (facts.size > limit) {
    bytes.clear();
    outcome.result = ReadResult::tooLarge;
    return outcome;
  }
  outcome.result = ReadResult::read;
  std::size_t size = 0;
  try {
    // One read of the length the file has, into room for a page more. Once the bytes read come
    // to the length fstat gave, the file is whole: no further read looks for its end. A file
    // that grew before the read (or one whose size says nothing, as under /proc) is read on to
    // its end, the room doubled up to a page past the limit. A page, not a byte: some files are
    // read in whole records only (/proc/self/pagemap's are 8 bytes). The bytes a reused string
    // holds already are overwritten, not cleared first.
    constexpr std::size_t kSlack = 4096;
    if (facts.size >= bytes.max_size() - kSlack) throw std::bad_alloc();
    bytes.resize(static_cast<std::size_t>(facts.size) + kSlack);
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
      if (size > limit) {
        outcome.result = ReadResult::tooLarge;
        break;
      }
      if (size == facts.size) break;
      if (size == bytes.size()) bytes.resize(std::min(2 * size, limit) + kSlack);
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
