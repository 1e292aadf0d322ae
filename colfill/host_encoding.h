// host_encoding.h: UTF-8 <-> UTF-16LE through the host's ENC_ENCODE_BUFFER_PROC.
//
// Each call releases the host's buffer before it returns, so no converted buffer outlives the
// conversion, whatever the caller does with the result.
#ifndef COLFILL_HOST_ENCODING_H
#define COLFILL_HOST_ENCODING_H

#include <optional>
#include <string>
#include <string_view>

#include "host_record.h"

namespace colfill {

// The UTF-16 units of `utf8`, or nullopt when the host could not convert a non-empty text
// (a null result, a negative or odd length, or no units at all).
std::optional<std::u16string> utf8ToUtf16(frame::EncodeBufferProc encode, std::string_view utf8);

// The UTF-8 bytes of `units`, or nullopt when the host could not convert a non-empty text.
std::optional<std::string> utf16ToUtf8(frame::EncodeBufferProc encode, std::u16string_view units);

}  // namespace colfill

#endif  // COLFILL_HOST_ENCODING_H
