// file_replace.cpp: the one file replacement, as a status carried through its steps over the
// seam (see file_replace.h).
#include "file_replace.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace files {
namespace {

// Tries of fresh names before giving up; each taken name is skipped, never reused.
constexpr int kNameAttempts = 64;

// A short name that no other writer is likely to pick at the same moment: a dot, "mp" and eight
// letters from a mix of time, a counter and the address of a local (so two processes differ).
// It stays far below every file-name limit, however long the target's own name is.
std::string freshName(unsigned attempt) {
  static std::uint64_t counter = 0;
  int local = 0;
  std::uint64_t mix =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (reinterpret_cast<std::uintptr_t>(&local) << 16) ^ (++counter * 0x9E3779B97F4A7C15ull) ^
      attempt;
  mix ^= mix >> 29;
  mix *= 0xBF58476D1CE4E5B9ull;
  mix ^= mix >> 32;
  std::string name = ".mp";
  for (int i = 0; i < 8; ++i) {
    name += "abcdefghijklmnopqrstuvwxyz012345"[mix & 31];
    mix >>= 5;
  }
  return name + ".tmp";
}

// Where the path's last separator stands ('/'; '\\' too on Windows), or npos.
std::size_t lastSeparator(const std::string& path) {
#if defined(_WIN32)
  return path.find_last_of("/\\");
#else
  return path.rfind('/');
#endif
}

ReplaceOutcome failure(ReplaceStep step, int error) {
  ReplaceOutcome outcome;
  outcome.failedStep = step;
  outcome.error = error;
  return outcome;
}

// Runs the producer with a writer into fd; errno is cleared first, so that a producer that
// stops without a failed write is reported as an input/output error, not a stale errno.
bool writeThrough(FileSystem& files, int fd,
                  const std::function<bool(const WriteBytes&)>& produce) {
  errno = 0;
  return produce([&](std::string_view part) { return files.writeAll(fd, part); });
}

}  // namespace

std::string ReplaceOutcome::reason() const {
  switch (failedStep) {
    case ReplaceStep::none:
      return {};
    case ReplaceStep::notRegular:
      return error == EISDIR ? "it is a folder" : "it is not a regular file";
    case ReplaceStep::owner:
      return "it belongs to another user, and a saved copy would be this user's: the owner could "
             "no longer write it";
    case ReplaceStep::create:
      if (error == EACCES || error == EPERM || error == EROFS) {
        return "the folder " + folder +
               " takes no new file, and a safe save writes the new text to a new file there "
               "first (" +
               std::strerror(error) + ")";
      }
      break;
    default:
      break;
  }
  return std::strerror(error != 0 ? error : EIO);
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = lastSeparator(path);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

ReplaceOutcome replaceFile(FileSystem& files, const std::string& path, std::string_view bytes) {
  return replaceFileWith(files, path, [&](const WriteBytes& write) { return write(bytes); });
}

ReplaceOutcome replaceFileWith(FileSystem& files, const std::string& path,
                               const std::function<bool(const WriteBytes&)>& produce) {
  const std::string target = files.finalTarget(path);
  const EntryFacts facts = files.inspect(target);
  if (facts.kind == EntryKind::folder) return failure(ReplaceStep::notRegular, EISDIR);
  if (facts.kind == EntryKind::other) return failure(ReplaceStep::notRegular, EINVAL);
  if (facts.kind == EntryKind::regular && !facts.writable) {
    return failure(ReplaceStep::readOnly, EACCES);
  }

  const std::string folder = folderOf(target);
  // The new file's path: the target's own up to its last separator, then the fresh name.
  const std::size_t slash = lastSeparator(target);
  const std::string prefix =
      slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string fresh;
  OpenFile file;
  for (int attempt = 0; attempt < kNameAttempts && !file.isOpen(); ++attempt) {
    fresh = prefix + freshName(static_cast<unsigned>(attempt));
    file = OpenFile(
        files, files.createExclusive(fresh, facts.kind == EntryKind::regular ? facts.mode : 0));
    if (!file.isOpen() && errno != EEXIST) {
      ReplaceOutcome outcome = failure(ReplaceStep::create, errno);
      outcome.folder = folder;
      return outcome;
    }
  }
  if (!file.isOpen()) return failure(ReplaceStep::create, EEXIST);

  ReplaceOutcome outcome;
  if (facts.kind == EntryKind::regular && !files.keepOwner(file.fd(), facts)) {
    outcome = failure(ReplaceStep::owner, errno);
  } else if (!writeThrough(files, file.fd(), produce)) {
    outcome = failure(ReplaceStep::write, errno != 0 ? errno : EIO);
  } else if (!files.syncFile(file.fd())) {
    outcome = failure(ReplaceStep::sync, errno);
  }
  if (!file.close() && outcome.ok()) outcome = failure(ReplaceStep::sync, errno);
  if (outcome.ok() && !files.renameOver(fresh, target)) {
    outcome = failure(ReplaceStep::rename, errno);
  }
  if (!outcome.ok()) {
    const int error = outcome.error;
    files.removeFile(fresh);
    outcome.error = error;
    return outcome;
  }
  files.syncFolder(folder);
  return outcome;
}

}  // namespace files
