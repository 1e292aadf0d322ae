// marlpad_run.h: runs the built marlpad executable (or any program) from a test, as a user's
// shell would after quoting every word: each argument reaches the program as one word, whatever
// quotes, blanks or line breaks it holds, because no shell reads them (posix_spawn starts it).
// shellQuoted is for the few tests that must hand a whole command line to a shell.
#ifndef TESTS_SUPPORT_MARLPAD_RUN_H
#define TESTS_SUPPORT_MARLPAD_RUN_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "file_bytes.h"

extern char** environ;

namespace marlpad::testing {

struct MarlpadRun {
  int status = -1;  // the exit status; -1 when the program could not start or did not exit
  std::string out;  // what it wrote to standard output
  std::string err;  // ... and to standard error
};

// Runs `words` (words[0] is a path, or a name looked up in PATH) in `workingDir` (empty: this
// process's) and waits for it. Its output goes through the files stdout.txt and stderr.txt in
// captureDir, which are overwritten. REQUIRES: words is not empty.
inline MarlpadRun runProgram(std::vector<std::string> words, const std::string& captureDir,
                             const std::string& workingDir = "") {
  const std::string outPath = captureDir + "/stdout.txt";
  const std::string errPath = captureDir + "/stderr.txt";
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
  pid_t child = 0;
  const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  MarlpadRun run;
  if (started != 0) return run;
  int raw = 0;
  if (waitpid(child, &raw, 0) == child && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  run.out = fileBytes(outPath);
  run.err = fileBytes(errPath);
  return run;
}

// Runs `launcher... executable --host-dir hostDir arguments...` (a launcher such as setpriv
// may come first), its output captured in captureDir as runProgram does.
inline MarlpadRun runMarlpad(const std::string& executable, const std::string& hostDir,
                             const std::vector<std::string>& arguments,
                             const std::string& captureDir,
                             const std::vector<std::string>& launcher = {}) {
  std::vector<std::string> words = launcher;
  words.insert(words.end(), {executable, "--host-dir", hostDir});
  words.insert(words.end(), arguments.begin(), arguments.end());
  return runProgram(std::move(words), captureDir);
}

// `text` as one word for a POSIX shell: in single quotes, each ' written as '\''.
inline std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace marlpad::testing

#endif  // TESTS_SUPPORT_MARLPAD_RUN_H
