// The configuration file format, as pure functions: "[group]" headers and "key=value" lines.
// Reading keeps spaces, takes the key up to the first '=', skips empty lines and '#' comments in
// column 1, and ends a line at LF, CR LF or a lone CR; writing sorts by name in byte order and
// puts a blank line before each group header.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One variable read from a file: name is "group.key", or just "key" before any header.
struct iConfigEntry {
  std::string name;
  std::string value;
};

std::vector<iConfigEntry> iConfigParse(std::string_view data);

// The file text for variables named "group.key" (the first '.' splits them), in any order.
std::string iConfigFormat(std::vector<std::pair<std::string, std::string>> vars,
                          std::string_view eol);
