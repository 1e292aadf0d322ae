// The base protocol of the language server: messages framed by a "Content-Length: N" header
// block ended by an empty line, then N bytes of JSON. The reader takes the bytes as they come
// and hands out whole bodies; a header it cannot read is dropped and reported, never fatal.
#ifndef OUTLINE_SYMBOLS_LSP_FRAMING_H
#define OUTLINE_SYMBOLS_LSP_FRAMING_H

#include <cstddef>
#include <string>
#include <string_view>

namespace outline {

class MessageReader {
 public:
  enum class Event {
    None,         // no whole message yet: feed more bytes
    Message,      // `body` holds the next body
    BadHeader,    // a header block without a usable Content-Length was dropped
    TooLarge,     // a body longer than the limit is being skipped
    OutOfMemory,  // a message that did not fit in the memory left was dropped
  };

  explicit MessageReader(std::size_t maxBody = std::size_t(512) << 20) : maxBody_(maxBody) {}

  void feed(std::string_view bytes);
  // The next event for the bytes fed so far. Call until it gives None.
  Event next(std::string& body);

 private:
  std::string buffer_;
  std::size_t start_ = 0;     // bytes before start_ are consumed
  std::size_t skipping_ = 0;  // bytes of a too-large body still to drop
  std::size_t maxBody_;
  bool droppedForMemory_ = false;  // feed dropped what it had: next() says so first
};

// The header block of a body of that many bytes.
std::string messageHeader(std::size_t bodyLength);

// A body with its header, ready to write.
std::string frameMessage(std::string_view body);

}  // namespace outline

#endif  // OUTLINE_SYMBOLS_LSP_FRAMING_H
