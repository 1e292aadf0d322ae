// stencil_store.h: the template store, a folder of one file per template plus a list file.
//
// Files live in <host directory>/plugins/TEMPLATES: each template's file is named exactly as the
// template, holds its code bytes and nothing else; "options_template.ini" holds the names in list
// order, each followed by one LF. Every path passes the host's path conversion before a
// file-system call; an empty conversion means the path cannot be used. The store keeps no state
// and no open file between operations; the list itself lives in the manager's list control, so
// the operations here take and give plain vectors of names.
#ifndef STENCIL_STENCIL_STORE_H
#define STENCIL_STENCIL_STORE_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "file_system.h"
#include "stencil_names.h"

namespace stencil {

// Where the store works and with what. All members must be set.
struct TemplateStore {
  std::string hostDirectory;  // the running program's folder, no trailing separator
  std::string separator;      // joins every path: "\\" on Windows, "/" elsewhere
  TextMap convertPath;        // the host's path conversion; "" = unusable path
  TextMap foldCase;           // the host's lower-case fold
  files::FileSystem* files;   // the file system (files::platformFileSystem() outside tests)
};

enum class WriteResult {
  written,
  skipped,       // the template path converted to "" (or is no plain file name): nothing written
  folderFailed,  // the template folder is missing and could not be made (line printed)
  createFailed,  // the file could not be written (line printed); an old file is kept
};

// The console lines, each printed with CR LF on standard output.
inline constexpr const char* kCreateFailedLine = "Error creating the file!!!";
inline constexpr const char* kReadFailedLine = "Error reading the file!!!";
inline constexpr const char* kFolderFailedLine = "Folder \"TEMPLATES\" not created!!!";

// The unconverted paths.
std::string templateFolderPath(const TemplateStore& store);
std::string templatePath(const TemplateStore& store, std::string_view name);

// The whole text of the named template's file, or "" when the name is empty or no plain file
// name, the path does not convert, the file is missing, or it cannot be read (line printed).
std::string readTemplate(const TemplateStore& store, const std::string& name);

// Makes sure the template folder exists, creating its last level when needed. The working
// directory is the plugins folder while the folder is looked for, and the previous one again
// when this returns.
bool ensureTemplateFolder(const TemplateStore& store);

// Writes code as the named template's whole file (creating the folder first).
WriteResult writeTemplate(const TemplateStore& store, const std::string& name,
                          std::string_view code);

// Removes the named template's file if anything stands under its name. False when it stays
// behind (a read-only store, a folder of that name): the template is still there.
bool deleteTemplateFile(const TemplateStore& store, const std::string& name);

// The list file's bytes for these names: each name followed by one LF.
std::string listFileText(const std::vector<std::string>& names);

// The names of a list file's bytes that count: text before each LF, empty lines skipped. A CR
// right before the LF belongs to the line end (a list saved by a Windows editor). Bytes after
// the last LF are no line.
std::vector<std::string> listFileLines(std::string_view content);

// Writes the list file from names. An empty list leaves the list file exactly as it was.
void saveTemplateList(const TemplateStore& store, const std::vector<std::string>& names);

// The lock file that guards the list file. No typed template name can take it ('#' is one of
// the forbidden characters).
inline constexpr std::string_view kListLockName = "#options_template.lock";

// One change to the list: it gets the names as listed now and changes them.
using ListChange = std::function<void(std::vector<std::string>& names)>;

// Changes the list file by one step, under the store's lock, so that hosts sharing the store
// never write back a list that another has changed since they read it: reads the list on disk
// (its names whose template files exist; `shown` when the list file is missing or empty),
// applies change, and writes the result as saveTemplateList does. Gives the names now listed.
// Without the lock (a store folder that takes no new file) the step runs all the same.
std::vector<std::string> changeTemplateList(const TemplateStore& store,
                                            const std::vector<std::string>& shown,
                                            const ListChange& change);

// The list as the list file gives it: the names whose files exist, in order, and the first
// template's text.
struct LoadedList {
  std::vector<std::string> names;
  std::string firstText;
};

// Reads the list file. False when it is missing or empty: the list control keeps what it holds.
bool loadTemplateList(const TemplateStore& store, LoadedList& loaded);

}  // namespace stencil

#endif  // STENCIL_STENCIL_STORE_H
