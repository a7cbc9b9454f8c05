// The bits of a value read as another type of the same size, as std::bit_cast does
// (which some C++ libraries, the browser build's among them, do not have).
#pragma once

#include <cstring>
#include <type_traits>

namespace platform {

template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace platform
