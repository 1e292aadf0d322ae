// faulty_file_system.h: the platform file system with one step made to fail on purpose, for
// tests of what a failed read or replacement leaves behind.
//
//   FaultyFileSystem files;
//   files.failing = FaultyFileSystem::Step::write;   // the next writes fail with ENOSPC
//   files::replaceFile(files, path, "new bytes");    // fails, the old file stays
#ifndef TESTS_SUPPORT_FAULTY_FILE_SYSTEM_H
#define TESTS_SUPPORT_FAULTY_FILE_SYSTEM_H

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "file_system.h"

class FaultyFileSystem final : public files::FileSystem {
 public:
  enum class Step { none, open, read, create, owner, write, sync, rename, remove, listing };
  Step failing = Step::none;  // the step that fails, every time it runs
  int error = 0;              // errno it fails with; 0 gives the step's usual one
  int creates = 0;            // calls of createExclusive, to see that nothing was attempted
  // Runs before each createExclusive with its path: to plant something at that very name.
  std::function<void(const std::string&)> beforeCreate;

  int openForReading(const std::string& path) override {
    if (failing == Step::open) return fail(EACCES);
    return real_.openForReading(path);
  }
  files::EntryKind kindOf(int fd, std::uint64_t& size) override { return real_.kindOf(fd, size); }
  long readSome(int fd, char* buffer, std::size_t size) override {
    if (failing == Step::read) return fail(EIO);
    return real_.readSome(fd, buffer, size);
  }
  bool closeFile(int fd) override { return real_.closeFile(fd); }
  std::string finalTarget(const std::string& path) override { return real_.finalTarget(path); }
  files::EntryFacts inspect(const std::string& path) override { return real_.inspect(path); }
  int createExclusive(const std::string& path, unsigned mode) override {
    ++creates;
    if (beforeCreate) beforeCreate(path);
    if (failing == Step::create) return fail(EACCES);
    return real_.createExclusive(path, mode);
  }
  bool keepOwner(int fd, const files::EntryFacts& like) override {
    if (failing == Step::owner) return fail(EPERM) == 0;
    return real_.keepOwner(fd, like);
  }
  bool writeAll(int fd, std::string_view bytes) override {
    if (failing == Step::write) {
      // Part of the bytes reach the file first, as on a disk that fills up midway.
      real_.writeAll(fd, bytes.substr(0, bytes.size() / 2));
      return fail(ENOSPC) == 0;
    }
    return real_.writeAll(fd, bytes);
  }
  bool syncFile(int fd) override {
    if (failing == Step::sync) return fail(EIO) == 0;
    return real_.syncFile(fd);
  }
  bool renameOver(const std::string& from, const std::string& to) override {
    if (failing == Step::rename) return fail(EXDEV) == 0;
    return real_.renameOver(from, to);
  }
  void syncFolder(const std::string& folder) override { real_.syncFolder(folder); }
  bool removeFile(const std::string& path) override {
    if (failing == Step::remove) return fail(EACCES) == 0;
    return real_.removeFile(path);
  }
  bool currentDirectory(std::string& path) override { return real_.currentDirectory(path); }
  bool changeDirectory(const std::string& path) override { return real_.changeDirectory(path); }
  bool hasFolder(const std::string& folder, std::string_view name) override {
    if (failing == Step::listing) return false;
    return real_.hasFolder(folder, name);
  }
  files::FolderMade makeFolder(const std::string& path) override { return real_.makeFolder(path); }

 private:
  int fail(int usual) {
    errno = error != 0 ? error : usual;
    return -1;
  }
  files::FileSystem& real_ = files::platformFileSystem();
};

#endif  // TESTS_SUPPORT_FAULTY_FILE_SYSTEM_H
