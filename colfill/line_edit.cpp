// line_edit.cpp: split, fill and insert for one line of UTF-16 units (see line_edit.h).
#include "line_edit.h"

#include <algorithm>

namespace colfill {
namespace {

bool isHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

ShortLineRule shortLineRule(bool columnBoxOn, bool spaceFillBoxOn) {
  if (!columnBoxOn) return ShortLineRule::appendAtEnd;
  return spaceFillBoxOn ? ShortLineRule::fillWithSpaces : ShortLineRule::leaveUnchanged;
}

LineParts splitLine(std::u16string_view line) {
  std::size_t breakLength = 0;
  // The two-unit break is tested first, because CR LF also ends in LF and the later test would
  // leave the CR in the content. For "ab" plus CR LF the size is 4, breakLength 2 and the content
  // "ab".
  if (line.ends_with(u"\r\n")) {
    breakLength = 2;
  } else if (line.ends_with(u'\n') || line.ends_with(u'\r')) {
    breakLength = 1;
  }
  std::size_t contentLength = line.size() - breakLength;
  return {line.substr(0, contentLength), line.substr(contentLength)};
}

std::optional<std::u16string> insertAtColumn(std::u16string_view line, std::u16string_view insert,
                                             std::int32_t column, ShortLineRule rule) {
  // Clamping comes before the cast, since a negative column such as -5 would otherwise become a
  // huge unsigned target instead of 0.
  const std::size_t target = static_cast<std::size_t>(std::clamp(column, 0, kColumnMax));
  const LineParts parts = splitLine(line);
  // The content is copied because filling may lengthen it; parts.lineBreak still views the
  // caller's line.
  std::u16string content(parts.content);
  if (content.size() < target) {
    if (rule == ShortLineRule::leaveUnchanged) return std::nullopt;
    if (rule == ShortLineRule::fillWithSpaces) content.append(target - content.size(), u' ');
  }
  // Under appendAtEnd the content may still be shorter than the target. With "ab" and column 5, at
  // is 2; under fillWithSpaces the content has grown to five units and at is 5.
  std::size_t at = std::min(target, content.size());
  // Never split a character above U+FFFF: its two halves could not be encoded on their own.
  if (at > 0 && at < content.size() && isHighSurrogate(content[at - 1]) &&
      isLowSurrogate(content[at])) {
    --at;
  }
  std::u16string result;
  result.reserve(content.size() + insert.size() + parts.lineBreak.size());
  result.append(content, 0, at);
  result.append(insert);
  result.append(content, at);
  result.append(parts.lineBreak);
  return result;
}

}  // namespace colfill
