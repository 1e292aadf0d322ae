// host_procedures.cpp: loading the host module and the plain-then-decorated name search.
#include "host_procedures.h"

#include <cstdio>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace frame {
namespace {

#if defined(_WIN32)
// The host's full path when loadHostModule found it on disk but not among the loaded modules.
wchar_t pendingHostPath[MAX_PATH];
#endif

void* lookupInModule(void* module, const char* symbol) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), symbol));
#else
  return dlsym(module, symbol);
#endif
}

}  // namespace

HostModule loadHostModule() {
#if defined(_WIN32)
  // The relative path is made absolute against the current directory now, with backslashes, so
  // the loader's search order cannot substitute another marlpad.exe; the running host is found
  // as an already loaded module.
  wchar_t path[MAX_PATH];
  DWORD length = GetFullPathNameW(L"..\\marlpad.exe", MAX_PATH, path, nullptr);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  if (HMODULE loaded = GetModuleHandleW(path)) return loaded;
  std::memcpy(pendingHostPath, path, (length + 1) * sizeof(wchar_t));
  return nullptr;
#else
  // The host executable is the running program and exports its procedures dynamically.
  return dlopen(nullptr, RTLD_NOW);
#endif
}

HostModule loadPendingHostModule() {
#if defined(_WIN32)
  if (pendingHostPath[0] == L'\0') return nullptr;
  HMODULE module = LoadLibraryW(pendingHostPath);
  pendingHostPath[0] = L'\0';
  return module;
#else
  return nullptr;
#endif
}

void pinPluginModule() {
#if defined(_WIN32)
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&pinPluginModule), &self);
#endif
}

void* bindProcedureBy(SymbolLookup lookup, void* context, const char* name, int argumentBytes) {
  if (lookup == nullptr || name == nullptr) return nullptr;
  if (void* found = lookup(context, name)) return found;
  if (std::strchr(name, '@') != nullptr) return nullptr;
  std::string decorated;
  for (int bytes = 0; bytes <= kMaxArgumentBytes; bytes += 4) {
    if (argumentBytes >= 0 && bytes != argumentBytes) continue;
    decorated = name;
    decorated += '@';
    decorated += std::to_string(bytes);
    if (void* found = lookup(context, decorated.c_str())) return found;
  }
  return nullptr;
}

void* bindHostProcedure(HostModule module, const char* name, int argumentBytes) {
  if (module == nullptr) return nullptr;
  return bindProcedureBy(lookupInModule, module, name, argumentBytes);
}

}  // namespace frame
