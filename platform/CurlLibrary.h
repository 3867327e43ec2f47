#pragma once

#include <curl/curl.h>

namespace platform {

// libcurl, loaded when the first transfer needs it (dlopen("libcurl.so.4")) rather than with
// the program: it brings some 35 libraries (TLS, LDAP, Kerberos, SSH, ...) whose loading took
// about 5 ms of every start before the first frame. The functions the game calls, resolved once.
class CurlLibrary {
 public:
  // The library, loaded and initialised (curl_global_init) on the first call from whichever
  // thread; null when it is missing or does not initialise (logged once).
  static const CurlLibrary* get();

  CURL* (*easyInit)();
  void (*easyCleanup)(CURL*);
  CURLcode (*easySetopt)(CURL*, CURLoption, ...);
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
  const char* (*easyStrerror)(CURLcode);
  CURLM* (*multiInit)();
  CURLMcode (*multiCleanup)(CURLM*);
  CURLMcode (*multiAddHandle)(CURLM*, CURL*);
  CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
  CURLMcode (*multiPerform)(CURLM*, int*);
  CURLMcode (*multiPoll)(CURLM*, curl_waitfd*, unsigned int, int, int*);
  CURLMsg* (*multiInfoRead)(CURLM*, int*);

 private:
  CurlLibrary() = default;
  static const CurlLibrary* load();
};

}  // namespace platform
