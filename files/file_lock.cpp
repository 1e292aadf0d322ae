// file_lock.cpp: the lock file of file_lock.h on POSIX and on Windows.
#include "file_lock.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace files {

#if defined(_WIN32)

FileLock::FileLock(const std::string& path) {
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  OVERLAPPED at{};
  if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
    ::CloseHandle(file);
    return;
  }
  handle_ = reinterpret_cast<long long>(file);
}

FileLock::~FileLock() {
  if (!held()) return;
  HANDLE file = reinterpret_cast<HANDLE>(handle_);
  OVERLAPPED at{};
  ::UnlockFileEx(file, 0, 1, 0, &at);
  ::CloseHandle(file);
}

#else

FileLock::FileLock(const std::string& path) {
  // Never through a link: a planted link must not make the lock create a file elsewhere.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return;
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    ::close(fd);
    return;
  }
  handle_ = fd;
}

FileLock::~FileLock() {
  if (held()) ::close(static_cast<int>(handle_));  // closing the descriptor releases the lock
}

#endif

}  // namespace files
