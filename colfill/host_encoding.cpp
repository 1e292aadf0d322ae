// host_encoding.cpp: conversions through the host procedure, its buffers released at once.
#include "host_encoding.h"

#include <cstdlib>
#include <limits>
#include <memory>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace colfill {
namespace {

// The host allocates its buffers with its own C runtime. On Windows every runtime has its own
// heap, and the host's is msvcrt.dll, so its buffers go back through that runtime's free; a
// plug-in built against another runtime would otherwise corrupt the host's heap.
void releaseHostBuffer(char* buffer) {
#if defined(_WIN32)
  using FreeProc = void(__cdecl*)(void*);
  static const FreeProc hostFree = [] {
    HMODULE runtime = GetModuleHandleW(L"msvcrt.dll");
    return runtime == nullptr ? static_cast<FreeProc>(nullptr)
                              : reinterpret_cast<FreeProc>(
                                    reinterpret_cast<void (*)()>(GetProcAddress(runtime, "free")));
  }();
  if (hostFree != nullptr) {
    hostFree(buffer);
    return;
  }
#endif
  std::free(buffer);
}

struct FreeBuffer {
  void operator()(char* buffer) const { releaseHostBuffer(buffer); }
};
using HostBuffer = std::unique_ptr<char, FreeBuffer>;

// One call of the host procedure: the bytes it returned, or nullopt on failure. An empty
// input that comes back null is the empty text.
std::optional<std::string> encode(frame::EncodeBufferProc procedure, const char* target,
                                  const char* source, std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return std::nullopt;
  }
  std::int32_t outLength = 0;
  HostBuffer result(procedure(target, source, bytes.data(), static_cast<std::int32_t>(bytes.size()),
                              &outLength, 0, 0));
  if (result == nullptr || outLength <= 0) {
    if (bytes.empty()) return std::string();
    return std::nullopt;
  }
  return std::string(result.get(), static_cast<std::size_t>(outLength));
}

// Texts here never hold a zero unit (they come from C strings), so zeros at the end can only be
// a terminator that the reported length counted.
template <typename Text>
void dropTerminators(Text& text) {
  while (!text.empty() && text.back() == 0)
    text.pop_back();
}

}  // namespace

std::optional<std::u16string> utf8ToUtf16(frame::EncodeBufferProc procedure,
                                          std::string_view utf8) {
  std::optional<std::string> bytes = encode(procedure, "UTF-16LE", "UTF-8", utf8);
  if (!bytes || bytes->size() % 2 != 0) return std::nullopt;
  std::u16string units(bytes->size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto low = static_cast<unsigned char>((*bytes)[2 * i]);
    const auto high = static_cast<unsigned char>((*bytes)[2 * i + 1]);
    units[i] = static_cast<char16_t>(low | (high << 8));
  }
  dropTerminators(units);
  if (units.empty() && !utf8.empty()) return std::nullopt;
  return units;
}

std::optional<std::string> utf16ToUtf8(frame::EncodeBufferProc procedure,
                                       std::u16string_view units) {
  std::string bytes(units.size() * 2, '\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  std::optional<std::string> utf8 = encode(procedure, "UTF-8", "UTF-16LE", bytes);
  if (!utf8) return std::nullopt;
  dropTerminators(*utf8);
  if (utf8->empty() && !units.empty()) return std::nullopt;
  return utf8;
}

}  // namespace colfill
