// platform_win.h: what the host needs of Windows, in the form its POSIX code uses elsewhere:
// the loader calls (dlopen and friends over LoadLibrary) and the lower case of a character.
// Paths are UTF-8; the wide Windows calls take them. (The disk, the executable's path, folders
// and the absolute-path rule are reached through files/, as on every platform.)
#ifndef HOST_PLATFORM_WIN_H
#define HOST_PLATFORM_WIN_H

#if defined(_WIN32)

#include <string>

// The loader, as <dlfcn.h> offers it. dlopen(nullptr) is the running executable; the flags
// are accepted and ignored (Windows binds every import at load).
#define RTLD_NOW 2
#define RTLD_LOCAL 0
void* dlopen(const char* path, int flags);
void* dlsym(void* module, const char* name);
int dlclose(void* module);
// The last loader failure as text, or null when there was none since the last call.
const char* dlerror();

namespace marlpad::platform {

// The lower case of one code point by the system's Unicode tables, independent of the user's
// locale (code points above U+FFFF as surrogate pairs).
char32_t lowerCodePoint(char32_t code);

}  // namespace marlpad::platform

#endif  // _WIN32

#endif  // HOST_PLATFORM_WIN_H
