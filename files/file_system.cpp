// file_system.cpp: the platform file systems behind the seam (see file_system.h).
//
// POSIX calls, and the Windows ones where they differ: there the C runtime's descriptors are
// opened through the wide calls, the read-only flag stands for the rights, and a rename over an
// existing file goes through ReplaceFileW, which keeps the old file's attributes and security.
#include "file_system.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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
// Carries out the FileSystem calls with the operating system's own, through one of two classes
// picked when the program is compiled. Callers get a shared object from platformFileSystem or
// utf8FileSystem and hand it paths, or descriptors it opened earlier. The Windows class converts
// paths to wide text first and takes an empty result as failure, and it turns Win32 error codes
// into errno through errnoOf; the POSIX class passes paths on as they are. Replacing a file ties
// several calls together: keepOwner works from the facts that inspect took of the old file, so
// inspect has to run before renameOver puts the new file in its place.
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
// Zero adds nothing to a combination of flags, so the open calls below can name the flag on a
// system that lacks it.
#define O_CLOEXEC 0
#endif

namespace files {
namespace {

#if defined(_WIN32)

// The Windows error of the last call as the errno the seam reports.
int errnoOf(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    // A file that another process holds open or locked gives the same errno as missing rights;
    // callers cannot tell the two apart.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    // Codes without a case of their own still give a nonzero errno, so a failure is not mistaken
    // for success.
    default:
      return EIO;
  }
}

class WindowsFileSystem final : public FileSystem {
 public:
  explicit WindowsFileSystem(UINT codePage) : codePage_(codePage) {}

  int openForReading(const std::string& path) override {
    const std::wstring wide = widen(path);
    // widen gives empty text for a path it cannot convert; stopping here keeps that empty name
    // from reaching the system, and fail supplies both the errno and the -1.
    if (wide.empty()) return fail(ENOENT);
    // Binary mode stops the C runtime from turning CR LF into LF and from taking Ctrl-Z as the
    // end, so the bytes read match the size that factsOf reports.
    return ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
  }
  OpenFacts factsOf(int fd) override {
    struct _stat64 info {};
    if (::_fstat64(fd, &info) != 0) return {};
    return {kindOfMode(info.st_mode), static_cast<std::uint64_t>(info.st_size)};
  }
  long readSome(int fd, char* buffer, std::size_t size) override {
    // _read takes an unsigned count but returns an int, so one call is held to 1 GiB, which fits
    // both. A request for 3 GiB gives at most 1 GiB, and the caller has to ask again for the rest.
    const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
    return ::_read(fd, buffer, chunk);
  }
  bool closeFile(int fd) override { return ::_close(fd) == 0; }

