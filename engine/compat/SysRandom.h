#pragma once

// <sys/random.h>, with getrandom() where the C library offers only getentropy() (emscripten).
#include <sys/random.h>

#if defined(__EMSCRIPTEN__)
#include <unistd.h>

#include <cerrno>
#include <cstddef>

// Fills at most 256 bytes a call, as getentropy() allows; flags are not used.
inline ssize_t getrandom(void* buffer, std::size_t length, unsigned int /*flags*/) {
  const std::size_t chunk = length < 256 ? length : 256;
  if (getentropy(buffer, chunk) != 0) return -1;
  return static_cast<ssize_t>(chunk);
}
#endif
