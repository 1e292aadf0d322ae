// lsp_framing.cpp: the Content-Length framing of language server messages, read as the bytes
// come and written before each reply.
#include "lsp_framing.h"

#include <charconv>
#include <new>

namespace outline {

namespace {

// A header block longer than this has no end in sight: it is dropped as malformed.
constexpr std::size_t kMaxHeader = 64 * 1024;

// The room the buffer keeps between messages; a larger one is given back.
constexpr size_t kKeptRoom = 1 << 20;

// What a large body's room holds beyond it: more than one read of the server takes at a time.
constexpr size_t kFollowingRoom = 256 * 1024;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// The Content-Length of a header block (its lines without the final empty line), or false
// when it has none, or one that is not a plain decimal number, or two that differ.
bool contentLength(std::string_view block, std::size_t& length) {
  bool found = false;
  while (!block.empty()) {
    std::size_t end = block.find("\r\n");
    std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 2);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    if (!equalsIgnoringCase(trimmed(line.substr(0, colon)), "content-length")) continue;
    std::string_view value = trimmed(line.substr(colon + 1));
    std::size_t parsed = 0;
    auto result = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (value.empty() || result.ec != std::errc() || result.ptr != value.data() + value.size())
      return false;
    if (found && parsed != length) return false;
    length = parsed;
    found = true;
  }
  return found;
}

// Where "Content-Length" first appears in text, ignoring case.
std::size_t findHeaderName(std::string_view text) {
  constexpr std::string_view kName = "content-length";
  for (std::size_t at = 0; at + kName.size() <= text.size(); at++)
    if (equalsIgnoringCase(text.substr(at, kName.size()), kName)) return at;
  return std::string_view::npos;
}

}  // namespace

void MessageReader::feed(std::string_view bytes) {
  if (skipping_ > 0) {
    std::size_t dropped = bytes.size() < skipping_ ? bytes.size() : skipping_;
    skipping_ -= dropped;
    bytes.remove_prefix(dropped);
  }
  if (start_ > 0 && start_ >= buffer_.size() / 2) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  try {
    buffer_.append(bytes);
  } catch (const std::bad_alloc&) {
    // Not even these bytes fit: what was gathered is dropped, and reading starts again at the
    // next header that can be found.
    std::string().swap(buffer_);
    start_ = 0;
    droppedForMemory_ = true;
  }
}

MessageReader::Event MessageReader::next(std::string& body) {
  if (droppedForMemory_) {
    droppedForMemory_ = false;
    return Event::OutOfMemory;
  }
  std::string_view pending(buffer_.data() + start_, buffer_.size() - start_);
  // Blank lines between messages (a CR LF after a body, an empty header block) are no header:
  // they are stepped over. A CR alone at the end may begin one.
  std::size_t blanks = 0;
  for (;;) {
    if (pending.substr(blanks, 2) == "\r\n") {
      blanks += 2;
    } else if (pending.substr(blanks, 1) == "\n") {
      blanks += 1;
    } else {
      break;
    }
  }
  start_ += blanks;
  pending.remove_prefix(blanks);
  if (pending.empty()) {
    buffer_.clear();
    start_ = 0;
    return Event::None;
  }
  std::size_t headerEnd = pending.find("\r\n\r\n");
  if (headerEnd == std::string_view::npos) {
    if (pending.size() > kMaxHeader) {
      // Keep the last bytes: they may begin the end of a header block.
      start_ = buffer_.size() - 3;
      return Event::BadHeader;
    }
    return Event::None;
  }
  std::size_t length = 0;
  if (!contentLength(pending.substr(0, headerEnd), length)) {
    // Bytes left over from a bad message may run into the next header: the reading starts
    // again at a Content-Length on the block's first line, or after the block.
    std::string_view firstLine = pending.substr(0, pending.find("\r\n"));
    std::size_t resume =
        firstLine.empty() ? std::string_view::npos : findHeaderName(firstLine.substr(1));
    start_ += resume == std::string_view::npos ? headerEnd + 4 : resume + 1;
    return Event::BadHeader;
  }
  std::size_t bodyStart = headerEnd + 4;
  if (length > maxBody_) {
    std::size_t present = pending.size() - bodyStart;
    if (present >= length) {
      start_ += bodyStart + length;
    } else {
      skipping_ = length - present;
      start_ = buffer_.size();
    }
    return Event::TooLarge;
  }
  if (pending.size() - bodyStart < length) {
    // Room for the whole message at once, and for the pieces after it that come with its last
    // bytes, so that a large body is not copied on each doubling of the buffer; a body that
    // does not fit in the memory left is skipped as it comes.
    if (buffer_.capacity() - start_ < bodyStart + length) {
      try {
        buffer_.erase(0, start_);
        start_ = 0;
        buffer_.reserve(bodyStart + length + kFollowingRoom);
      } catch (const std::bad_alloc&) {
        skipping_ = length - (buffer_.size() - start_ - bodyStart);
        std::string().swap(buffer_);
        start_ = 0;
        return Event::OutOfMemory;
      }
    }
    return Event::None;
  }
  try {
    body.assign(pending.substr(bodyStart, length));
  } catch (const std::bad_alloc&) {
    std::string().swap(body);
    start_ += bodyStart + length;
    return Event::OutOfMemory;
  }
  start_ += bodyStart + length;
  if (start_ == buffer_.size()) {
    // The room of a large message goes with it.
    if (buffer_.capacity() > kKeptRoom) {
      std::string().swap(buffer_);
    } else {
      buffer_.clear();
    }
    start_ = 0;
  }
  return Event::Message;
}

std::string messageHeader(std::size_t bodyLength) {
  return "Content-Length: " + std::to_string(bodyLength) + "\r\n\r\n";
}

std::string frameMessage(std::string_view body) {
  std::string out = messageHeader(body.size());
  out += body;
  return out;
}

}  // namespace outline
