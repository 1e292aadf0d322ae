// entry_points.h: the signatures of the entry points a plug-in exports and the host calls.
//
// Define an entry point as
//   PLUGIN_EXPORT std::int32_t HOST_STDCALL INITPLUGINPROC(frame::HostRecord* record,
//                                                          std::int32_t, std::int32_t,
//                                                          std::int32_t)
// C linkage, exported despite the hidden visibility of the rest, stdcall on 32-bit x86 (the callee
// removes its 16 bytes; a Windows toolchain names it "INITPLUGINPROC@16").
#ifndef FRAME_ENTRY_POINTS_H
#define FRAME_ENTRY_POINTS_H

#include <cstdint>

#include "host_record.h"

namespace frame {

// INITPLUGINPROC: the host record first, three arguments not read; 1 installed, 0 refused.
using InitPluginProc = std::int32_t(HOST_STDCALL*)(HostRecord* record, std::int32_t, std::int32_t,
                                                   std::int32_t);
// HOTKEYSPLUGINPROC: one IUP key code; result 1.
using HotkeysPluginProc = std::int32_t(HOST_STDCALL*)(std::int32_t key);
// MISC_REPLACE_STRING_PROC: text, pattern, replacement, 1-based start, repeat (1 = all);
// the result is a temporary record that belongs to the caller.
using ReplaceStringProc = StringRecord*(HOST_STDCALL*)(const StringRecord* text,
                                                       const StringRecord* pattern,
                                                       const StringRecord* replacement,
                                                       std::int32_t start, std::int32_t repeat);

}  // namespace frame

#endif  // FRAME_ENTRY_POINTS_H