  // Links on Windows need rights that a user rarely has; the path is taken as it is.
  std::string finalTarget(const std::string& path) override { return path; }
  EntryFacts inspect(const std::string& path) override {
    EntryFacts facts;
    const std::wstring wide = widen(path);
    const DWORD attributes =
        wide.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesW(wide.c_str());
    // INVALID_FILE_ATTRIBUTES has all its bits set, so it must be ruled out before the bit tests
    // below; otherwise a missing path would pass for a folder.
    if (attributes == INVALID_FILE_ATTRIBUTES) return facts;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      facts.kind = EntryKind::folder;
    } else if (attributes & FILE_ATTRIBUTE_DEVICE) {
      facts.kind = EntryKind::other;
    } else {
      facts.kind = EntryKind::regular;
    }
    facts.writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    return facts;
  }
  int createExclusive(const std::string& path, unsigned /*mode*/) override {
    const std::wstring wide = widen(path);
    if (wide.empty()) return fail(ENOENT);
    // _O_EXCL together with _O_CREAT makes the check and the creation one step, so a file made by
    // another process in between is not overwritten. Without _S_IWRITE the new file would be
    // marked read-only.
    return ::_wopen(wide.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  }
  bool keepOwner(int /*fd*/, const EntryFacts& /*like*/) override { return true; }
  bool writeAll(int fd, std::string_view bytes) override {
    std::size_t done = 0;
    // One _write may take less than it was given, so the loop goes on from done until nothing is
    // left. For 2.5 GiB that is at least three calls: 1 GiB, 1 GiB and 0.5 GiB. Empty input
    // returns true without a call.
    while (done < bytes.size()) {
      const std::size_t left = bytes.size() - done;
      const unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
      const int n = ::_write(fd, bytes.data() + done, chunk);
      if (n <= 0) {
        // A return of 0 is not reported as an error and leaves errno alone, so it is set here;
        // going round again could loop for ever.
        if (n == 0) errno = ENOSPC;
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  bool syncFile(int fd) override { return ::_commit(fd) == 0; }
  bool renameOver(const std::string& from, const std::string& to) override {
    const std::wstring source = widen(from);
    const std::wstring target = widen(to);
    // fail returns -1, so the comparison is false: this sets errno and returns false in one
    // statement.
    if (source.empty() || target.empty()) return fail(ENOENT) == 0;
    // ReplaceFileW needs an existing target, so what stands there now decides which call does the
    // move.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    bool moved;
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      moved = ::ReplaceFileW(target.c_str(), source.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    } else {
      // MOVEFILE_REPLACE_EXISTING is left out, so if a target appears after the check above, the
      // move fails and that file stays.
      moved = ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    }
    // GetLastError has to be read before another system call can change it.
    if (!moved) errno = errnoOf(::GetLastError());
    return moved;
  }
  void syncFolder(const std::string& /*folder*/) override {}  // MOVEFILE_WRITE_THROUGH did it

  bool stampOf(const std::string& path, FileStamp& stamp) override {
    const std::wstring wide = widen(path);
    struct _stat64 info {};
    if (wide.empty() || ::_wstat64(wide.c_str(), &info) != 0) return false;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    // st_mtime counts whole seconds, so two changes within one second give the same stamp here.
    // The cast comes before the multiplication to keep the product in 64 bits.
    stamp.modified = static_cast<std::int64_t>(info.st_mtime) * 1000000000;
    return true;
  }
  bool executablePath(std::string& path) override {
    std::wstring wide(MAX_PATH, L'\0');
    // GetModuleFileNameW cuts a long path to fit and then returns the full buffer size, so only a
    // smaller length proves the path whole. The buffer doubles from 260 to 520 and so on up to
    // 33280, and the loop gives up if even that is filled.
    for (;;) {
      const DWORD length =
          ::GetModuleFileNameW(nullptr, wide.data(), static_cast<DWORD>(wide.size()));
      if (length == 0) return false;
      if (length < wide.size()) {
        wide.resize(length);
        break;
      }
      if (wide.size() >= 32768) return false;
      wide.resize(wide.size() * 2);
    }
    path = narrow(wide);
    return !path.empty();
  }
  bool resolveFolder(const std::string& path, std::string& resolved) override {
    const std::wstring wide = widen(path);
    if (wide.empty()) return false;
    // Without a buffer the call returns the room needed with the closing zero; with one it returns
    // the length without it. For "C:\dir" that is 7, then 6.
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0) return false;
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    // The working folder can change between the two calls and make the path longer; the result
    // then does not fit and is refused.
    if (written == 0 || written >= length) return false;
    full.resize(written);
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return false;
    }
    // "C:\\dir\\" and "C:\\dir" name the same folder; keep the root's own backslash.
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
      full.pop_back();
    resolved = narrow(full);
    return !resolved.empty();
  }

  bool removeFile(const std::string& path) override {
    const std::wstring wide = widen(path);
    if (wide.empty() || !::DeleteFileW(wide.c_str())) {
      // An empty wide means that DeleteFileW was not called, so GetLastError would give the code
      // of some earlier call.
      errno = wide.empty() ? ENOENT : errnoOf(::GetLastError());
      return false;
    }
    return true;
  }
  bool currentDirectory(std::string& path) override {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = ::GetCurrentDirectoryW(sizeof buffer / sizeof buffer[0], buffer);
    // When the buffer is too small the call returns the room it needs, not a length written, so a
    // value of 1040 or more must not be used as one.
    if (length == 0 || length >= sizeof buffer / sizeof buffer[0]) return false;
    path = narrow(std::wstring_view(buffer, length));
    return !path.empty();
  }
  bool changeDirectory(const std::string& path) override {
    const std::wstring wide = widen(path);
    if (wide.empty()) return fail(ENOENT) == 0;
    if (::SetCurrentDirectoryW(wide.c_str()) != 0) return true;
    errno = errnoOf(::GetLastError());
    return false;
  }
  FolderMade makeFolder(const std::string& path) override {
    const std::wstring wide = widen(path);
    if (wide.empty()) return FolderMade::failed;
    if (::CreateDirectoryW(wide.c_str(), nullptr)) return FolderMade::created;
    // CreateDirectoryW also fails when a plain file has the name, so the attributes decide whether
    // the failure still leaves the caller with a folder.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    return folder ? FolderMade::alreadyThere : FolderMade::failed;
  }
  bool listFolder(const std::string& folder, std::vector<FolderEntry>& entries) override {
    const std::wstring pattern = widen(folder + "\\*");
    if (pattern.empty()) return fail(ENOENT) == 0;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
      errno = errnoOf(::GetLastError());
      return false;
    }
    do {
      const std::wstring_view name = found.cFileName;
      // In a do-while loop, continue jumps to the condition, so FindNextFileW still moves on to
      // the next entry.
      if (name == L"." || name == L"..") continue;
      FolderEntry entry;
      entry.name = narrow(name);
      entry.link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      DWORD attributes = found.dwFileAttributes;
      if (entry.link) attributes = ::GetFileAttributesW(widen(folder + "\\" + entry.name).c_str());
      if (attributes == INVALID_FILE_ATTRIBUTES) {
        entry.kind = EntryKind::missing;
      } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        entry.kind = EntryKind::folder;
      } else {
        entry.kind = (attributes & FILE_ATTRIBUTE_DEVICE) ? EntryKind::other : EntryKind::regular;
      }
      entries.push_back(std::move(entry));
    } while (::FindNextFileW(search, &found));
    // The loop ends both at the last entry and on an error; only this code tells them apart, and
    // it has to be saved before FindClose can change it.
    const DWORD stop = ::GetLastError();
    ::FindClose(search);
    if (stop != ERROR_NO_MORE_FILES) {
      errno = errnoOf(stop);
      return false;
    }
    return true;
  }

