// host_record.h: the contract between marlpad and its plug-ins.
//
// The host fills a record of fixed byte offsets and passes its address to every plug-in; texts
// cross between modules as string records; entry points and host procedures are C functions,
// stdcall on 32-bit x86. The host writes the record with the same table the plug-ins read it with.
// On 32-bit targets the offsets are exactly the host's; on 64-bit targets every 4-byte slot is an
// 8-byte slot, so every offset doubles.
#ifndef FRAME_HOST_RECORD_H
#define FRAME_HOST_RECORD_H

#include <cstddef>
#include <cstdint>

#include <iup.h>

#if defined(__i386__) || defined(_M_IX86)
#define HOST_STDCALL __attribute__((stdcall))
#else
#define HOST_STDCALL
#endif

#if defined(_WIN32)
#define PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace frame {

// Bytes per record slot: 4 on 32-bit targets, 8 on 64-bit ones.
inline constexpr std::size_t kSlotScale = sizeof(void*) / 4;

// Byte offsets of the fields that plug-ins read, as the 32-bit host lays them out.
enum class HostField : std::size_t {
  mainDialog = 4,       // IUP dialog: the host's main window
  documentTabs = 16,    // IupTabs: position 0 is the start page, documents from 1
  toolbarBox = 20,      // box that takes plug-in toolbar buttons
  settingsConfig = 52,  // IupConfig: host settings, a group per plug-in
  hostCaptions = 56,    // IupConfig: host captions ("optionbtnok", "optionbtncancel")
  pluginCaptions = 60,  // IupConfig: plug-in captions ("plug_" keys)
  menuAnchorItem = 76,  // menu item whose third parent is the menu bar
  languageGroup = 94,   // inline zero-terminated bytes: the caption group
  editors = 1036,       // IUP handles, slot p is the editor of tab position p; slot 0 null
};

// Offset of a field on this target.
constexpr std::size_t hostFieldOffset(HostField field) {
  return static_cast<std::size_t>(field) * kSlotScale;
}

// Room the host reserves: the language group runs up to the editors array, which holds
// kHostEditorSlots handles.
inline constexpr std::size_t kHostEditorSlots = 256;
inline constexpr std::size_t kLanguageGroupCapacity =
    hostFieldOffset(HostField::editors) - hostFieldOffset(HostField::languageGroup);
inline constexpr std::size_t kHostRecordSize =
    hostFieldOffset(HostField::editors) + kHostEditorSlots * sizeof(void*);

static_assert(sizeof(void*) == 4 || sizeof(void*) == 8, "4- or 8-byte pointers only");
static_assert(sizeof(void*) != 4 || hostFieldOffset(HostField::editors) == 1036);
static_assert(sizeof(void*) != 4 || hostFieldOffset(HostField::languageGroup) == 94);
static_assert(sizeof(void*) != 8 || hostFieldOffset(HostField::languageGroup) == 188);
static_assert(sizeof(void*) != 8 || hostFieldOffset(HostField::editors) == 2072);

// The host's record is opaque bytes; plug-ins reach it only through the offsets above.
struct HostRecord;

// A text as it crosses modules: the bytes (followed by a zero byte; null for an empty text),
// the length in bytes, whose top bit marks a temporary record, and the capacity in bytes.
// A temporary record and its bytes come from malloc; whoever takes it over frees both.
struct StringRecord {
  char* data;
  std::int32_t length;
  std::int32_t capacity;
};

inline constexpr std::uint32_t kTemporaryFlag = 0x80000000u;

static_assert(sizeof(void*) != 4 || sizeof(StringRecord) == 12);
static_assert(offsetof(StringRecord, length) == sizeof(void*));

// The four procedures the host exports (C linkage, stdcall where the target has it).
// Each StringRecord* result is a temporary record that belongs to the caller.
using EncodePathProc = StringRecord*(HOST_STDCALL*)(StringRecord* path, std::int32_t mode);
using CaseUtf8Proc = StringRecord*(HOST_STDCALL*)(StringRecord* text, std::int32_t mode);
using EncodeBufferProc = char*(HOST_STDCALL*)(const char* target, const char* source,
                                              const char* bytes, std::int32_t length,
                                              std::int32_t* outLength, std::int32_t reserved1,
                                              std::int32_t reserved2);
using TabToSpacesProc = std::int32_t(HOST_STDCALL*)();

}  // namespace frame

#endif  // FRAME_HOST_RECORD_H
