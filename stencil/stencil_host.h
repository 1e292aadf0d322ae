// stencil_host.h: what the templates plug-in takes from the host process: the two host
// procedures (bound at library load), the host directory, and the store built from them.
#ifndef STENCIL_STENCIL_HOST_H
#define STENCIL_STENCIL_HOST_H

#include <string>

#include "stencil_store.h"

namespace stencil {

// Binds ENC_ENCODE_PATH_PROC and MISC_CASE_UTF8 from the host module, then sets the separator.
void bindStencilHost();

// Binds the two procedures from a host that could only be mapped after library load (Windows);
// does nothing when there is none.
void bindPendingStencilHost();

// The host's path conversion (mode 0) of path; the path itself when the host does not export it.
std::string convertPath(const std::string& path);

// The host's UTF-8 lower-case fold (mode 1) of text; plain ASCII lower-casing when the host does
// not export it.
std::string foldCase(const std::string& text);

// The folder of the running program's executable (not of this library), no trailing separator;
// "" when it cannot be found.
std::string executableDirectory();

// The store over the host directory, the host procedures and the platform's file system.
TemplateStore pluginStore();

}  // namespace stencil

#endif  // STENCIL_STENCIL_HOST_H
