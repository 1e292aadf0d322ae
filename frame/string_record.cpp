// string_record.cpp: reading records defensively, making temporaries, taking them over.
#include "string_record.h"

#include <cstdlib>
#include <cstring>

namespace frame {

// The cast to unsigned lets the mask work on the bits: 0x80000005, negative as a signed number,
// gives 5.
std::size_t recordLength(const StringRecord* record) {
  if (record == nullptr) return 0;
  return static_cast<std::uint32_t>(record->length) & ~kTemporaryFlag;
}

bool isTemporaryRecord(const StringRecord* record) {
  return record != nullptr && (static_cast<std::uint32_t>(record->length) & kTemporaryFlag) != 0;
}

// The view points into the record's own memory and ends with it. Length 10 with capacity 6 gives 6
// bytes; a zero or negative capacity sets no bound.
std::string_view recordBytes(const StringRecord* record) {
  if (record == nullptr || record->data == nullptr) return {};
  std::size_t length = recordLength(record);
  // A positive capacity bounds what was allocated: a length beyond it is not believed.
  if (record->capacity > 0 && static_cast<std::size_t>(record->capacity) < length) {
    length = static_cast<std::size_t>(record->capacity);
  }
  return {record->data, length};
}

// The record borrows the string's buffer, so changing the string while the record is in use can
// leave `data` dangling. For "abc", length is 3 and capacity 4, counting the closing zero.
StringRecord ordinaryRecord(std::string& text) {
  StringRecord record{};
  if (text.empty()) return record;
  record.data = text.data();
  record.length = static_cast<std::int32_t>(text.size());
  record.capacity = static_cast<std::int32_t>(text.size() + 1);
  return record;
}

StringRecord* makeTemporaryRecord(std::string_view bytes) {
  if (bytes.size() > kMaxRecordLength) return nullptr;
  auto* record = static_cast<StringRecord*>(std::malloc(sizeof(StringRecord)));
  if (record == nullptr) return nullptr;
  // An empty text keeps these values and still yields a non-null record, so null means failure
  // only.
  record->data = nullptr;
  record->capacity = 0;
  if (!bytes.empty()) {
    // Capacity is a 31-bit count; the closing zero of a maximal text does not fit in it.
    std::size_t capacity = bytes.size() + 1;
    record->data = static_cast<char*>(std::malloc(capacity));
    if (record->data == nullptr) {
      std::free(record);
      return nullptr;
    }
    std::memcpy(record->data, bytes.data(), bytes.size());
    record->data[bytes.size()] = '\0';
    record->capacity =
        static_cast<std::int32_t>(capacity > kMaxRecordLength ? kMaxRecordLength : capacity);
  }
  // For "abc" the stored length is 0x80000003.
  record->length =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes.size()) | kTemporaryFlag);
  return record;
}

std::string takeOverRecord(StringRecord* record) {
  std::string text(recordBytes(record));
  // Released only after the copy, because recordBytes returned a view into the memory freed here.
  releaseRecord(record);
  return text;
}

void releaseRecord(StringRecord* record) {
  if (!isTemporaryRecord(record)) return;
  // The bytes go first, as their address is held in the record; free accepts the null of an empty
  // text.
  std::free(record->data);
  std::free(record);
}

}  // namespace frame
