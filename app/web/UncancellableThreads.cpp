// Every thread the page starts waits in one piece. Emscripten's condition-variable and futex
// waits are cancellation points, and a thread that may be cancelled sleeps in slices of 100 ms
// to look for a cancel: each waiting thread of the game's would wake ten times a second at rest.
// The game never cancels a thread, so each one starts with cancellation disabled
// (pthread_create is wrapped at link time: -Wl,--wrap=pthread_create).
#include <pthread.h>

extern "C" int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                                     void* argument);

namespace {

struct ThreadStart {
  void* (*routine)(void*);
  void* argument;
};

void* startUncancellable(void* start) {
  const ThreadStart what = *static_cast<ThreadStart*>(start);
  delete static_cast<ThreadStart*>(start);
  pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, nullptr);
  return what.routine(what.argument);
}

}  // namespace

extern "C" int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                                     void* argument) {
  auto* start = new ThreadStart{routine, argument};
  const int result = __real_pthread_create(thread, attributes, &startUncancellable, start);
  if (result != 0) delete start;
  return result;
}
