// callback_cast.h: IUP stores every callback as Icallback and the caller casts it back to the
// signature the callback's name has. The cast goes through void (*)(), the one function pointer
// type that GCC lets convert without a warning.
#ifndef HOST_CALLBACK_CAST_H
#define HOST_CALLBACK_CAST_H

namespace marlpad {

template <typename To, typename From>
To callbackCast(From function) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

}  // namespace marlpad

#endif  // HOST_CALLBACK_CAST_H
