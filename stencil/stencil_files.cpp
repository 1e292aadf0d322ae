// stencil_files.cpp: the platform file system behind the template store's seam.
//
// Byte-exact files (binary mode everywhere), replacement by a new file renamed over the old one,
// and the folder calls that the store needs. POSIX calls here, the Windows ones where they differ.
#include "stencil_files.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#if defined(_WIN32)
#include <direct.h>
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace stencil {
namespace {

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Writes all bytes to an open descriptor and flushes them to the disk.
bool writeAndSync(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
#if defined(_WIN32)
    int n = ::_write(fd, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
#else
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
#endif
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
#if defined(_WIN32)
  return ::_commit(fd) == 0;
#else
  return ::fsync(fd) == 0;
#endif
}

bool renameOver(const std::string& from, const std::string& to) {
#if defined(_WIN32)
  return ::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  return ::rename(from.c_str(), to.c_str()) == 0;
#endif
}

class PlatformFileSystem final : public FileSystem {
 public:
  bool canRead(const std::string& path) override {
    if (isFolder(path)) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
  }

  bool readAll(const std::string& path, std::string& bytes) override {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[65536];
    bool good = true;
    for (;;) {
      std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
      bytes.append(buffer, n);
      if (n < sizeof buffer) {
        good = std::ferror(file) == 0;
        break;
      }
    }
    std::fclose(file);
    if (!good) bytes.clear();
    return good;
  }

  bool replaceFile(const std::string& path, std::string_view bytes) override {
    // The new file's name holds a "!", which a name typed in the edit dialog cannot hold; a
    // name from a hand-edited list might, so the new file is created exclusively and never
    // replaces anything but path.
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string fresh = path + "!new" + (attempt == 0 ? std::string() : std::to_string(attempt));
      int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY, 0666);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return false;
      }
      bool good = writeAndSync(fd, bytes);
      good = (::close(fd) == 0) && good;
      if (good && renameOver(fresh, path)) return true;
      std::remove(fresh.c_str());
      return false;
    }
    return false;
  }

  void removeFile(const std::string& path) override { std::remove(path.c_str()); }

  bool currentDirectory(std::string& path) override {
    std::string buffer(4096, '\0');
#if defined(_WIN32)
    if (::_getcwd(buffer.data(), static_cast<int>(buffer.size())) == nullptr) return false;
#else
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return false;
#endif
    buffer.resize(buffer.find('\0'));
    path = buffer;
    return true;
  }

  bool changeDirectory(const std::string& path) override {
#if defined(_WIN32)
    return ::_chdir(path.c_str()) == 0;
#else
    return ::chdir(path.c_str()) == 0;
#endif
  }

  bool hasFolder(const std::string& folder, std::string_view name) override {
#if defined(_WIN32)
    WIN32_FIND_DATAA entry;
    HANDLE search = ::FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool found = false;
    do {
      found = name == entry.cFileName && (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    } while (!found && ::FindNextFileA(search, &entry));
    ::FindClose(search);
    return found;
#else
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return false;
    bool found = false;
    while (!found) {
      dirent* entry = ::readdir(listing);
      if (entry == nullptr) break;
      found = name == entry->d_name;
    }
    ::closedir(listing);
    return found && isFolder(folder + "/" + std::string(name));
#endif
  }

  FolderMade makeFolder(const std::string& path) override {
#if defined(_WIN32)
    int made = ::_mkdir(path.c_str());
#else
    int made = ::mkdir(path.c_str(), 0777);
#endif
    if (made == 0) return FolderMade::created;
    if (errno == EEXIST && isFolder(path)) return FolderMade::alreadyThere;
    return FolderMade::failed;
  }
};

}  // namespace

FileSystem& platformFileSystem() {
  static PlatformFileSystem files;
  return files;
}

}  // namespace stencil
