// file: URIs and paths, both ways, as the language server exchanges them with its clients.
#ifndef OUTLINE_SYMBOLS_FILE_URI_H
#define OUTLINE_SYMBOLS_FILE_URI_H

#include <optional>
#include <string>
#include <string_view>

namespace outline {

// The local path of a file: URI ("file:///home/a%20b/x.bas" gives "/home/a b/x.bas"; a
// Windows drive, "file:///c%3A/x.bas", gives "c:/x.bas" on Windows; a host other than
// localhost gives "//host/share/..."). Nothing for another scheme, a malformed escape or a
// zero byte (raw or as %00).
std::optional<std::string> pathFromUri(std::string_view uri);

// The file: URI of an absolute path; every byte but letters, digits, "-._~/" is escaped, and
// a drive letter's colon is kept.
std::string uriFromPath(std::string_view path);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_FILE_URI_H
