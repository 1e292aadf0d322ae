// Message framing: whole bodies out of bytes that come in any pieces; bad headers and bodies
// too large are dropped and reported, and the messages after them are still read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp_framing.h"

namespace outline {

namespace {

// Feeds byte streams to a MessageReader and compares the events that come out. framed wraps a body
// in a correct header, eventsOf cuts a stream into pieces and lists the events, and the table of
// cases is run with several piece sizes, since the cuts must not change the result.
std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The events of a stream fed in pieces of `piece` bytes: bodies as they are, errors as
// "<bad>" and "<large>".
std::vector<std::string> eventsOf(const std::string& stream, size_t piece, size_t limit) {
  MessageReader reader(limit);
  std::vector<std::string> events;
  std::string body;
  for (size_t at = 0; at < stream.size(); at += piece) {
    // substr shortens the last piece to what is left, so a piece larger than the stream feeds it
    // whole.
    reader.feed(std::string_view(stream).substr(at, piece));
    // Emptied after each piece, because one piece may finish several messages; None means the
    // reader needs more bytes.
    for (MessageReader::Event event; (event = reader.next(body)) != MessageReader::Event::None;) {
      if (event == MessageReader::Event::Message) events.push_back(body);
      if (event == MessageReader::Event::BadHeader) events.push_back("<bad>");
      if (event == MessageReader::Event::TooLarge) events.push_back("<large>");
    }
  }
  return events;
}

struct FramingCase {
  const char* what;
  std::string stream;
  std::vector<std::string> events;
};

// The cases are run with a limit of 32 bytes, which the body of 40 x's exceeds. After "junk" the
// block is bad, yet "{}" is still expected as a message, so the reader has to find the length
// behind the junk. The lone CR case asks the same.
std::vector<FramingCase> framingCases() {
  return {
      {"two messages back to back", framed("{\"a\":1}") + framed("{}"), {"{\"a\":1}", "{}"}},
      {"other headers, any case, spaces",
       "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\ncontent-LENGTH:   2  "
       "\r\n\r\n{}",
       {"{}"}},
      {"an empty body", framed(""), {""}},
      {"a header without a length, then a good message",
       "Content-Type: x\r\n\r\n" + framed("{}"),
       {"<bad>", "{}"}},
      {"a length that is not a number",
       "Content-Length: 1x\r\n\r\n" + framed("[]"),
       {"<bad>", "[]"}},
      {"two lengths that differ",
       "Content-Length: 2\r\nContent-Length: 3\r\n\r\n" + framed("1"),
       {"<bad>", "1"}},
      {"a line without a colon", "Content-Length 2\r\n\r\n" + framed("2"), {"<bad>", "2"}},
      {"leftover bytes run into the next header", "junk" + framed("{}"), {"<bad>", "{}"}},
      {"a body over the limit is skipped",
       framed(std::string(40, 'x')) + framed("ok"),
       {"<large>", "ok"}},
      {"a blank line after a body", framed("1") + "\r\n" + framed("2"), {"1", "2"}},
      {"an empty header block between messages",
       framed("1") + "\r\n\r\n" + framed("2"),
       {"1", "2"}},
      {"blank lines of LF alone, and at the start",
       "\n\r\n" + framed("1") + "\n" + framed("2"),
       {"1", "2"}},
      {"a blank line, then a header without a length",
       framed("1") + "\r\nX: y\r\n\r\n" + framed("2"),
       {"1", "<bad>", "2"}},
      {"a lone CR before a header is part of a bad header",
       "\rContent-Length: 1\r\n\r\n1",
       {"<bad>", "1"}},
      {"a body holding a blank line and a header text",
       framed("a\r\n\r\nContent-Length: 9\r\n\r\n"),
       {"a\r\n\r\nContent-Length: 9\r\n\r\n"}},
  };
}

TEST(FramingTest, EveryCaseInAnyPieces) {
  for (const FramingCase& c : framingCases()) {
    // Single bytes split every header and line end; 1 << 20 passes each stream in one go.
    for (size_t piece : {size_t(1), size_t(3), size_t(7), size_t(1) << 20})
      EXPECT_EQ(eventsOf(c.stream, piece, 32), c.events) << c.what << ", pieces of " << piece;
  }
}

TEST(FramingTest, AHeaderThatNeverEndsIsDroppedAndReadingGoesOn) {
  // Fed whole, it is one bad block; in pieces, the reader gives up on it before its end.
  std::string stream = std::string(70000, 'h') + "\r\n\r\n" + framed("{}");
  for (size_t piece : {size_t(100), size_t(1) << 20}) {
    std::vector<std::string> events = eventsOf(stream, piece, 32);
    // In pieces the oversized block may be reported more than once, so only the last event and the
    // kind of the others are fixed. The size is asserted first because back() needs an element.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), "{}");
    events.pop_back();
    for (const std::string& event : events)
      EXPECT_EQ(event, "<bad>");
  }
}

TEST(FramingTest, FramedMessageReadsBack) {
  // The accented letter is one character but two bytes, and Content-Length counts bytes.
  std::string body = "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":\"\xC3\xA9\"}";
  EXPECT_EQ(frameMessage(body),
            "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(eventsOf(frameMessage(body) + frameMessage(body), 5, 1000),
            (std::vector<std::string>{body, body}));
}

}  // namespace

}  // namespace outline
