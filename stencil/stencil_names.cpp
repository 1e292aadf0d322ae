// stencil_names.cpp: the rules for template names typed in the edit dialog and for names read
// back from the list file.
#include "stencil_names.h"

#include <array>

#include "text_rules.h"

namespace stencil {
namespace {

using textrules::asciiUpper;

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  }
  return true;
}

// Windows opens these devices for any name whose part before the first dot, without the blanks
// at its end, is one of them: the plain names, and COM or LPT followed by one digit 1 to 9 or a
// superscript 1, 2 or 3.
bool isDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ')
    stem.remove_suffix(1);
  static constexpr std::array<std::string_view, 6> kPlain = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  for (std::string_view device : kPlain) {
    if (equalsIgnoringAsciiCase(stem, device)) return true;
  }
  if (stem.size() < 4) return false;
  std::string_view prefix = stem.substr(0, 3);
  if (!equalsIgnoringAsciiCase(prefix, "COM") && !equalsIgnoringAsciiCase(prefix, "LPT")) {
    return false;
  }
  std::string_view digit = stem.substr(3);
  static constexpr std::array<std::string_view, 3> kSuperscripts = {"\xC2\xB9", "\xC2\xB2",
                                                                    "\xC2\xB3"};
  for (std::string_view superscript : kSuperscripts) {
    if (digit == superscript) return true;
  }
  return digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9';
}

}  // namespace

bool holdsForbiddenCharacter(std::string_view name) {
  return name.find_first_of(kForbiddenNameCharacters) != std::string_view::npos;
}

bool holdsControlCharacter(std::string_view name) {
  for (char c : name) {
    if (c >= 1 && c <= 31) return true;
  }
  return false;
}

bool isReservedFileName(std::string_view name, bool windowsRules) {
  if (name.empty()) return false;
  if (name == "." || name == "..") return true;
  if (!windowsRules) return false;
  if (name.back() == '.' || name.back() == ' ') return true;
  return isDeviceName(name);
}

NameVerdict checkTemplateName(const std::string& name, const TextMap& fold,
                              const std::vector<std::string>* listed, bool windowsRules) {
  if (holdsForbiddenCharacter(name) || holdsControlCharacter(name)) return NameVerdict::badName;
  if (isReservedFileName(name, windowsRules)) return NameVerdict::reserved;
  std::string folded = fold(name);
  if (folded == kListFileName) return NameVerdict::taken;
  if (listed != nullptr) {
    for (const std::string& other : *listed) {
      if (fold(other) == folded) return NameVerdict::taken;
    }
  }
  return NameVerdict::accepted;
}

bool isPlainFileName(std::string_view name, bool windowsRules) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('\0') != std::string_view::npos) return false;
  if (name.find('/') != std::string_view::npos) return false;
  if (!windowsRules) return true;
  // Backslash and slash both separate; a colon makes a drive path ("C:x") or a stream.
  if (name.find_first_of("\\:") != std::string_view::npos) return false;
  return !holdsControlCharacter(name) && !isReservedFileName(name, true);
}

}  // namespace stencil
