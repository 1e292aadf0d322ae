// stencil_names.h: which texts may name a template file.
//
// Two rule sets. A name typed in the edit dialog must pass checkTemplateName before anything is
// stored. A name read back from a hand-edited list file is only used as a file name when it is a
// plain file name inside the template folder (isPlainFileName), so that no list file can make the
// manager read, overwrite or delete a file elsewhere.
#ifndef STENCIL_STENCIL_NAMES_H
#define STENCIL_STENCIL_NAMES_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stencil {

// The list file's own name, as the store writes it and as folded names are compared with it.
inline constexpr std::string_view kListFileName = "options_template.ini";

// The 22 characters a typed name may not hold, in the order they are tested.
inline constexpr std::string_view kForbiddenNameCharacters = "\\/:;*?\"<>|+%!@&$#=`'^,";

// What the edit dialog makes of a typed, non-empty name.
enum class NameVerdict {
  accepted,
  badName,   // "plug_dlgerrname": a forbidden or a control character
  reserved,  // "plug_dlgresname": "." or "..", or (Windows rules) a name that Windows reads as
             // another file: a device name, a trailing dot or space
  taken,     // "plug_dlgdblname": the list file's name, or (adding) a name already listed
};

// Which file-name rules the name checks apply: Windows ones in the Windows build. A parameter
// rather than only a build switch, so that both sets can be checked on every platform.
#if defined(_WIN32)
inline constexpr bool kWindowsNameRules = true;
#else
inline constexpr bool kWindowsNameRules = false;
#endif

// A text transformation supplied by the host: case folding, path conversion.
using TextMap = std::function<std::string(const std::string& text)>;

// True when name holds one of the 22 forbidden characters.
bool holdsForbiddenCharacter(std::string_view name);

// True when name holds a control character (bytes 1 to 31: an LF would split the name in the
// list file, and Windows refuses them all).
bool holdsControlCharacter(std::string_view name);

// True for "." and "..". With the Windows rules also for a name ending in a dot or a space, and
// for a device name: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9 and LPT1 to LPT9 (also
// with a superscript 1, 2 or 3) in any letter case, as the part before the first dot with any
// blanks after it: "nul", "NUL.bas", "NUL .bas" and "con  .txt.bak" all open the device.
bool isReservedFileName(std::string_view name, bool windowsRules = kWindowsNameRules);

// The checks of the edit dialog after the empty test, in order: forbidden and control
// characters, then the reserved names, then the list file's name (folded), then, when listed is
// not null (adding), every listed name (both folded). REQUIRES: name is not empty.
NameVerdict checkTemplateName(const std::string& name, const TextMap& fold,
                              const std::vector<std::string>* listed,
                              bool windowsRules = kWindowsNameRules);

// True when name (from a list file) is a single plain file name: not empty, not "." or "..",
// no path separator of the platform, not absolute, no zero byte. With the Windows rules "\\" and
// ":" count as separators too, and the names Windows would take for another file (a device such
// as CON, a trailing dot or space) are not plain: opening a device from the GUI could hang it.
bool isPlainFileName(std::string_view name, bool windowsRules = kWindowsNameRules);

}  // namespace stencil

#endif  // STENCIL_STENCIL_NAMES_H
