// The page loads no library at run time (the build links everything), and emscripten's own
// dlopen stops the program. With the link's --wrap=dlopen a dlopen fails instead, as it does on
// a desktop without the library, so code that loads an optional one (ALSA's quiet handler)
// goes on without it.
extern "C" void* __wrap_dlopen(const char* /*file*/, int /*mode*/) { return nullptr; }
