// platform_win.cpp: the host's Windows calls: the loader behind dlopen/dlsym, the UTF-8/UTF-16LE
// conversion of ENC_ENCODE_BUFFER_PROC and the per-character lower case of MISC_CASE_UTF8.
// (The disk is reached through files/, as on every platform.)
#if defined(_WIN32)

#include "platform_win.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "text_tools.h"

namespace {

// One record for the whole process, without a lock: dlopen and dlsym write it, dlerror reads it. A
// later failure overwrites an earlier one that was not fetched.
std::string lastLoaderError;
bool loaderErrorPending = false;

// Asks for the length first, then converts into a string of that size. Without the strict flag,
// malformed bytes become replacement characters rather than an error; decode is the strict
// counterpart.
std::wstring widen(std::string_view text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The reverse of widen, with the same two calls. Because the length is passed explicitly, no
// terminator is counted in the result.
std::string narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                      nullptr, nullptr);
  return text;
}

std::string systemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, so it has to be released with LocalFree after the copy. IGNORE_INSERTS leaves
  // placeholders such as %1 alone, since no arguments are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text = length > 0 ? narrow(std::wstring_view(buffer, length)) : std::string();
  if (buffer != nullptr) LocalFree(buffer);
  // System messages usually end in a line break, which would split the line of a caller that
  // prints them.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  // A code without a system text still gives something to report: 126 would become "error 126".
  return text.empty() ? "error " + std::to_string(code) : text;
}

// A UTF-16 sequence is valid when every high surrogate is followed by a low one and no low
// surrogate stands alone.
bool isValidUtf16(std::wstring_view units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    const wchar_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
      // Steps over the low half just checked, which would otherwise be refused as standing alone.
      // D83D DE00 passes as one pair; DE00 by itself fails.
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

enum class Encoding { unknown, utf8, utf16le };

// The encodings that the conversion knows, by their iconv names (any letter case).
Encoding encodingNamed(const char* name) {
  if (name == nullptr) return Encoding::unknown;
  if (lstrcmpiA(name, "UTF-8") == 0 || lstrcmpiA(name, "UTF8") == 0) return Encoding::utf8;
  if (lstrcmpiA(name, "UTF-16LE") == 0) return Encoding::utf16le;
  return Encoding::unknown;
}

// The text as UTF-16 units, or nothing when the bytes are not valid in the encoding.
std::optional<std::wstring> decode(std::string_view bytes, Encoding encoding) {
  // Empty input is valid in both encodings, but the Windows call reports a zero length as failure,
  // so it is answered here.
  if (bytes.empty()) return std::wstring();
  // The Windows calls take the size as an int; a larger one would not survive the cast.
  if (bytes.size() > 0x7FFFFFFFu) return std::nullopt;
  if (encoding == Encoding::utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                           static_cast<int>(bytes.size()), nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                        wide.data(), length);
    // The system's decoder lets some forms through that strict UTF-8 refuses; check the bytes.
    if (!marlpad::isValidUtf8(bytes)) return std::nullopt;
    return wide;
  }
  if (bytes.size() % 2 != 0) return std::nullopt;  // a unit cut off at the end
  std::wstring wide(bytes.size() / 2, L'\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto low = static_cast<unsigned char>(bytes[2 * i]);
    const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
    // The low byte comes first: bytes 3D D8 give the unit 0xD83D.
    wide[i] = static_cast<wchar_t>(low | (high << 8));
  }
  if (!isValidUtf16(wide)) return std::nullopt;
  return wide;
}

// Empty text is answered first for the same reason as in decode. The UTF-8 branch refuses unpaired
// surrogates; the UTF-16LE branch does not check, and relies on decode having validated the units.
std::optional<std::string> encode(std::wstring_view wide, Encoding encoding) {
  if (wide.empty()) return std::string();
  if (encoding == Encoding::utf8) {
    const int length =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(),
                            static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(wide.size()),
                        text.data(), length, nullptr, nullptr);
    return text;
  }
  // Two bytes per unit, low byte first, with no byte order mark added.
  std::string bytes(wide.size() * 2, '\0');
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const auto unit = static_cast<std::uint16_t>(wide[i]);
    bytes[2 * i] = static_cast<char>(unit & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace

void* dlopen(const char* path, int /*flags*/) {
  // This handle is not counted as a load, which is why dlclose must leave it alone.
  if (path == nullptr) return GetModuleHandleW(nullptr);
  HMODULE module = LoadLibraryW(widen(path).c_str());
  if (module == nullptr) {
    lastLoaderError = systemMessage(GetLastError());
    loaderErrorPending = true;
  }
  return module;
}

void* dlsym(void* module, const char* name) {
  FARPROC found = GetProcAddress(static_cast<HMODULE>(module), name);
  if (found == nullptr) {
    lastLoaderError = std::string(name) + ": " + systemMessage(GetLastError());
    loaderErrorPending = true;
  }
  return reinterpret_cast<void*>(found);
}

int dlclose(void* module) {
  // The running executable is not a loaded library and is never released.
  if (module == nullptr || module == GetModuleHandleW(nullptr)) return 0;
  // Zero means success, as in POSIX. A failure here is not recorded, so dlerror does not report
  // it.
  return FreeLibrary(static_cast<HMODULE>(module)) ? 0 : -1;
}

const char* dlerror() {
  if (!loaderErrorPending) return nullptr;
  // Clears only the flag and keeps the string, so the returned pointer stays usable until the next
  // recorded failure changes the text.
  loaderErrorPending = false;
  return lastLoaderError.c_str();
}

namespace marlpad {

namespace platform {

char32_t lowerCodePoint(char32_t code) {
  // Values that are not characters come back unchanged, so the surrogate arithmetic below only
  // sees valid input.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return code;
  // Unicode lowers capital I with dot above to a plain i; the system's table keeps it.
  if (code == 0x130) return U'i';
  if (code <= 0xFFFF) {
    wchar_t unit = static_cast<wchar_t>(code);
    CharLowerBuffW(&unit, 1);
    if (unit >= 0xD800 && unit <= 0xDFFF) return code;
    return static_cast<char32_t>(unit);
  }
  // Beyond 16 bits: the surrogate pair is lowered as one character.
  const char32_t offset = code - 0x10000;
  // Splits the offset into its upper and lower ten bits: U+10400 has offset 0x400 and becomes D801
  // DC00.
  wchar_t pair[2] = {static_cast<wchar_t>(0xD800 + (offset >> 10)),
                     static_cast<wchar_t>(0xDC00 + (offset & 0x3FF))};
  CharLowerBuffW(pair, 2);
  if (pair[0] < 0xD800 || pair[0] > 0xDBFF || pair[1] < 0xDC00 || pair[1] > 0xDFFF) return code;
  // Joins the pair again: D801 DC28 gives 0x10000 + 0x400 + 0x28, which is U+10428.
  return 0x10000 + ((static_cast<char32_t>(pair[0]) - 0xD800) << 10) +
         (static_cast<char32_t>(pair[1]) - 0xDC00);
}

}  // namespace platform

// Both directions pass through UTF-16, even when source and target are the same, so converting
// UTF-8 to UTF-8 still refuses invalid bytes.
std::optional<std::string> convertEncoding(std::string_view bytes, const char* target,
                                           const char* source) {
  const Encoding to = encodingNamed(target);
  const Encoding from = encodingNamed(source);
  if (to == Encoding::unknown || from == Encoding::unknown) return std::nullopt;
  const std::optional<std::wstring> wide = decode(bytes, from);
  if (!wide) return std::nullopt;
  return encode(*wide, to);
}

}  // namespace marlpad

#endif  // _WIN32
