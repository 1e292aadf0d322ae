// outline_settings.cpp: parsing, formatting and replacing the outline's settings file.
//
// The file is outside input: any bytes must give a window that opens. Lines are growable strings,
// numbers are clamped, and only a sane size reaches "RASTERSIZE".
#include "outline_settings.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "file_read.h"
#include "file_replace.h"
#include "folder_walk.h"
#include "text_rules.h"

namespace outline {
namespace {

// Largest width or height taken from the file; anything bigger is junk, not a window.
constexpr long kMaxWindowExtent = 20000;

// Placement codes of IupShowXY (IUP_RIGHTPARENT .. IUP_CENTER): a stored coordinate with one of
// these values would be taken as "centre", "mouse position" and so on.
bool isPlacementCode(std::int32_t value) {
  return value >= 0xFFF8 && value <= 0xFFFF;
}

// Digits "x" digits, each between 1 and kMaxWindowExtent.
bool isSaneSize(std::string_view size) {
  const std::size_t x = size.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  const auto isExtent = [](std::string_view digits) {
    // wholeNumber takes a '-' as well: a negative extent is refused by the range anyway.
    return textrules::wholeNumber(digits, 1, kMaxWindowExtent).has_value();
  };
  return isExtent(size.substr(0, x)) && isExtent(size.substr(x + 1));
}

}  // namespace

std::int32_t parsePositionNumber(std::string_view text) {
  const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
  return static_cast<std::int32_t>(
      textrules::leadingInteger(text.substr(start), std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max())
          .value_or(0));
}

void splitSettingsLines(std::string_view bytes, std::string* lines, int count) {
  std::size_t at = 0;
  for (int n = 0; n < count; ++n) {
    lines[n].clear();
    if (at >= bytes.size()) continue;
    std::size_t end = bytes.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    lines[n].assign(bytes.substr(at, end - at));
    at = end;
    if (at < bytes.size()) {
      bool crlf = bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n';
      at += crlf ? 2 : 1;
    }
  }
}

OutlineSettings parseOutlineSettings(const std::string* file) {
  std::string lines[4] = {kDefaultPosition, kDefaultWindowSize, kDefaultForeground,
                          kDefaultBackground};
  OutlineSettings settings;
  settings.defaultPlace = file == nullptr || file->empty();
  if (!settings.defaultPlace) splitSettingsLines(*file, lines, 4);

  settings.windowSize = lines[1];
  settings.treeForeground = lines[2];
  settings.treeBackground = lines[3];
  if (!settings.windowSize.empty() && !isSaneSize(settings.windowSize)) {
    settings.windowSize = kDefaultWindowSize;
  }

  std::size_t comma = lines[0].find(',');
  if (comma != std::string::npos) {
    std::string_view position = lines[0];
    settings.windowX = parsePositionNumber(position.substr(0, comma));
    settings.windowY = parsePositionNumber(position.substr(comma + 1));
  }
  if (isPlacementCode(settings.windowX) || isPlacementCode(settings.windowY)) {
    settings.windowX = kDefaultWindowX;
    settings.windowY = kDefaultWindowY;
    settings.defaultPlace = true;
  }
  return settings;
}

void defaultWindowPlace(const MainWindowPlace& main, std::int32_t windowWidth, std::int32_t* x,
                        std::int32_t* y) {
  *x = kDefaultWindowX;
  *y = kDefaultWindowY;
  if (main.width <= 0 || main.height <= 0) return;
  const std::int64_t right = std::int64_t{main.x} + main.width;
  if (main.screenWidth > 0 && right + kWindowGap + windowWidth <= main.screenWidth) {
    *x = static_cast<std::int32_t>(right + kWindowGap);
    *y = main.y;
    return;
  }
  *x = static_cast<std::int32_t>(std::max<std::int64_t>(main.x, right - windowWidth));
  *y = std::max(main.y, main.toolbarBottom);
}

std::string formatOutlineSettings(std::string_view position, std::string_view size,
                                  std::string_view foreground, std::string_view background) {
  std::string bytes;
  bytes.reserve(position.size() + size.size() + foreground.size() + background.size() + 8);
  for (std::string_view line : {position, size, foreground, background}) {
    bytes.append(line);
    bytes.append("\r\n");
  }
  return bytes;
}

std::optional<std::string> readSettingsFile(const std::filesystem::path& path) {
  std::string bytes;
  if (!files::readWholeFile(files::platformFileSystem(), path.string(), bytes).ok()) {
    return std::nullopt;
  }
  return bytes;
}

bool replaceSettingsFile(const std::filesystem::path& path, std::string_view bytes) {
  return files::replaceFile(files::platformFileSystem(), path.string(), bytes).ok();
}

std::filesystem::path absoluteSettingsPath(const std::filesystem::path& relative) {
  const std::string absolute = files::absolutePath(files::platformFileSystem(), relative.string());
  return absolute.empty() ? relative : std::filesystem::path(absolute);
}

}  // namespace outline
