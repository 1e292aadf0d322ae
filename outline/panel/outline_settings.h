// outline_settings.h: the outline window's settings file, "plugins/norvikOutline.cfg".
//
// Four lines: the window's position "x,y", its size "WxH", the tree's text colour and its
// background colour ("r g b"). Reading and writing are split into a pure part over bytes and a
// thin file part, so the format is tested without a disk and the file part only moves bytes.
#ifndef OUTLINE_PANEL_OUTLINE_SETTINGS_H
#define OUTLINE_PANEL_OUTLINE_SETTINGS_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace outline {

inline constexpr const char* kSettingsFileName = "plugins/norvikOutline.cfg";

inline constexpr const char* kDefaultPosition = "600,100";
inline constexpr std::int32_t kDefaultWindowX = 600;
inline constexpr std::int32_t kDefaultWindowY = 100;
inline constexpr const char* kDefaultWindowSize = "400x600";
inline constexpr const char* kDefaultForeground = "0 0 0";
inline constexpr const char* kDefaultBackground = "255 255 255";

// What the window takes from the file.
struct OutlineSettings {
  std::int32_t windowX = 0;  // screen position at which the window is first shown
  std::int32_t windowY = 0;
  std::string windowSize;      // "RASTERSIZE" text, "WxH"
  std::string treeForeground;  // "FGCOLOR" of the tree view
  std::string treeBackground;  // "BGCOLOR" of the tree view
  bool defaultPlace = false;   // no place from the file: windowX, windowY are the default ones
};

// Where the main window and its toolbar are on the screen, for the window's default place.
struct MainWindowPlace {
  std::int32_t x = 0, y = 0;           // the main window's top left corner
  std::int32_t width = 0, height = 0;  // its size; 0 when unknown
  std::int32_t toolbarBottom = 0;      // screen y below the toolbar; 0 when unknown
  std::int32_t screenWidth = 0;        // 0 when unknown
};

// Room left between the main window and the outline window beside it (a window's frame may
// reach a little beyond the size read for it).
inline constexpr std::int32_t kWindowGap = 8;

// The outline window's default place, clear of the main window's toolbar: just right of the
// main window (kWindowGap apart) when a window `windowWidth` wide fits there on the screen,
// else inside its right edge below the toolbar. Without a known main window, the fixed default
// (600, 100).
void defaultWindowPlace(const MainWindowPlace& main, std::int32_t windowWidth, std::int32_t* x,
                        std::int32_t* y);

// Applies the settings file's bytes over the defaults. `file` is null when there is no file (or
// it could not be read); an empty file counts as none. Missing lines read as empty texts. A first
// line without "," leaves the position at 0,0 (the values before the first load). No file, or a
// position that is one of the toolkit's placement codes (0xFFF8..0xFFFF), gives the default
// place (defaultPlace); a size that
// is neither empty nor two sensible positive numbers gives the default size. Colours are kept
// byte for byte.
OutlineSettings parseOutlineSettings(const std::string* file);

// The file's bytes: the four texts, each followed by CR LF.
std::string formatOutlineSettings(std::string_view position, std::string_view size,
                                  std::string_view foreground, std::string_view background);

// The integer of a position text: leading spaces skipped, an optional sign, decimal digits up to
// the first other byte; no digits gives 0; values beyond 32 bits are clamped.
std::int32_t parsePositionNumber(std::string_view text);

// The first `count` lines of `bytes`, a line ending at CR LF, LF or a lone CR (dropped); lines
// beyond the end are empty.
void splitSettingsLines(std::string_view bytes, std::string* lines, int count);

// File side. Reads the whole file as bytes; nullopt when there is no plain file that can be read
// (a folder or a FIFO of that name counts as no file).
std::optional<std::string> readSettingsFile(const std::filesystem::path& path);

// Replaces the file with `bytes` (files::replaceFile: a new file beside it, renamed over the old
// one; on any failure the old file is left as it was). True when the file now holds the bytes.
bool replaceSettingsFile(const std::filesystem::path& path, std::string_view bytes);

// The settings file's path made absolute against the current directory, so that a later change
// of directory cannot move it.
std::filesystem::path absoluteSettingsPath(const std::filesystem::path& relative);

}  // namespace outline

#endif  // OUTLINE_PANEL_OUTLINE_SETTINGS_H
