// private_process.h: runs a piece of a test in a forked child that is set apart from the test:
// as the unprivileged user "nobody" (so that file rights hold even when the tests run as root),
// or with a small tmpfs of its own mounted over a folder (a disk that fills up), in a private
// mount namespace that nobody else sees and that ends with the child.
//
//   const int status = runUnprivileged([&] { return replaceFile(...).ok() ? 1 : 0; });
//   if (status == kCannotIsolate) GTEST_SKIP() << "...";
//
// The child shares nothing with the parent after the fork: it reports by its exit status
// (0..kCannotIsolate - 1) and the parent checks what it left on disk.
#ifndef TESTS_SUPPORT_PRIVATE_PROCESS_H
#define TESTS_SUPPORT_PRIVATE_PROCESS_H

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

// The child's status when it could not be set apart (no rights for it on this machine).
inline constexpr int kCannotIsolate = 77;

// The user and group "nobody" of Debian.
inline constexpr uid_t kNobody = 65534;

// Runs body in a child; its result (0..76) is the child's exit status. A child that dies by a
// signal gives 128 + the signal.
inline int runInChild(const std::function<int()>& setUp, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return kCannotIsolate;
  if (pid == 0) {
    if (setUp() != 0) _exit(kCannotIsolate);
    const int result = body();
    std::fflush(nullptr);
    _exit(result);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return kCannotIsolate;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs body as "nobody" when the test runs as root; as the present user otherwise (who is bound
// by file rights already).
inline int runUnprivileged(const std::function<int()>& body) {
  return runInChild(
      [] {
        if (geteuid() != 0) return 0;
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) return 1;
        return 0;
      },
      body);
}

// Runs body with a tmpfs of `kilobytes` mounted over folder, which must exist.
inline int runOnSmallDisk(const std::string& folder, int kilobytes,
                          const std::function<int()>& body) {
  return runInChild(
      [&] {
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (uid == 0) {
          if (unshare(CLONE_NEWNS) != 0) return 1;
        } else {
          // An unprivileged user may mount in a namespace of its own, as root of that namespace.
          if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return 1;
          std::ofstream("/proc/self/setgroups") << "deny";
          std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
          std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 1;
        const std::string size = "size=" + std::to_string(kilobytes) + "k";
        return mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0 ? 0 : 1;
      },
      body);
}

// Fills the file system of folder: writes a filler file there until the disk refuses more.
inline void fillDisk(const std::string& folder) {
  std::FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
  if (filler == nullptr) return;
  std::setvbuf(filler, nullptr, _IONBF, 0);
  const std::string block(4096, 'f');
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
  }
  for (int i = 0; i < 4096 && std::fputc('f', filler) != EOF; ++i) {
  }
  std::fclose(filler);
}

#endif  // TESTS_SUPPORT_PRIVATE_PROCESS_H
