// Which files a command line names: each file argument as it stands, and the FreeBASIC sources
// (.bas and .bi, in any case) of each folder argument — the folder's own with recursive off,
// every one below it with it on, hidden folders left out. A folder's files come in sorted order.
#pragma once

#include <string>
#include <vector>

struct SourceList {
  std::vector<std::string> files;   // in argument order; a folder's in sorted order
  std::vector<std::string> errors;  // "PATH: reason" for a folder that could not be read
};

SourceList collectSources(const std::vector<std::string>& paths, bool recursive);

// Whether a file name ends in .bas or .bi, in any case.
bool isFreeBasicSource(const std::string& fileName);
