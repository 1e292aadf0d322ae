// host_procedures.h: finding the host module and binding the procedures it exports.
//
// On Windows the host executable is loaded by the path "../marlpad.exe" (resolved against the
// current directory at the moment of the call); on Linux the host is the running program, so the
// module is the process itself (dlopen(NULL)). Names are tried plain first, then stdcall-decorated.
#ifndef FRAME_HOST_PROCEDURES_H
#define FRAME_HOST_PROCEDURES_H

namespace frame {

// A loaded module: an HMODULE on Windows, a dlopen handle elsewhere; null when not loaded.
using HostModule = void*;

// Any byte count is accepted in a decorated name.
inline constexpr int kAnyArgumentBytes = -1;
// The largest byte count tried in a decorated name.
inline constexpr int kMaxArgumentBytes = 252;

// The host module, or null when it cannot be loaded. The handle is never released. Safe at
// library load: on Windows it only finds "..\\marlpad.exe" (made absolute against the current
// directory now) among the modules already loaded, which the running host is; when that module
// is not loaded yet its path is kept for loadPendingHostModule, because mapping an executable
// under the loader lock is forbidden.
HostModule loadHostModule();

// Windows: maps the host that loadHostModule found on disk but not loaded, once; null when
// nothing is pending and on other systems. Call it first thing in INITPLUGINPROC.
HostModule loadPendingHostModule();

// Keeps the plug-in that holds this frame loaded for the rest of the process, once it has handed
// callback addresses to the toolkit, so that a host unloading it cannot leave the toolkit calling
// into unmapped code. Windows only (the module is pinned); elsewhere it does nothing, because
// there the host stand-in unloads plug-ins only after the toolkit is closed.
void pinPluginModule();

// Looks `name` up in a module: the plain name; then, when it has no '@', "name@0", "name@4", ...
// "name@252", taking the first found. With argumentBytes >= 0 only "name@<argumentBytes>" is
// accepted among the decorated names, so a callee that would pop a different number of bytes is
// never bound. Returns null for a null module or name, or when nothing is found.
void* bindHostProcedure(HostModule module, const char* name, int argumentBytes = kAnyArgumentBytes);

// The same search over any symbol lookup (a test's fake module, for instance).
using SymbolLookup = void* (*)(void* context, const char* symbol);
void* bindProcedureBy(SymbolLookup lookup, void* context, const char* name,
                      int argumentBytes = kAnyArgumentBytes);

}  // namespace frame

#endif  // FRAME_HOST_PROCEDURES_H
