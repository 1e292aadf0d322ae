// string_record.h: texts as they cross modules (see StringRecord in host_record.h).
//
// Ownership: an ordinary record (top bit of length clear) belongs to whoever made it and is only
// read by the callee. A temporary record (top bit set) and its bytes come from malloc; whoever
// takes it over copies the bytes and frees both with free. Readers never trust a record: a null
// record or null data is the empty text, the top bit is masked off, and no byte past the length
// (nor a closing zero) is read.
#ifndef FRAME_STRING_RECORD_H
#define FRAME_STRING_RECORD_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host_record.h"

namespace frame {

// Largest length a record can carry (31 bits).
inline constexpr std::size_t kMaxRecordLength = 0x7FFFFFFFu;

// The length without the temporary flag; 0 for a null record.
std::size_t recordLength(const StringRecord* record);
// True when the record is temporary (top bit of length set).
bool isTemporaryRecord(const StringRecord* record);
// The record's bytes without copying; empty for a null record or null data, and never more than
// a positive capacity (a record whose length exceeds what it says it allocated is cut there).
std::string_view recordBytes(const StringRecord* record);

// An ordinary record over `text` (whose bytes stay owned by the string): data is null for an
// empty text. REQUIRES: text.size() <= kMaxRecordLength; text outlives the record.
StringRecord ordinaryRecord(std::string& text);

// A new temporary record holding a copy of `bytes` plus a zero byte (data null when empty), from
// malloc. Returns null when bytes exceed kMaxRecordLength or memory runs out.
StringRecord* makeTemporaryRecord(std::string_view bytes);

// Copies the record's text out; when the record is temporary, frees its bytes and the record.
// An ordinary record is left as it is.
std::string takeOverRecord(StringRecord* record);

// Frees a temporary record and its bytes; does nothing for null or an ordinary record.
void releaseRecord(StringRecord* record);

}  // namespace frame

#endif  // FRAME_STRING_RECORD_H
