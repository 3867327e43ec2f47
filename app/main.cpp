#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/CommandLine.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // The service threads allocate little; in the main heap it costs no arena of its own each,
  // and what they free goes back to the system with the rest (WindowRunner's malloc_trim).
  mallopt(M_ARENA_MAX, 1);
#endif
  return ripen::app::runCommandLine(argc, argv);
}
