// file_system.h: every call the project makes to the file system, behind one seam.
//
// Code that reads or writes files asks a FileSystem; the platform one is what the programs use,
// and tests hand in one that fails a chosen step on purpose, to show what each failure leaves
// behind. The steps are small on purpose (create, write, sync, rename...), so that the rules built
// on them (file_read.h, file_replace.h) are written once, above the seam, for every platform.
//
// Descriptors are the C runtime's integers on every platform; OpenFile owns one. Failing calls
// leave errno set.
//
// The plug-ins, the host and fboutline reach the disk through here only, with two exceptions
// that are no file access of theirs: loading a library (the host's dlopen) and the toolkit's own
// configuration files (IupConfigLoad and IupConfigSave).
#ifndef FILES_FILE_SYSTEM_H
#define FILES_FILE_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace files {

// What stands at a path (or behind an open descriptor).
enum class EntryKind {
  missing,  // nothing, or a path through something that is not a folder
  regular,  // a plain file
  folder,
  other,  // FIFO, device, socket: never read or replaced as a file
};

struct EntryFacts {
  EntryKind kind = EntryKind::missing;
  bool writable = false;  // the running user may change it in place (rights and read-only flag)
  unsigned mode = 0;      // permission bits to give its replacement (POSIX; 0 elsewhere)
  long owner = -1;        // user and group to give its replacement (POSIX; -1 elsewhere)
  long group = -1;
};

// What an open descriptor refers to.
struct OpenFacts {
  EntryKind kind = EntryKind::missing;  // missing when the descriptor cannot be asked
  std::uint64_t size = 0;               // bytes, for a regular file
};

// The size and the time of the last change of a file, links followed.
struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // nanoseconds since 1970 (as fine as the platform keeps it)
};

// One entry of a folder's listing.
struct FolderEntry {
  std::string name;                     // the entry's own name, without the folder
  EntryKind kind = EntryKind::missing;  // what it is, a link followed (missing: a dangling link)
  bool link = false;                    // a symbolic link (on Windows: any reparse point)
};

// How creating a folder ended.
enum class FolderMade {
  created,       // the folder is new
  alreadyThere,  // creation failed because a folder of that name exists (a file system that
                 // ignores case finds "templates" when asked for "TEMPLATES")
  failed,        // anything else: missing parent, no rights, a file of that name
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // ---- Reading ----
  // Opens for reading without blocking (a FIFO with no writer does not wait); -1 on failure.
  virtual int openForReading(const std::string& path) = 0;
  // What an open descriptor refers to, and its size.
  virtual OpenFacts factsOf(int fd) = 0;
  // Up to size bytes; 0 at the end, -1 on failure.
  virtual long readSome(int fd, char* buffer, std::size_t size) = 0;
  // Closes; false when the close reports a failure (a write that did not reach the disk).
  virtual bool closeFile(int fd) = 0;

  // ---- Replacing ----
  // The path that writing through `path` reaches: symbolic links followed to their final target
  // (which need not exist yet). Paths without links come back unchanged.
  virtual std::string finalTarget(const std::string& path) = 0;
  // What stands at path, links not followed.
  virtual EntryFacts inspect(const std::string& path) = 0;
  // Creates path for writing; fails when anything (a link too) already stands there. The file
  // gets `mode` when it is not 0, else the default rights of a new file.
  virtual int createExclusive(const std::string& path, unsigned mode) = 0;
  // Gives the new file at fd the owner and group of the file it is to replace (`like`, from
  // inspect), so that a save by root or by a member of the file's group does not take the file
  // from its owner. False (errno EPERM) when the owner cannot be kept; a group that the running
  // user may not give is left as it is when the file is the running user's own. Windows keeps
  // the old file's security in the rename: there it changes nothing.
  virtual bool keepOwner(int fd, const EntryFacts& like) = 0;
  // Writes all bytes; false on any failure (a full disk).
  virtual bool writeAll(int fd, std::string_view bytes) = 0;
  // Flushes the file's data to the disk.
  virtual bool syncFile(int fd) = 0;
  // Moves from over to (same folder), replacing what is at to as one step.
  virtual bool renameOver(const std::string& from, const std::string& to) = 0;
  // Flushes a folder's entries (a rename) to the disk, where the platform can; failures ignored.
  virtual void syncFolder(const std::string& folder) = 0;

  // ---- Facts ----
  // The size and modification time of what path names, links followed; false when there is
  // nothing or it cannot be asked.
  virtual bool stampOf(const std::string& path, FileStamp& stamp) = 0;
  // The full path of the running program's executable (/proc/self/exe, GetModuleFileName).
  virtual bool executablePath(std::string& path) = 0;
  // The absolute path of the folder at path: links resolved on POSIX, made full on Windows
  // ("C:\\dir\\" and "C:\\dir" give "C:\\dir"); false when no folder stands there.
  virtual bool resolveFolder(const std::string& path, std::string& resolved) = 0;

  // ---- Folders and removal ----
  // Removes the file; false when it could not be removed.
  virtual bool removeFile(const std::string& path) = 0;
  // The process's working directory; false when it cannot be read.
  virtual bool currentDirectory(std::string& path) = 0;
  virtual bool changeDirectory(const std::string& path) = 0;
  // Creates the last level of path.
  virtual FolderMade makeFolder(const std::string& path) = 0;
  // The entries of a folder ("." and ".." left out) in the order the system lists them. False
  // when the folder cannot be opened or stops listing part way; entries then holds those read.
  virtual bool listFolder(const std::string& folder, std::vector<FolderEntry>& entries) = 0;
};

// An open descriptor of a file system, closed when it goes. Move-only; empty (fd -1) when the
// open failed or after close or release.
class OpenFile {
 public:
  OpenFile() = default;
  OpenFile(FileSystem& files, int fd) : files_(&files), fd_(fd) {}
  ~OpenFile() { close(); }
  OpenFile(OpenFile&& other) noexcept : files_(other.files_), fd_(std::exchange(other.fd_, -1)) {}
  OpenFile& operator=(OpenFile&& other) noexcept {
    if (this != &other) {
      close();
      files_ = other.files_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Closes now; false when the close reported a failure (errno set). True when nothing was open.
  bool close() { return fd_ < 0 || files_->closeFile(std::exchange(fd_, -1)); }

 private:
  FileSystem* files_ = nullptr;
  int fd_ = -1;
};

// The file system of this platform, taking paths as the C library's file functions do (on
// Windows: in the system's code page). Lives as long as the process.
FileSystem& platformFileSystem();

// The same, taking UTF-8 paths on every platform (on Windows through the wide calls).
FileSystem& utf8FileSystem();

}  // namespace files

#endif  // FILES_FILE_SYSTEM_H
