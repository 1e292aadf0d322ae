// load_hooks.h: work a plug-in does when its library is loaded and unloaded.
//
// Define one LoadHooks object at namespace scope in the plug-in: the loader constructs it while
// it maps the library, before any entry point runs, and destroys it when the library is
// unloaded (or at exit). On Windows both run under the loader lock, so the hooks must not load
// other modules.
#ifndef FRAME_LOAD_HOOKS_H
#define FRAME_LOAD_HOOKS_H

namespace frame {

class LoadHooks {
 public:
  // Runs `load` now; `unload` (may be null) runs when the object is destroyed.
  explicit LoadHooks(void (*load)(), void (*unload)() = nullptr) : unload_(unload) {
    if (load != nullptr) load();
  }
  ~LoadHooks() {
    if (unload_ != nullptr) unload_();
  }
  LoadHooks(const LoadHooks&) = delete;
  LoadHooks& operator=(const LoadHooks&) = delete;

 private:
  void (*unload_)();
};

}  // namespace frame

#endif  // FRAME_LOAD_HOOKS_H
