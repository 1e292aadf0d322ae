// IupConfig: "GROUP.KEY" attributes on a plain user element, saved to and loaded from a text
// file of "[group]" headers and "key=value" lines. Unlike IUP, saving keeps every variable (IUP
// considers only the first 500 attributes) and names have no length limit.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file_read.h"
#include "file_replace.h"
#include "iup.h"
#include "iup_config.h"
#include "iup_config_file.h"
#include "iup_object.h"

const iClass* iupUserClass();

namespace {

#ifdef _WIN32
constexpr const char* kEol = "\r\n";
#else
constexpr const char* kEol = "\n";
#endif

std::string iVarName(const char* group, const char* key) {
  std::string n = group ? std::string(group) + "." : std::string();
  return n + (key ? key : "");
}

// APP_FILENAME, else a name made from APP_NAME (and APP_PATH with APP_CONFIG=YES); empty when
// neither is set.
std::string iFileName(Ihandle* ih) {
  if (const char* f = IupGetAttribute(ih, "APP_FILENAME")) return f;
  const char* app = IupGetAttribute(ih, "APP_NAME");
  if (!app) return {};
  std::string name;
#ifdef _WIN32
  if (iupStrBoolean(IupGetAttribute(ih, "APP_CONFIG"))) {
    const char* path = IupGetAttribute(ih, "APP_PATH");
    name = std::string(path ? path : "") + app + ".cfg";
  } else {
    std::string base;
    if (iupStrBoolean(IupGetAttribute(ih, "APP_SYSTEMPATH"))) {
      const char* a = std::getenv("APPDATA");
      base = a ? a : "";
    } else {
      const char* d = std::getenv("HOMEDRIVE");
      const char* p = std::getenv("HOMEPATH");
      base = std::string(d ? d : "") + (p ? p : "");
    }
    name = base + "\\" + app + ".cfg";
  }
#else
  if (iupStrBoolean(IupGetAttribute(ih, "APP_CONFIG"))) {
    const char* path = IupGetAttribute(ih, "APP_PATH");
    name = std::string(path ? path : "") + "." + app;
  } else {
    const char* home = std::getenv("HOME");
    name = std::string(home ? home : "") + "/." + app;
  }
#endif
  return name;
}

}  // namespace

Ihandle* IupConfig(void) {
  return iupCreate(iupUserClass());
}

int IupConfigSave(Ihandle* ih) {
  if (!iupCheck(ih)) return -3;
  std::string file = iFileName(ih);
  if (file.empty()) return -3;
  iupTableSet(ih, "FILENAME", file.c_str(), true);
  std::vector<std::pair<std::string, std::string>> vars;
  for (auto& [name, v] : ih->attribs)
    if (name.find('.') != std::string::npos && name.compare(0, 4, "_IUP") != 0)
      vars.emplace_back(name, v.ptr);
  std::string out = iConfigFormat(std::move(vars), kEol);
  // Replaced as a whole: a full disk or a read-only file leaves the old file as it was.
  const files::ReplaceOutcome saved = files::replaceFile(files::platformFileSystem(), file, out);
  if (saved.ok()) return 0;
  const bool opened = saved.failedStep == files::ReplaceStep::write ||
                      saved.failedStep == files::ReplaceStep::sync ||
                      saved.failedStep == files::ReplaceStep::rename;
  return opened ? -2 : -1;
}

int IupConfigLoad(Ihandle* ih) {
  if (!iupCheck(ih)) return -3;
  std::string file = iFileName(ih);
  if (file.empty()) return -3;
  iupTableSet(ih, "FILENAME", file.c_str(), true);
  std::string data;
  const files::ReadOutcome read = files::readWholeFile(files::platformFileSystem(), file, data);
  // A file that cannot be opened (missing, no rights, no plain file) is -1, a failed read -2.
  const bool unopened = read.result == files::ReadResult::missing ||
                        read.result == files::ReadResult::notRegular || read.error == EACCES ||
                        read.error == EPERM;
  if (!read.ok()) return unopened ? -1 : -2;
  for (iConfigEntry& e : iConfigParse(data))
    iupTableSet(ih, e.name, e.value.c_str(), true);  // merges into what is there
  return 0;
}

void IupConfigSetVariableStr(Ihandle* ih, const char* group, const char* key, const char* value) {
  if (!iupCheck(ih) || !key) return;
  iupTableSet(ih, iVarName(group, key), value, true);
}

const char* IupConfigGetVariableStr(Ihandle* ih, const char* group, const char* key) {
  if (!iupCheck(ih) || !key) return nullptr;
  return iupTableGet(ih, iVarName(group, key));
}

void IupConfigSetVariableInt(Ihandle* ih, const char* group, const char* key, int value) {
  IupConfigSetVariableStr(ih, group, key, std::to_string(value).c_str());
}

int IupConfigGetVariableInt(Ihandle* ih, const char* group, const char* key) {
  const char* v = IupConfigGetVariableStr(ih, group, key);
  int n = 0;
  if (iupStrToInt(v, &n)) return n;
  return iupStrBoolean(v) ? 1 : 0;
}

const char* IupConfigGetVariableStrDef(Ihandle* ih, const char* group, const char* key,
                                       const char* def) {
  const char* v = IupConfigGetVariableStr(ih, group, key);
  return v ? v : def;
}

int IupConfigGetVariableIntDef(Ihandle* ih, const char* group, const char* key, int def) {
  if (!IupConfigGetVariableStr(ih, group, key)) return def;
  return IupConfigGetVariableInt(ih, group, key);
}
