// file_lock.h: a lock that programs sharing a folder take around a read, change and replace of
// a file there, so that two of them never work from the same old copy.
//
// The lock is held on a lock file of its own beside the files it guards, never on the file that
// is replaced: a replacement puts a new file in the old one's place, and a lock on the old one
// would guard nothing for the next reader. On POSIX it is flock(), which two descriptors of one
// process contend for as two processes do; on Windows LockFileEx. Waiting is the platform's:
// whoever holds the lock holds it for one short step.
#ifndef FILES_FILE_LOCK_H
#define FILES_FILE_LOCK_H

#include <string>

namespace files {

class FileLock {
 public:
  // Opens (creating it when missing) the lock file at path, named as the platform's file
  // functions take names, and waits for its exclusive lock. When the lock file cannot be made or
  // locked (a read-only folder), the lock is empty: held() is false and nothing is held.
  explicit FileLock(const std::string& path);
  ~FileLock();  // releases the lock
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return handle_ != kNoHandle; }

 private:
  static constexpr long long kNoHandle = -1;
  long long handle_ = kNoHandle;  // the descriptor (POSIX) or HANDLE (Windows)
};

}  // namespace files

#endif  // FILES_FILE_LOCK_H