 private:
  static EntryKind kindOfMode(unsigned mode) {
    if ((mode & _S_IFMT) == _S_IFREG) return EntryKind::regular;
    if ((mode & _S_IFMT) == _S_IFDIR) return EntryKind::folder;
    return EntryKind::other;
  }
  static int fail(int error) {
    errno = error;
    return -1;
  }
  // Empty for a text that is not valid in the code page (or holds a zero byte).
  std::wstring widen(const std::string& text) const {
    // The wide calls stop at the first zero, so a path with one inside would name a different,
    // shorter path.
    if (text.empty() || text.find('\0') != std::string::npos) return {};
    // With this flag malformed UTF-8 fails the conversion instead of being replaced by substitute
    // characters, which would name another file.
    const DWORD flags = codePage_ == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    // The first call only measures and the second fills. The length is passed explicitly, so size
    // counts no closing zero and the string gets none as an extra character.
    const int size = ::MultiByteToWideChar(codePage_, flags, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(codePage_, flags, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
    return wide;
  }
  std::string narrow(std::wstring_view wide) const {
    if (wide.empty()) return {};
    const int size = ::WideCharToMultiByte(codePage_, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(codePage_, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                          size, nullptr, nullptr);
    return text;
  }

  // Fixed at construction and used in both directions, so paths handed back are in the same
  // encoding as those taken in.
  UINT codePage_;
};

#else

// A mode from lstat can be that of a link, which ends up as other; one from stat or fstat
// describes what the link leads to.
EntryKind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::regular;
  if (S_ISDIR(mode)) return EntryKind::folder;
  return EntryKind::other;
}

class PosixFileSystem final : public FileSystem {
 public:
  int openForReading(const std::string& path) override {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_BINARY);
  }
  OpenFacts factsOf(int fd) override {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return {};
    return {kindOfMode(info.st_mode), static_cast<std::uint64_t>(info.st_size)};
  }
  long readSome(int fd, char* buffer, std::size_t size) override {
    return static_cast<long>(::read(fd, buffer, size));
  }
  bool closeFile(int fd) override { return ::close(fd) == 0; }

  std::string finalTarget(const std::string& path) override {
    std::string at = path;
    // As many links as the system itself follows before it gives up (a loop stays a loop).
    for (int hop = 0; hop < 40; ++hop) {
      struct stat info {};
      // A path that cannot be asked is returned as it stands, which is how a link to a file not
      // yet created gives that file's path.
      if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
      // Some links, such as those under /proc, report size 0, so 255 stands in. The extra byte
      // makes a cut visible: readlink does not report one, but a completely filled buffer means
      // the text may go on.
      std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
      const ssize_t length = ::readlink(at.c_str(), link.data(), link.size());
      if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return at;
      link.resize(static_cast<std::size_t>(length));
      if (link[0] == '/') {
        at = link;
      } else {
        const std::size_t slash = at.rfind('/');
        // A relative link counts from the folder that holds it, not from the working folder:
        // "/etc/a" linking to "b" gives "/etc/b".
        at = slash == std::string::npos ? link : at.substr(0, slash + 1) + link;
      }
    }
    return at;
  }
  EntryFacts inspect(const std::string& path) override {
    EntryFacts facts;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return facts;
    facts.kind = kindOfMode(info.st_mode);
    // The mask drops the file type and keeps the permission, set-user, set-group and sticky bits,
    // the form that createExclusive and keepOwner hand to fchmod.
    facts.mode = static_cast<unsigned>(info.st_mode & 07777);
    facts.owner = static_cast<long>(info.st_uid);
    facts.group = static_cast<long>(info.st_gid);
    facts.writable = ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    return facts;
  }
  int createExclusive(const std::string& path, unsigned mode) override {
    // A file that is to get a certain mode starts as 0600, so others cannot open it before the
    // rights are final. The umask trims the mode given to open but not that of fchmod, so the
    // second step gives exactly what was asked.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          mode != 0 ? 0600 : 0666);
    if (fd >= 0 && mode != 0 && ::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
      // close and unlink can change errno, so the reason for the failure is kept across them; the
      // half-made file is removed so that a new attempt does not meet it.
      const int error = errno;
      ::close(fd);
      ::unlink(path.c_str());
      errno = error;
      return -1;
    }
    return fd;
  }
  bool keepOwner(int fd, const EntryFacts& like) override {
    // The fields stay at -1 when inspect found nothing, and fchown takes -1 as "leave unchanged";
    // there is no owner to keep then.
    if (like.owner < 0 || like.group < 0) return true;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    const uid_t owner = static_cast<uid_t>(like.owner);
    const gid_t group = static_cast<gid_t>(like.group);
    if (info.st_uid == owner && info.st_gid == group) return true;
    if (::fchown(fd, owner, group) != 0) {
      // The user's own file in a group the user is not in: the owner is kept all the same.
      if (info.st_uid == owner) return true;
      errno = EPERM;
      return false;
    }
    // A change of owner may clear the set-user and set-group bits: give the mode again.
    if ((like.mode & 06000) != 0) ::fchmod(fd, static_cast<mode_t>(like.mode));
    return true;
  }
  bool writeAll(int fd, std::string_view bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      // A signal that arrives before any byte is written fails the call with EINTR; nothing is
      // lost, so the same bytes are tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (n == 0) errno = ENOSPC;
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  bool syncFile(int fd) override {
    while (::fsync(fd) != 0) {
      if (errno != EINTR) return false;
    }
    return true;
  }
  bool renameOver(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  void syncFolder(const std::string& folder) override {
    // A rename changes the folder, not the file, so the folder itself has to be flushed for the
    // new name to survive a crash.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
  }

  bool stampOf(const std::string& path, FileStamp& stamp) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    // Seconds are widened to 64 bits before they are multiplied: 2 s and 5 ns become 2000000005.
    stamp.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return true;
  }
  bool executablePath(std::string& path) override {
    for (std::size_t room = 256; room <= (1u << 16); room *= 2) {
      std::string buffer(room, '\0');
      const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
      if (length <= 0) return false;
      // readlink neither ends the text with a zero nor reports a cut, so a full buffer counts as
      // too small and the next round doubles it, from 256 up to 65536 bytes.
      if (static_cast<std::size_t>(length) < buffer.size()) {
        buffer.resize(static_cast<std::size_t>(length));
        path = std::move(buffer);
        return true;
      }
    }
    return false;
  }
  bool resolveFolder(const std::string& path, std::string& resolved) override {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr || !isFolder(buffer)) return false;
    resolved = buffer;
    return true;
  }

  bool removeFile(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
  bool currentDirectory(std::string& path) override {
    std::string buffer(4096, '\0');
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return false;
    // getcwd ends the path with a zero, so find always meets one, and the unused rest of the
    // buffer is dropped.
    buffer.resize(buffer.find('\0'));
    path = buffer;
    return true;
  }
  bool changeDirectory(const std::string& path) override { return ::chdir(path.c_str()) == 0; }
  FolderMade makeFolder(const std::string& path) override {
    if (::mkdir(path.c_str(), 0777) == 0) return FolderMade::created;
    // EEXIST also comes for a plain file of that name, so isFolder has to confirm; it follows
    // links, so a link to a folder counts as already there.
    if (errno == EEXIST && isFolder(path)) return FolderMade::alreadyThere;
    return FolderMade::failed;
  }
  bool listFolder(const std::string& folder, std::vector<FolderEntry>& entries) override {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return false;
    bool complete = true;
    for (;;) {
      // readdir returns null both at the end and on failure, and only errno tells which. It is
      // cleared each time round because the calls made for the previous entry may have set it.
      errno = 0;
      const dirent* found = ::readdir(listing);
      if (found == nullptr) {
        complete = errno == 0;
        break;
      }
      const std::string_view name = found->d_name;
      if (name == "." || name == "..") continue;
      FolderEntry entry;
      entry.name = name;
      // The listing tells most kinds; a link, or a file system that does not say, costs a stat.
      switch (found->d_type) {
        case DT_REG:
          entry.kind = EntryKind::regular;
          break;
        case DT_DIR:
          entry.kind = EntryKind::folder;
          break;
        case DT_LNK:
        case DT_UNKNOWN: {
          const std::string path = folder + "/" + entry.name;
          struct stat info {};
          // break leaves only the switch, so the entry is still added, with its kind still
          // missing.
          if (::lstat(path.c_str(), &info) != 0) break;  // gone meanwhile: missing
          entry.link = S_ISLNK(info.st_mode);
          if (entry.link && ::stat(path.c_str(), &info) != 0) break;  // a dangling link
          entry.kind = kindOfMode(info.st_mode);
          break;
        }
        default:
          entry.kind = EntryKind::other;
      }
      entries.push_back(std::move(entry));
    }
    // closedir may change errno, and the caller needs the one that readdir left.
    const int error = errno;
    ::closedir(listing);
    errno = error;
    return complete;
  }

 private:
  static bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
};

#endif

}  // namespace

FileSystem& platformFileSystem() {
#if defined(_WIN32)
  static WindowsFileSystem files(CP_ACP);
#else
  // Built at the first call, and C++ makes that safe when several threads call at once. Callers
  // share the object and must not delete it.
  static PosixFileSystem files;
#endif
  return files;
}

FileSystem& utf8FileSystem() {
#if defined(_WIN32)
  static WindowsFileSystem files(CP_UTF8);
  return files;
#else
  // POSIX paths are passed on byte for byte, so one object serves both functions.
  return platformFileSystem();
#endif
}

}  // namespace files
