// chain_plugin.cpp: a tiny plug-in that shows the whole chain between the host and a plug-in.
// Its INITPLUGINPROC reads back every field of the host record and installs a toolbar button
// ("Chain check") whose action reads the active document's editor and calls each host
// procedure, bound through the platform loader by its plain or stdcall-decorated name. All it
// sees goes into the host's settings configuration, group "Chain", for the test to check.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <iup.h>
#include <iup_config.h>

#include "frame/host_record.h"

namespace {

using frame::HostField;
using frame::StringRecord;

// Null until INITPLUGINPROC stores the host's pointer. The field readers and report() use it
// without a test, so nothing may call them earlier.
frame::HostRecord* hostRecord = nullptr;
const char* const kGroup = "Chain";

std::string currentDirectory() {
  char buffer[4096];
  // getcwd fails when the path does not fit the buffer, and the report then shows "(unknown)".
  return getcwd(buffer, sizeof buffer) ? buffer : "(unknown)";
}

// Taken when the loader runs the library's initializers.
const std::string directoryAtLoad = currentDirectory();

template <typename T>
T readField(HostField field) {
  T value{};
  // Fields are found by byte offset, so the value is copied out bytewise, with no demand on its
  // alignment. T must have exactly the field's size, as sizeof value bytes are read.
  std::memcpy(&value,
              reinterpret_cast<const unsigned char*>(hostRecord) + frame::hostFieldOffset(field),
              sizeof value);
  return value;
}

Ihandle* editorSlot(int position) {
  Ihandle* editor = nullptr;
  // The slots are pointer-sized and lie one after another: with 8-byte pointers, position 2 starts
  // 16 bytes into the table. The position is not range-checked here.
  std::memcpy(&editor,
              reinterpret_cast<const unsigned char*>(hostRecord) +
                  frame::hostFieldOffset(HostField::editors) + position * sizeof(void*),
              sizeof editor);
  return editor;
}

const char* languageGroup() {
  // Points into the record itself, where the text is stored inline, so it is valid only as long as
  // the record is.
  return reinterpret_cast<const char*>(hostRecord) +
         frame::hostFieldOffset(HostField::languageGroup);
}

void report(const char* key, const std::string& value) {
  IupConfigSetVariableStr(readField<Ihandle*>(HostField::settingsConfig), kGroup, key,
                          value.c_str());
}

std::string pointerText(const void* pointer) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", pointer);
  return buffer;
}

std::string orNull(const char* text) {
  // The IUP getters return null for an unset value, and a std::string must not be built from null.
  return text ? text : "(null)";
}

// The plain name first, then name@0, name@4, ... name@252.
void* bindHostProcedure(const char* name) {
  void* self = dlopen(nullptr, RTLD_NOW);
  if (self == nullptr) return nullptr;
  void* proc = dlsym(self, name);
  // A stdcall decoration ends in the argument bytes, a multiple of four. The loop stops at the
  // first name found, so the plain name wins over a decorated one.
  for (int bytes = 0; proc == nullptr && bytes <= 252; bytes += 4) {
    proc = dlsym(self, (std::string(name) + "@" + std::to_string(bytes)).c_str());
  }
  // Drops only the reference taken above. The handle is the running program's, which stays loaded,
  // so proc remains valid.
  dlclose(self);
  return proc;
}

// Takes over a temporary record: copies its text and frees the record and its bytes.
std::string takeRecord(StringRecord* record) {
  if (record == nullptr) return "(null record)";
  // The length field also carries the temporary flag. Both are separated as unsigned values, and
  // the flag must be masked off before the length counts bytes.
  const bool temporary = (static_cast<std::uint32_t>(record->length) & frame::kTemporaryFlag) != 0;
  const std::uint32_t length = static_cast<std::uint32_t>(record->length) & ~frame::kTemporaryFlag;
  std::string text = record->data ? std::string(record->data, length) : std::string();
  // The bytes go first, because their pointer is held in the record. Both blocks must come from
  // malloc, whether or not the flag is set.
  std::free(record->data);
  std::free(record);
  return temporary ? text : "(not temporary) " + text;
}

