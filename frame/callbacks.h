// callbacks.h: IUP keeps every callback as an Icallback, whatever its signature; the code that
// sets one and the code that calls one cast between the two. Both casts go through void (*)(),
// the generic function pointer type, which GCC converts without a warning and IUP uses itself.
#ifndef FRAME_CALLBACKS_H
#define FRAME_CALLBACKS_H

#include <iup.h>

namespace frame {

// `function` as the toolkit stores it. REQUIRES: the callback it is set as has its signature.
template <typename Function>
Icallback asCallback(Function* function) {
  return reinterpret_cast<Icallback>(reinterpret_cast<void (*)()>(function));
}

// A stored callback as a function of the signature its name has; null stays null.
template <typename Function>
Function* fromCallback(Icallback callback) {
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(callback));
}

}  // namespace frame

#endif  // FRAME_CALLBACKS_H
