#include "platform/CurlLibrary.h"

#include <dlfcn.h>

#include <string>

#include "engine/log/Debug.h"

namespace platform {

namespace {

constexpr const char* kLibrary = "libcurl.so.4";

template <class Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
  static const CurlLibrary* const library = load();
  return library;
}

const CurlLibrary* CurlLibrary::load() {
  // Kept for the rest of the run, as a library linked with the program would be.
  void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    engine::Debug::LogWarning(std::string("HTTP: ") + kLibrary + " cannot be loaded: " + (why ? why : "unknown reason"));
    return nullptr;
  }
  auto* curl = new CurlLibrary();
  CURLcode (*globalInit)(long) = nullptr;
  const bool resolved = resolve(handle, "curl_global_init", globalInit) && resolve(handle, "curl_easy_init", curl->easyInit) &&
                        resolve(handle, "curl_easy_cleanup", curl->easyCleanup) &&
                        resolve(handle, "curl_easy_setopt", curl->easySetopt) &&
                        resolve(handle, "curl_easy_getinfo", curl->easyGetinfo) &&
                        resolve(handle, "curl_easy_strerror", curl->easyStrerror) &&
                        resolve(handle, "curl_multi_init", curl->multiInit) &&
                        resolve(handle, "curl_multi_cleanup", curl->multiCleanup) &&
                        resolve(handle, "curl_multi_add_handle", curl->multiAddHandle) &&
                        resolve(handle, "curl_multi_remove_handle", curl->multiRemoveHandle) &&
                        resolve(handle, "curl_multi_perform", curl->multiPerform) &&
                        resolve(handle, "curl_multi_poll", curl->multiPoll) &&
                        resolve(handle, "curl_multi_info_read", curl->multiInfoRead);
  if (!resolved) {
    engine::Debug::LogWarning(std::string("HTTP: ") + kLibrary + " lacks a function the game calls");
  } else if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    engine::Debug::LogWarning(std::string("HTTP: ") + kLibrary + " does not initialise");
  } else {
    return curl;
  }
  delete curl;
  dlclose(handle);
  return nullptr;
}

}  // namespace platform
