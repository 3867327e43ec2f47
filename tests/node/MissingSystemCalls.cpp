// Linux calls that the test support reaches and emscripten's libc has not: each fails as an
// unknown call does there, so a test that needs one skips or is left out of the node build.
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>

#include <cerrno>

extern "C" {

int unshare(int) {
  errno = ENOSYS;
  return -1;
}

int mount(const char*, const char*, const char*, unsigned long, const void*) {
  errno = ENOSYS;
  return -1;
}

int umount2(const char*, int) {
  errno = ENOSYS;
  return -1;
}

int prctl(int, ...) {
  errno = ENOSYS;
  return -1;
}
}
