// file_uri.cpp: file: URIs made from paths and read back to paths, percent-escapes both ways.
#include "file_uri.h"

#include "text_rules.h"

namespace outline {

namespace {

// Gives -1 for a non-digit, so that the caller can tell it from the digit 0.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isDriveLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Only `text` is folded, so `prefix` must already be in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); i++) {
    if (textrules::asciiLower(text[i]) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> pathFromUri(std::string_view uri) {
  if (!startsWithIgnoringCase(uri, "file://")) return std::nullopt;
  std::string_view rest = uri.substr(7);
  // The cut comes before unescaping, so a %23 or %3F in a file name stays part of the path.
  std::size_t cut = rest.find_first_of("?#");
  if (cut != std::string_view::npos) rest = rest.substr(0, cut);
  std::size_t slash = rest.find('/');
  // Without a slash, `slash` is npos: the host takes all of the rest and the path is empty.
  std::string_view host = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  std::string out;
  if (!host.empty() && !startsWithIgnoringCase(host, "localhost")) {
    out = "//";
    out += host;
  }
  // No path holds a zero byte, raw or escaped: one would end the path early, at another file.
  if (host.find('\0') != std::string_view::npos) return std::nullopt;
  for (std::size_t i = 0; i < path.size(); i++) {
    if (path[i] == '\0') return std::nullopt;
    if (path[i] != '%') {
      out += path[i];
      continue;
    }
    // Both digits must lie inside the path: in "/a%4" the '%' is at 2 and the size is 4, so 2 + 2
    // >= 4 rejects the URI.
    if (i + 2 >= path.size()) return std::nullopt;
    int high = hexValue(path[i + 1]), low = hexValue(path[i + 2]);
    if (high < 0 || low < 0 || high * 16 + low == 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (out.empty()) return std::nullopt;
#if defined(_WIN32)
  // Tests the unescaped text, so "/c%3A/x.bas" counts as "/c:/x.bas" and loses its first slash.
  if (out.size() >= 3 && out[0] == '/' && isDriveLetter(out[1]) && out[2] == ':') out.erase(0, 1);
#endif
  return out;
}

std::string uriFromPath(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  std::string normal(path);
  for (char& c : normal)
    if (c == '\\') c = '/';
  if (normal.size() >= 2 && isDriveLetter(normal[0]) && normal[1] == ':') normal.insert(0, "/");
  for (std::size_t i = 0; i < normal.size(); i++) {
    // Unsigned, so that a byte from 0x80 up shifts to an index of 0 to 15: 0xC3 gives "%C3".
    unsigned char c = static_cast<unsigned char>(normal[i]);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    bool driveColon = c == ':' && i == 2 && normal[0] == '/' && isDriveLetter(normal[1]);
    if (plain || driveColon) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace outline
