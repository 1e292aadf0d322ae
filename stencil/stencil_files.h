// stencil_files.h: the file-system calls of the template store, behind one seam.
//
// The store never calls the C library or the operating system itself; it asks a FileSystem.
// The platform one below is what the plug-in uses; tests hand the store one that fails on
// purpose, to show what a failed write, read or folder step leaves behind.
#ifndef STENCIL_STENCIL_FILES_H
#define STENCIL_STENCIL_FILES_H

#include <string>
#include <string_view>

namespace stencil {

// How creating a folder ended.
enum class FolderMade {
  created,       // the folder is new
  alreadyThere,  // creation failed because a folder of that name exists (a file system that
                 // ignores case finds "templates" when asked for "TEMPLATES")
  failed,        // anything else: missing parent, no rights, a file of that name
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True when path names a file (not a folder) that can be opened for reading.
  virtual bool canRead(const std::string& path) = 0;
  // Reads the whole file as bytes, without translation. False when it cannot be opened or read.
  virtual bool readAll(const std::string& path, std::string& bytes) = 0;
  // Makes path hold exactly bytes: writes a new file beside it, flushes it to the disk and
  // renames it over path. On any failure the new file is removed and path is left as it was.
  virtual bool replaceFile(const std::string& path, std::string_view bytes) = 0;
  // Removes the file; failures are not reported.
  virtual void removeFile(const std::string& path) = 0;
  // The process's working directory; false when it cannot be read.
  virtual bool currentDirectory(std::string& path) = 0;
  virtual bool changeDirectory(const std::string& path) = 0;
  // True when folder holds a folder whose name equals name byte for byte.
  virtual bool hasFolder(const std::string& folder, std::string_view name) = 0;
  // Creates the last level of path.
  virtual FolderMade makeFolder(const std::string& path) = 0;
};

// The real file system of this platform; lives as long as the process.
FileSystem& platformFileSystem();

}  // namespace stencil

#endif  // STENCIL_STENCIL_FILES_H
