// stencil_store.cpp: reading and writing template files and the list file.
//
// Each operation builds its path, converts it, and asks the file system; the status of a write
// travels back as a WriteResult, and the three console lines are printed where they occur.
#include "stencil_store.h"

#include <cstdio>

#include "file_lock.h"
#include "file_read.h"
#include "file_replace.h"
#include "folder_walk.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace stencil {
namespace {

// One console line, ended by CR LF whatever the stream's own line-end translation.
void printStoreLine(const char* text) {
  std::fflush(stdout);
#if defined(_WIN32)
  int previous = ::_setmode(::_fileno(stdout), _O_BINARY);
#endif
  std::fputs(text, stdout);
  std::fputs("\r\n", stdout);
  std::fflush(stdout);
#if defined(_WIN32)
  if (previous != -1) ::_setmode(::_fileno(stdout), previous);
#endif
}

// The converted path of a template's file, or "" when the name cannot name one.
std::string templateFileFor(const TemplateStore& store, const std::string& name) {
  if (!isPlainFileName(name)) return {};
  return store.convertPath(templatePath(store, name));
}

// Puts the working directory back when the folder step ends, whatever its result.
class WorkingDirectoryGuard {
 public:
  explicit WorkingDirectoryGuard(files::FileSystem& files) : files_(files) {}
  WorkingDirectoryGuard(const WorkingDirectoryGuard&) = delete;
  WorkingDirectoryGuard& operator=(const WorkingDirectoryGuard&) = delete;
  ~WorkingDirectoryGuard() {
    if (moved_) files_.changeDirectory(previous_);
  }

  // Moves to folder; false (and no move) when the current directory cannot be recorded.
  bool moveTo(const std::string& folder) {
    if (!files_.currentDirectory(previous_)) return false;
    moved_ = files_.changeDirectory(folder);
    return moved_;
  }

 private:
  files::FileSystem& files_;
  std::string previous_;
  bool moved_ = false;
};

}  // namespace

std::string templateFolderPath(const TemplateStore& store) {
  return store.hostDirectory + store.separator + "plugins" + store.separator + "TEMPLATES";
}

std::string templatePath(const TemplateStore& store, std::string_view name) {
  return templateFolderPath(store) + store.separator + std::string(name);
}

std::string readTemplate(const TemplateStore& store, const std::string& name) {
  if (name.empty()) return {};
  std::string path = templateFileFor(store, name);
  if (path.empty()) return {};
  std::string bytes;
  const files::ReadOutcome read = files::readWholeFile(*store.files, path, bytes);
  // Anything but a plain file (a folder, a FIFO) is there but cannot be read as a template.
  if (!read.ok() && read.result != files::ReadResult::missing) printStoreLine(kReadFailedLine);
  return bytes;
}

bool ensureTemplateFolder(const TemplateStore& store) {
  std::string plugins = store.convertPath(store.hostDirectory + store.separator + "plugins");
  WorkingDirectoryGuard guard(*store.files);
  // Looked for in the plugins folder: by "." once it is the working directory, by its path when
  // the move was not possible (so a "TEMPLATES" elsewhere is never taken for it).
  std::string where = ".";
  if (!plugins.empty() && !guard.moveTo(plugins)) where = plugins;
  if (files::hasFolder(*store.files, where, "TEMPLATES")) return true;
  std::string folder = store.convertPath(templateFolderPath(store));
  if (folder.empty() || store.files->makeFolder(folder) == files::FolderMade::failed) {
    printStoreLine(kFolderFailedLine);
    return false;
  }
  return true;
}

WriteResult writeTemplate(const TemplateStore& store, const std::string& name,
                          std::string_view code) {
  if (!ensureTemplateFolder(store)) return WriteResult::folderFailed;
  std::string path = templateFileFor(store, name);
  if (path.empty()) return WriteResult::skipped;
  if (!files::replaceFile(*store.files, path, code).ok()) {
    printStoreLine(kCreateFailedLine);
    return WriteResult::createFailed;
  }
  return WriteResult::written;
}

bool deleteTemplateFile(const TemplateStore& store, const std::string& name) {
  std::string path = templateFileFor(store, name);
  if (path.empty()) return true;
  if (store.files->inspect(path).kind == files::EntryKind::missing) return true;
  return store.files->removeFile(path);
}

std::string listFileText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += name;
    text += '\n';
  }
  return text;
}

std::vector<std::string> listFileLines(std::string_view content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = content.find('\n'); end != std::string_view::npos;
       end = content.find('\n', start)) {
    const std::size_t stop = end > start && content[end - 1] == '\r' ? end - 1 : end;
    if (stop > start) lines.emplace_back(content.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

void saveTemplateList(const TemplateStore& store, const std::vector<std::string>& names) {
  std::string text = listFileText(names);
  if (text.empty()) return;
  std::string path = store.convertPath(templatePath(store, kListFileName));
  if (path.empty()) return;
  if (!files::replaceFile(*store.files, path, text).ok()) printStoreLine(kCreateFailedLine);
}

bool loadTemplateList(const TemplateStore& store, LoadedList& loaded) {
  std::string content = readTemplate(store, std::string(kListFileName));
  if (content.empty()) return false;
  loaded = LoadedList{};
  for (std::string& name : listFileLines(content)) {
    std::string path = templateFileFor(store, name);
    if (path.empty() || !files::isReadableFile(*store.files, path)) continue;
    if (loaded.names.empty()) loaded.firstText = readTemplate(store, name);
    loaded.names.push_back(std::move(name));
  }
  return true;
}

std::vector<std::string> changeTemplateList(const TemplateStore& store,
                                            const std::vector<std::string>& shown,
                                            const ListChange& change) {
  const files::FileLock lock(store.convertPath(templatePath(store, kListLockName)));
  LoadedList onDisk;
  std::vector<std::string> names = loadTemplateList(store, onDisk) ? onDisk.names : shown;
  change(names);
  saveTemplateList(store, names);
  return names;
}

}  // namespace stencil
