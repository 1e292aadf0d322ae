// marlpad_run.h: runs the built marlpad executable from a test, as a user's shell would after
// quoting every word: each argument reaches the program as one word, whatever quotes, blanks or
// line breaks it holds, because no shell reads them (the program is started with posix_spawn).
#ifndef TESTS_SUPPORT_MARLPAD_RUN_H
#define TESTS_SUPPORT_MARLPAD_RUN_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace marlpad::testing {

struct MarlpadRun {
  int status = -1;  // the exit status; -1 when the program could not start or did not exit
  std::string out;  // what it wrote to standard output
  std::string err;  // ... and to standard error
};

// Runs `executable --host-dir hostDir arguments...` and waits for it. Its output goes through
// the files stdout.txt and stderr.txt in captureDir, which are overwritten.
inline MarlpadRun runMarlpad(const std::string& executable, const std::string& hostDir,
                             const std::vector<std::string>& arguments,
                             const std::string& captureDir) {
  const std::string outPath = captureDir + "/stdout.txt";
  const std::string errPath = captureDir + "/stderr.txt";
  std::vector<std::string> words = {executable, "--host-dir", hostDir};
  words.insert(words.end(), arguments.begin(), arguments.end());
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
  pid_t child = 0;
  const int started =
      posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  MarlpadRun run;
  if (started != 0) return run;
  int raw = 0;
  if (waitpid(child, &raw, 0) == child && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  run.out = read(outPath);
  run.err = read(errPath);
  return run;
}

}  // namespace marlpad::testing

#endif  // TESTS_SUPPORT_MARLPAD_RUN_H
