// Included before every source of the browser build: the parts of C++20 the sources use that
// the libc++ of Debian's emscripten (3.1.6) does not have yet, made from the compiler's builtins.
#pragma once

#include <bit>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
