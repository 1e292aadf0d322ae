// text_tools.cpp: UTF-8 folding, tab expansion, iconv conversion and the path check used by the
// host procedures. The fold uses the C.UTF-8 locale object explicitly, never the global locale.
#include "text_tools.h"

#if defined(_WIN32)
#include "platform_win.h"
#else
#include <iconv.h>
#include <locale.h>
#include <wctype.h>
#endif

#include <cerrno>
#include <cstdint>

#include "text_rules.h"

namespace marlpad {
namespace {

// One decoded UTF-8 sequence: the code point and its byte length, or length 0 when the bytes at
// that place are not a valid sequence.
struct Utf8Char {
  char32_t code;
  std::size_t length;
};

Utf8Char decodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return {0, 0};
  }
  if (at + length > text.size()) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (next & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {code, length};
}

#if defined(_WIN32)
char32_t lowerCodePoint(char32_t code) {
  if (code < 0x80) return (code >= 'A' && code <= 'Z') ? code + 32 : code;
  return platform::lowerCodePoint(code);
}
#else
// The C.UTF-8 character classes, made once; null when the system lacks the locale, in which case
// only ASCII letters fold.
locale_t utf8Locale() {
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (made == static_cast<locale_t>(0)) made = newlocale(LC_CTYPE_MASK, "C.utf8", nullptr);
    return made;
  }();
  return locale;
}

char32_t lowerCodePoint(char32_t code) {
  if (code < 0x80) return (code >= 'A' && code <= 'Z') ? code + 32 : code;
  const locale_t locale = utf8Locale();
  if (locale == static_cast<locale_t>(0)) return code;
  if (sizeof(wchar_t) < 4 && code > 0xFFFF) return code;
  const wint_t lowered = towlower_l(static_cast<wint_t>(code), locale);
  if (lowered > 0x10FFFF || (lowered >= 0xD800 && lowered <= 0xDFFF)) return code;
  return static_cast<char32_t>(lowered);
}
#endif

// Walks the text once, calling emit(start, byte) for each byte and tab(start, spaces) for each
// tab; shared by expandTabs and expandedPosition so that both agree.
template <typename Visit>
void walkColumns(std::string_view text, int tabWidth, Visit visit) {
  const std::size_t width = tabWidth < 1 ? 1 : static_cast<std::size_t>(tabWidth);
  std::size_t column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      const std::size_t spaces = width - column % width;
      visit(i, spaces);
      column += spaces;
      continue;
    }
    visit(i, std::size_t{0});
    if (c == '\n' || c == '\r') {
      column = 0;
    } else if ((c & 0xC0) != 0x80) {
      ++column;  // continuation bytes belong to the character before them
    }
  }
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = decodeUtf8(text, i);
    if (c.length == 0) return false;
    i += c.length;
  }
  return true;
}

std::string foldLowerUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = decodeUtf8(text, i);
    if (c.length == 0) {
      out += text[i++];
      continue;
    }
    textrules::appendUtf8(out, lowerCodePoint(c.code));
    i += c.length;
  }
  return out;
}

std::string expandTabs(std::string_view text, int tabWidth) {
  std::string out;
  out.reserve(text.size());
  walkColumns(text, tabWidth, [&](std::size_t at, std::size_t spaces) {
    if (spaces > 0) {
      out.append(spaces, ' ');
    } else {
      out += text[at];
    }
  });
  return out;
}

std::size_t expandedPosition(std::string_view text, std::size_t position, int tabWidth) {
  std::size_t mapped = 0;
  walkColumns(text, tabWidth, [&](std::size_t at, std::size_t spaces) {
    if (at < position) mapped += spaces > 0 ? spaces : 1;
  });
  return mapped;
}

#if !defined(_WIN32)  // Windows converts with its own calls (platform_win.cpp)
std::optional<std::string> convertEncoding(std::string_view bytes, const char* target,
                                           const char* source) {
  if (target == nullptr || source == nullptr) return std::nullopt;
  iconv_t converter = iconv_open(target, source);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(bytes.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::size_t used = 0;
  bool ok = true;
  // Converts the input, then flushes the converter's shift state (in == nullptr).
  for (bool flushing = false;;) {
    char* outPtr = out.data() + used;
    std::size_t outLeft = out.size() - used;
    const std::size_t result = flushing ? iconv(converter, nullptr, nullptr, &outPtr, &outLeft)
                                        : iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    used = out.size() - outLeft;
    if (result != static_cast<std::size_t>(-1)) {
      if (flushing) break;
      flushing = true;
      continue;
    }
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    ok = false;  // EILSEQ: invalid input; EINVAL: a character cut off at the end
    break;
  }
  iconv_close(converter);
  if (!ok) return std::nullopt;
  out.resize(used);
  return out;
}
#endif

bool isUsablePath(std::string_view path) {
  if (path.empty()) return false;
  if (path.find('\0') != std::string_view::npos) return false;
  return isValidUtf8(path);
}

}  // namespace marlpad
