// host_procedures.cpp: the four procedures the host exports to its plug-ins (C linkage, stdcall
// on 32-bit x86), found by the plug-ins through the platform loader in the running executable.
// Texts come in as the caller's string records (never freed here) and go out as temporary
// records whose record and bytes come from malloc and belong to the caller; both are read and
// made by the frame's string_record.h, as the plug-ins do (a zero byte inside a text is text,
// and a result that cannot be allocated is null).
#if defined(_WIN32)
#include "platform_win.h"
#else
#include <dlfcn.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <type_traits>

#include <iup.h>
#include <iup_config.h>

#include "frame/host_record.h"
#include "frame/string_record.h"
#include "host_state.h"
#include "text_tools.h"

using frame::StringRecord;

namespace marlpad {
namespace {

int tabWidthSetting() {
  Ihandle* settings = hostState().settings;
  const int width =
      settings ? IupConfigGetVariableIntDef(settings, kEditorGroup, kTabWidthKey, kDefaultTabWidth)
               : kDefaultTabWidth;
  return (width >= 1 && width <= 32) ? width : kDefaultTabWidth;
}

}  // namespace

int tabsToSpacesInActiveDocument() {
  if (!hostState().running) return 0;
  Ihandle* editor = editorAt(activePosition());
  const char* value = editor ? IupGetAttribute(editor, "VALUE") : nullptr;
  if (value == nullptr) return 0;
  const std::string text = value;
  if (text.find('\t') == std::string::npos) return 0;
  const int width = tabWidthSetting();
  const int caret = IupGetInt(editor, "CARETPOS");
  int anchor = -1;
  int end = -1;
  const bool selected = IupGetIntInt(editor, "SELECTIONPOS", &anchor, &end) == 2;
  const auto mapped = [&](int position) {
    return static_cast<int>(
        expandedPosition(text, position < 0 ? 0 : static_cast<std::size_t>(position), width));
  };
  const std::string expanded = expandTabs(text, width);
  IupSetAttribute(editor, "UNDOACTION", "BEGIN");
  IupSetStrAttribute(editor, "VALUE", expanded.c_str());
  IupSetAttribute(editor, "UNDOACTION", "END");
  if (selected) {
    IupSetStrf(editor, "SELECTIONPOS", "%d:%d", mapped(anchor), mapped(end));
  } else {
    IupSetInt(editor, "CARETPOS", mapped(caret));
  }
  IupSetAttribute(editor, "ISCHANGES", "YES");
  return 1;
}

// Warns when the running program does not export the host procedures, so that a plug-in test
// built without ENABLE_EXPORTS fails with a reason rather than with unbound procedures.
void checkHostProceduresExported() {
  void* self = dlopen(nullptr, RTLD_NOW);
#if defined(_WIN32)
  // A Windows build exports them under their stdcall-decorated names only.
  const char* names[] = {"ENC_ENCODE_PATH_PROC@8", "MISC_CASE_UTF8@8", "ENC_ENCODE_BUFFER_PROC@28",
                         "TBSPC_TAB_TO_SPACES_PROC@0"};
#else
  const char* names[] = {"ENC_ENCODE_PATH_PROC", "MISC_CASE_UTF8", "ENC_ENCODE_BUFFER_PROC",
                         "TBSPC_TAB_TO_SPACES_PROC"};
#endif
  for (const char* name : names) {
    if (self == nullptr || dlsym(self, name) == nullptr) {
      std::cerr << "marlpad: the program does not export " << name
                << " (build it with ENABLE_EXPORTS)\n";
    }
  }
  if (self != nullptr) dlclose(self);
}

}  // namespace marlpad

#if defined(_WIN32)
#define HOST_PROCEDURE_EXPORT __declspec(dllexport)
#else
#define HOST_PROCEDURE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

// The path as the host would use it: unchanged when it can name a file here, empty when not.
HOST_PROCEDURE_EXPORT StringRecord* HOST_STDCALL ENC_ENCODE_PATH_PROC(StringRecord* path,
                                                                      std::int32_t /*mode*/) {
  const std::string_view text = frame::recordBytes(path);
  return frame::makeTemporaryRecord(marlpad::isUsablePath(text) ? text : std::string_view());
}

// Mode 1: the lower-case fold of UTF-8 text. Other modes give the text unchanged.
HOST_PROCEDURE_EXPORT StringRecord* HOST_STDCALL MISC_CASE_UTF8(StringRecord* text,
                                                                std::int32_t mode) {
  const std::string_view bytes = frame::recordBytes(text);
  if (mode != 1) return frame::makeTemporaryRecord(bytes);
  return frame::makeTemporaryRecord(marlpad::foldLowerUtf8(bytes));
}

// The bytes converted from `source` to `target` encoding through iconv, in a malloc'd buffer
// followed by four zero bytes (a terminator for any unit size); null when the conversion fails.
HOST_PROCEDURE_EXPORT char* HOST_STDCALL
ENC_ENCODE_BUFFER_PROC(const char* target, const char* source, const char* bytes,
                       std::int32_t length, std::int32_t* outLength, std::int32_t, std::int32_t) {
  if (outLength != nullptr) *outLength = 0;
  if (target == nullptr || source == nullptr || length < 0 || (bytes == nullptr && length > 0)) {
    return nullptr;
  }
  const auto converted = marlpad::convertEncoding(
      std::string_view(bytes ? bytes : "", static_cast<std::size_t>(length)), target, source);
  if (!converted || converted->size() > 0x7FFFFFF0u) return nullptr;
  char* buffer = static_cast<char*>(std::malloc(converted->size() + 4));
  if (buffer == nullptr) return nullptr;
  std::memcpy(buffer, converted->data(), converted->size());
  std::memset(buffer + converted->size(), 0, 4);
  if (outLength != nullptr) *outLength = static_cast<std::int32_t>(converted->size());
  return buffer;
}

// Turns the tabs of the active document into spaces, as one undo step. Returns 1 when the text
// changed, 0 when there was no document or no tab.
HOST_PROCEDURE_EXPORT std::int32_t HOST_STDCALL TBSPC_TAB_TO_SPACES_PROC() {
  return marlpad::tabsToSpacesInActiveDocument();
}

}  // extern "C"

// The exported procedures have exactly the types that the plug-ins bind them with.
static_assert(std::is_same_v<decltype(&ENC_ENCODE_PATH_PROC), frame::EncodePathProc>);
static_assert(std::is_same_v<decltype(&MISC_CASE_UTF8), frame::CaseUtf8Proc>);
static_assert(std::is_same_v<decltype(&ENC_ENCODE_BUFFER_PROC), frame::EncodeBufferProc>);
static_assert(std::is_same_v<decltype(&TBSPC_TAB_TO_SPACES_PROC), frame::TabToSpacesProc>);
