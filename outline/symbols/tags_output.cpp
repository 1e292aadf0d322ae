#include "tags_output.h"

#include <cerrno>
#include <cstring>

namespace {

// How much of an existing file is read to find its first line: a tag line longer than this is
// taken as far as it goes.
constexpr size_t kHeadBytes = 64 * 1024;

// The first bytes of the file at path, up to its first line feed or kHeadBytes; false with
// `error` set when it cannot be read.
bool readHead(files::FileSystem& files, const std::string& path, std::string& head, int& error) {
  const int fd = files.openForReading(path);
  if (fd < 0) {
    error = errno;
    return false;
  }
  char chunk[4096];
  bool ok = true;
  while (head.size() < kHeadBytes && head.find('\n') == std::string::npos) {
    const long got = files.readSome(fd, chunk, sizeof chunk);
    if (got < 0) {
      error = errno;
      ok = false;
      break;
    }
    if (got == 0) break;
    head.append(chunk, static_cast<size_t>(got));
  }
  files.closeFile(fd);
  return ok;
}

std::string notATagsFile(std::string_view what) {
  return std::string(what) +
         " does not look like a tags file (its first line is neither a !_TAG_ line nor a tag "
         "line), so it is not overwritten";
}

}  // namespace

bool looksLikeTagsFile(std::string_view head) {
  if (head.empty() || head.starts_with("!_TAG_")) return true;
  if (head.starts_with("\f\n") || head.starts_with("\f\r\n")) return true;
  std::string_view line = head.substr(0, head.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t nameEnd = line.find('\t');
  if (nameEnd == std::string_view::npos || nameEnd == 0) return false;
  const size_t fileEnd = line.find('\t', nameEnd + 1);
  if (fileEnd == std::string_view::npos || fileEnd == nameEnd + 1) return false;
  return fileEnd + 1 < line.size();
}

std::string tagsOutputProblem(files::FileSystem& files, const std::string& path) {
  const std::string target = files.finalTarget(path);
  const bool link = target != path;
  const files::EntryFacts facts = files.inspect(target);
  const std::string what = link ? "it is a link to " + target + ", which" : "it";
  if (facts.kind == files::EntryKind::missing) {
    if (!link) return {};
    return what + " does not exist, and no file is made through a link";
  }
  if (facts.kind != files::EntryKind::regular) return {};
  std::string head;
  int error = 0;
  if (!readHead(files, target, head, error)) {
    return what + " cannot be read to see whether it is a tags file (" + std::strerror(error) + ")";
  }
  return looksLikeTagsFile(head) ? std::string() : notATagsFile(what);
}
