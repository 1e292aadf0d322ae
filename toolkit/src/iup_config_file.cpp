// Reading and writing the configuration file format (see iup_config_file.h).
#include "iup_config_file.h"

#include <algorithm>

std::vector<iConfigEntry> iConfigParse(std::string_view data) {
  std::vector<iConfigEntry> out;
  std::string group;
  bool haveGroup = false;
  size_t pos = 0;
  while (pos < data.size()) {
    // A line ends at LF, CR LF or a lone CR (a file saved with old Macintosh line ends).
    size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = data.size();
    std::string line(data.substr(pos, end - pos));
    pos = end + (data.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {  // up to ']', or the rest of the line without one
      size_t close = line.find(']');
      group = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      haveGroup = true;
      continue;
    }
    size_t eq = line.find('=');
    std::string key = eq == std::string::npos ? line : line.substr(0, eq);
    std::string value = eq == std::string::npos ? line : line.substr(eq + 1);
    out.push_back({haveGroup ? group + "." + key : key, value});
  }
  return out;
}

std::string iConfigFormat(std::vector<std::pair<std::string, std::string>> vars,
                          std::string_view eol) {
  std::sort(vars.begin(), vars.end());  // byte order, as strcmp
  std::string out, group;
  bool first = true;
  for (auto& [name, value] : vars) {
    size_t dot = name.find('.');
    std::string g = name.substr(0, dot);
    if (first || g != group) {
      out += eol;
      out += "[" + g + "]";
      out += eol;
      group = g;
      first = false;
    }
    out += name.substr(dot + 1) + "=" + value;
    out += eol;
  }
  return out;
}