int chainCheck(Ihandle*) {
  Ihandle* tabs = readField<Ihandle*>(HostField::documentTabs);
  const int position = IupGetInt(tabs, "VALUEPOS");
  Ihandle* editor = editorSlot(position);
  report("activePosition", std::to_string(position));
  report("activeEditor", pointerText(editor));
  report("activeTitle", orNull(IupGetAttributeId(tabs, "TABTITLE", position)));
  report("activeEditorClass", editor ? orNull(IupGetClassName(editor)) : "(none)");
  report("textBefore", editor ? orNull(IupGetAttribute(editor, "VALUE")) : "(none)");

  auto encodePath =
      reinterpret_cast<frame::EncodePathProc>(bindHostProcedure("ENC_ENCODE_PATH_PROC"));
  auto caseUtf8 = reinterpret_cast<frame::CaseUtf8Proc>(bindHostProcedure("MISC_CASE_UTF8"));
  auto encodeBuffer =
      reinterpret_cast<frame::EncodeBufferProc>(bindHostProcedure("ENC_ENCODE_BUFFER_PROC"));
  auto tabToSpaces =
      reinterpret_cast<frame::TabToSpacesProc>(bindHostProcedure("TBSPC_TAB_TO_SPACES_PROC"));
  // One digit per procedure, in the order bound above: "1101" means that only encodeBuffer was not
  // found. Written before the early return, so the test can see which one is absent.
  report("bound", std::string(encodePath ? "1" : "0") + (caseUtf8 ? "1" : "0") +
                      (encodeBuffer ? "1" : "0") + (tabToSpaces ? "1" : "0"));
  if (!encodePath || !caseUtf8 || !encodeBuffer || !tabToSpaces) return IUP_DEFAULT;

  char path[] = "TEMPLATES/Loop.txt";
  // The length leaves out the closing zero and the last member counts it: 18 and 19 here.
  StringRecord pathRecord{path, static_cast<std::int32_t>(std::strlen(path)),
                          static_cast<std::int32_t>(sizeof path)};
  report("encodePath", takeRecord(encodePath(&pathRecord, 0)));

  char mixed[] = "ÄÖÜ Straße ABC";
  StringRecord caseRecord{mixed, static_cast<std::int32_t>(std::strlen(mixed)),
                          static_cast<std::int32_t>(sizeof mixed)};
  report("caseUtf8", takeRecord(caseUtf8(&caseRecord, 1)));

  // One, two and three bytes in UTF-8, six in all. As UTF-16LE without a byte order mark they are
  // also six, reported as "6:6100e900ac20".
  const char utf8[] = "aé€";
  std::int32_t wideLength = -1;
  char* wide = encodeBuffer("UTF-16LE", "UTF-8", utf8, static_cast<std::int32_t>(std::strlen(utf8)),
                            &wideLength, 0, 0);
  std::string wideHex;
  for (std::int32_t i = 0; wide != nullptr && i < wideLength; ++i) {
    char byte[4];
    // UTF-16 text holds zero bytes that would cut a C string short, hence hex. The cast keeps a
    // byte such as e9 from being sign-extended to more than two digits.
    std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(wide[i]));
    wideHex += byte;
  }
  report("encodeBuffer", wide ? std::to_string(wideLength) + ":" + wideHex : "(null)");
  std::int32_t backLength = -1;
  char* back =
      wide ? encodeBuffer("UTF-8", "UTF-16LE", wide, wideLength, &backLength, 0, 0) : nullptr;
  report("encodeBufferBack",
         back ? std::string(back, static_cast<std::size_t>(backLength)) : "(null)");
  // Freed only now, since the conversion back reads wide. Either pointer may be null, which free
  // accepts.
  std::free(wide);
  std::free(back);

  report("tabToSpacesResult", std::to_string(tabToSpaces()));
  // Read from the same editor as "textBefore", so the two values show what tabToSpaces changed.
  report("textAfter", editor ? orNull(IupGetAttribute(editor, "VALUE")) : "(none)");
  return IUP_DEFAULT;
}

}  // namespace

PLUGIN_EXPORT std::int32_t HOST_STDCALL INITPLUGINPROC(frame::HostRecord* record, std::int32_t,
                                                       std::int32_t, std::int32_t) {
  if (record == nullptr) return 0;
  hostRecord = record;
  Ihandle* settings = readField<Ihandle*>(HostField::settingsConfig);
  if (settings == nullptr) return 0;
  Ihandle* mainDialog = readField<Ihandle*>(HostField::mainDialog);
  Ihandle* tabs = readField<Ihandle*>(HostField::documentTabs);
  Ihandle* toolbar = readField<Ihandle*>(HostField::toolbarBox);
  Ihandle* hostCaptions = readField<Ihandle*>(HostField::hostCaptions);
  Ihandle* pluginCaptions = readField<Ihandle*>(HostField::pluginCaptions);
  Ihandle* anchor = readField<Ihandle*>(HostField::menuAnchorItem);
  // Three steps up: from the item to its menu, to the submenu holding that, to the menu bar.
  Ihandle* menuBar = IupGetParent(IupGetParent(IupGetParent(anchor)));

  report("directoryAtLoad", directoryAtLoad);
  // Differs from "directoryAtLoad" when the working directory changed between loading and this
  // call.
  report("directoryAtInit", currentDirectory());
  report("mainDialog", pointerText(mainDialog));
  report("mainDialogClass", orNull(IupGetClassName(mainDialog)));
  report("documentTabs", pointerText(tabs));
  report("tabCount", std::to_string(IupGetChildCount(tabs)));
  report("toolbarBox", pointerText(toolbar));
  report("toolbarCount", std::to_string(IupGetChildCount(toolbar)));
  report("settingsConfig", pointerText(settings));
  report("hostCaptions", pointerText(hostCaptions));
  report("pluginCaptions", pointerText(pluginCaptions));
  report("menuAnchorItem", pointerText(anchor));
  report("menuBar", pointerText(menuBar));
  report("editMenuTitle", orNull(IupGetAttribute(IupGetChild(menuBar, 1), "TITLE")));
  report("languageGroup", languageGroup());
  report("okCaption",
         orNull(IupConfigGetVariableStr(hostCaptions, languageGroup(), "optionbtnok")));
  report("extEditCaption",
         orNull(IupConfigGetVariableStr(pluginCaptions, languageGroup(), "plug_extedit")));
  report("editorSlot0", pointerText(editorSlot(0)));

  Ihandle* button = IupButton(nullptr, nullptr);
  IupSetAttribute(button, "TIP", "Chain check");
  IupSetCallback(button, "ACTION", chainCheck);
  IupAppend(toolbar, button);
  // The button needs its parent before it can be mapped, and the refresh then gives it a place
  // among the toolbar's children.
  IupMap(button);
  IupRefreshChildren(toolbar);
  return 1;
}

// Every key the host passes on, in order, as decimal codes joined by ",".
PLUGIN_EXPORT std::int32_t HOST_STDCALL HOTKEYSPLUGINPROC(std::int32_t key) {
  static std::string keys;
  if (hostRecord == nullptr) return 1;
  // The text grows over all calls and replaces the stored value each time: keys 65 and 66 give
  // "65", then "65,66".
  keys += (keys.empty() ? "" : ",") + std::to_string(key);
  report("hotKeys", keys);
  return 1;
}
