// The bytes of a source file as the outline model reads them. FreeBASIC reads UTF-16 and UTF-32
// files that start with a byte-order mark; the model reads bytes, UTF-8 or a single-byte code
// page, so such a file is turned into UTF-8 first. Every reader of source files (fboutline,
// its tags and the language server's workspace) calls this one routine.
#ifndef OUTLINE_MODEL_SOURCE_TEXT_H
#define OUTLINE_MODEL_SOURCE_TEXT_H

#include <string>

namespace outline {

// Turns `bytes` into UTF-8 in place when they start with the byte-order mark of UTF-16 (little
// or big end first) or UTF-32; the mark goes, a unit that is no character (a lone surrogate, a
// value beyond U+10FFFF, a cut last unit) becomes U+FFFD. Any other bytes stay as they are; a
// UTF-8 byte-order mark is skipped by the tokenizer, so that editor texts read alike. Returns
// whether the bytes were decoded.
bool decodeSourceBytes(std::string& bytes);

}  // namespace outline

#endif  // OUTLINE_MODEL_SOURCE_TEXT_H
