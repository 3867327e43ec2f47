#include "platform/HttpGet.h"

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string_view>

namespace platform {

namespace {

constexpr int kPollMs = 50;

struct Body {
  std::string text;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
};

std::size_t append(char* data, std::size_t size, std::size_t count, void* user) {
  auto& body = *static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  if (body.text.size() + bytes > body.maxBytes) {
    body.tooLarge = true;
    return 0;
  }
  body.text.append(data, bytes);
  return bytes;
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// A file: address has no status; http and https must answer 200.
std::optional<std::string> statusProblem(CURL* easy) {
  const char* scheme = nullptr;
  curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
  if (scheme && std::string_view(scheme) == "FILE") return std::nullopt;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (status == 200) return std::nullopt;
  return "the server answered " + std::to_string(status);
}

}  // namespace

bool HttpGet::clientStarts() {
  static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return started;
}

HttpGet::Answer HttpGet::fetch(const Request& request, const std::atomic<bool>& cancelled) {
  if (!clientStarts()) return {false, "the HTTP client could not start"};
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) return {false, "the HTTP client could not start"};
  Body body;
  body.maxBytes = request.maxBytes;
  curl_easy_setopt(easy.get(), CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, request.protocols.c_str());
  curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, append);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
  curl_multi_add_handle(multi.get(), easy.get());

  int running = 1;
  while (running && !cancelled.load(std::memory_order_acquire)) {
    if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
    if (running) curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
  }
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }
  curl_multi_remove_handle(multi.get(), easy.get());

  if (cancelled.load(std::memory_order_acquire) && running) return {false, "the fetch was cancelled"};
  if (body.tooLarge) return {false, "the answer is larger than " + describeSize(request.maxBytes)};
  if (result != CURLE_OK) return {false, curl_easy_strerror(result)};
  if (auto problem = statusProblem(easy.get())) return {false, std::move(*problem)};
  return {true, std::move(body.text)};
}

}  // namespace platform
