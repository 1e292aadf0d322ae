// faulty_file_system.h: the platform file system with one step made to fail on purpose, for
// tests of what a failed read or replacement leaves behind.
//
//   FaultyFileSystem files;
//   files.failing = FaultyFileSystem::Step::write;   // the next writes fail with ENOSPC
//   files::replaceFile(files, path, "new bytes");    // fails, the old file stays
//
//   files.failing = FaultyFileSystem::Step::read;    // the next read fails once with EINTR,
//   files.error = EINTR;                             // as a signal would interrupt it; the
//   files.times = 1;                                 // reads after it go through
#ifndef TESTS_SUPPORT_FAULTY_FILE_SYSTEM_H
#define TESTS_SUPPORT_FAULTY_FILE_SYSTEM_H

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "file_system.h"

class FaultyFileSystem final : public files::FileSystem {
 public:
  enum class Step { none, open, read, close, create, owner, write, sync, rename, remove, listing };
  Step failing = Step::none;     // the step that fails
  int times = -1;                // how many of its runs fail, from the next one on; -1: all of them
  int after = 0;                 // how many of its runs go through before the failing ones
  int error = 0;                 // errno it fails with; 0 gives the step's usual one
  int creates = 0;               // calls of createExclusive, to see that nothing was attempted
  int reads = 0;                 // calls of readSome
  std::int64_t statedSize = -1;  // when not -1, the size factsOf gives for a file
  // Runs before each createExclusive with its path: to plant something at that very name.
  std::function<void(const std::string&)> beforeCreate;

  int openForReading(const std::string& path) override {
    if (fails(Step::open)) return fail(EACCES);
    return real_.openForReading(path);
  }
  files::OpenFacts factsOf(int fd) override {
    files::OpenFacts facts = real_.factsOf(fd);
    if (statedSize >= 0) facts.size = static_cast<std::uint64_t>(statedSize);
    return facts;
  }
  long readSome(int fd, char* buffer, std::size_t size) override {
    ++reads;
    if (fails(Step::read)) return fail(EIO);
    return real_.readSome(fd, buffer, size);
  }
  bool closeFile(int fd) override {
    // The descriptor is gone either way, as after a close that reports a lost write.
    const bool closed = real_.closeFile(fd);
    if (fails(Step::close)) return fail(EIO) == 0;
    return closed;
  }
  std::string finalTarget(const std::string& path) override { return real_.finalTarget(path); }
  files::EntryFacts inspect(const std::string& path) override { return real_.inspect(path); }
  int createExclusive(const std::string& path, unsigned mode) override {
    ++creates;
    if (beforeCreate) beforeCreate(path);
    if (fails(Step::create)) return fail(EACCES);
    return real_.createExclusive(path, mode);
  }
  bool keepOwner(int fd, const files::EntryFacts& like) override {
    if (fails(Step::owner)) return fail(EPERM) == 0;
    return real_.keepOwner(fd, like);
  }
  bool writeAll(int fd, std::string_view bytes) override {
    if (fails(Step::write)) {
      // Part of the bytes reach the file first, as on a disk that fills up midway.
      real_.writeAll(fd, bytes.substr(0, bytes.size() / 2));
      return fail(ENOSPC) == 0;
    }
    return real_.writeAll(fd, bytes);
  }
  bool syncFile(int fd) override {
    if (fails(Step::sync)) return fail(EIO) == 0;
    return real_.syncFile(fd);
  }
  bool renameOver(const std::string& from, const std::string& to) override {
    if (fails(Step::rename)) return fail(EXDEV) == 0;
    return real_.renameOver(from, to);
  }
  void syncFolder(const std::string& folder) override { real_.syncFolder(folder); }
  bool removeFile(const std::string& path) override {
    if (fails(Step::remove)) return fail(EACCES) == 0;
    return real_.removeFile(path);
  }
  bool currentDirectory(std::string& path) override { return real_.currentDirectory(path); }
  bool changeDirectory(const std::string& path) override { return real_.changeDirectory(path); }
  files::FolderMade makeFolder(const std::string& path) override { return real_.makeFolder(path); }
  bool listFolder(const std::string& folder, std::vector<files::FolderEntry>& entries) override {
    if (fails(Step::listing)) return fail(EACCES) == 0;
    return real_.listFolder(folder, entries);
  }
  bool stampOf(const std::string& path, files::FileStamp& stamp) override {
    return real_.stampOf(path, stamp);
  }
  bool executablePath(std::string& path) override { return real_.executablePath(path); }
  bool resolveFolder(const std::string& path, std::string& resolved) override {
    return real_.resolveFolder(path, resolved);
  }

 private:
  // True when this run of `step` is to fail (and counts it).
  bool fails(Step step) {
    if (failing != step || times == 0) return false;
    if (after > 0) {
      --after;
      return false;
    }
    if (times > 0) --times;
    return true;
  }
  int fail(int usual) {
    errno = error != 0 ? error : usual;
    return -1;
  }
  files::FileSystem& real_ = files::platformFileSystem();
};

#endif  // TESTS_SUPPORT_FAULTY_FILE_SYSTEM_H
