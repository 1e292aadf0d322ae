// host_plugins.cpp: finding, loading and starting the plug-ins of the host's plugins/ folder.
// Libraries load in file-name order with the working directory set to plugins/ (a plug-in may
// open "../marlpad.exe" at load); the host then returns to its own folder and calls each
// INITPLUGINPROC with the record, in the same order.
#if defined(_WIN32)
#include "platform_win.h"
#else
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "file_system.h"
#include "folder_walk.h"
#include "host_state.h"

namespace marlpad {
namespace {

using InitPluginProc = std::int32_t(HOST_STDCALL*)(frame::HostRecord* record, std::int32_t,
                                                   std::int32_t, std::int32_t);
using HotKeysPluginProc = std::int32_t(HOST_STDCALL*)(std::int32_t key);

// Plain name first, then the stdcall-decorated one that a Windows build exports.
void* findEntryPoint(void* module, const char* plain, const char* decorated) {
  // A null result means that neither name is exported; the caller decides whether that matters,
  // since it differs for the two procedures looked up.
  void* entry = dlsym(module, plain);
  return entry != nullptr ? entry : dlsym(module, decorated);
}

// The libraries in folder (files, or links to files, named *.so or *.dll), by name.
std::vector<std::string> pluginNames(const std::string& folder) {
#if defined(_WIN32)
  const char* const kLibraryExtension = ".dll";
#else
  const char* const kLibraryExtension = ".so";
#endif
  std::vector<files::FolderEntry> entries;
  files::utf8FileSystem().listFolder(folder, entries);
  std::vector<std::string> names;
  for (const files::FolderEntry& entry : entries) {
    if (std::filesystem::path(entry.name).extension() == kLibraryExtension &&
        entry.kind == files::EntryKind::regular) {
      names.push_back(entry.name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void loadPlugins(HostState& state) {
  const std::string folder = state.hostDir + "/plugins";
  const std::vector<std::string> names = pluginNames(folder);
  if (names.empty()) return;

  files::FileSystem& disk = files::utf8FileSystem();
  if (!disk.changeDirectory(folder)) std::cerr << "marlpad: cannot enter " << folder << "\n";
  std::vector<void*> modules;
  for (const std::string& name : names) {
    LoadedPlugin plugin;
    plugin.name = name;
    plugin.path = files::joinPath(folder, name);
    void* module = dlopen(plugin.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = dlerror();
      plugin.error = why ? why : "cannot be loaded";
    } else {
      state.pluginModules.push_back(module);
    }
    modules.push_back(module);
    state.plugins.push_back(plugin);
  }
  if (!disk.changeDirectory(state.hostDir))
    std::cerr << "marlpad: cannot return to the host folder\n";

  for (std::size_t i = 0; i < state.plugins.size(); ++i) {
    LoadedPlugin& plugin = state.plugins[i];
    if (modules[i] == nullptr) {
      std::cerr << "marlpad: plug-in " << plugin.name << " not loaded: " << plugin.error << "\n";
      continue;
    }
    auto init = reinterpret_cast<InitPluginProc>(
        findEntryPoint(modules[i], "INITPLUGINPROC", "INITPLUGINPROC@16"));
    auto hotKeys = reinterpret_cast<HotKeysPluginProc>(
        findEntryPoint(modules[i], "HOTKEYSPLUGINPROC", "HOTKEYSPLUGINPROC@4"));
    if (hotKeys != nullptr) {
      plugin.hasHotKeys = true;
      state.hotKeyProcs.push_back(hotKeys);
    }
    if (init == nullptr) {
      plugin.error = "no INITPLUGINPROC";
      std::cerr << "marlpad: plug-in " << plugin.name << " has no INITPLUGINPROC\n";
      continue;
    }
    plugin.hasInit = true;
    plugin.initResult = init(hostRecord(), 0, 0, 0);
  }
}

void unloadPlugins(HostState& state) {
  // Unloads in reverse load order, so a later plug-in goes before those loaded ahead of it.
  for (auto it = state.pluginModules.rbegin(); it != state.pluginModules.rend(); ++it) {
    dlclose(*it);
  }
  state.pluginModules.clear();
  // These pointers lead into the libraries just closed, so none may be called from here on.
  state.hotKeyProcs.clear();
}

}  // namespace marlpad
