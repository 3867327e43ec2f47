#include "platform/HttpConfigSource.h"

#include <curl/curl.h>

#include <memory>

namespace platform {

namespace {

constexpr int kPollMs = 50;

struct Body {
  std::string text;
  bool tooLarge = false;
};

std::size_t append(char* data, std::size_t size, std::size_t count, void* user) {
  auto& body = *static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  if (body.text.size() + bytes > ConfigSource::kMaxBytes) {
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

}  // namespace

bool HttpConfigSource::clientStarts() {
  static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return started;
}

ConfigSource::Answer HttpConfigSource::fetch(const std::atomic<bool>& cancelled) {
  if (!clientStarts()) return {false, "the HTTP client could not start"};
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
  if (!easy || !multi) return {false, "the HTTP client could not start"};
  Body body;
  curl_easy_setopt(easy.get(), CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy.get(), CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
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
  if (body.tooLarge) return {false, "the answer is larger than 256 KiB"};
  if (result != CURLE_OK) return {false, curl_easy_strerror(result)};
  long status = 0;
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return {false, "the server answered " + std::to_string(status)};
  return {true, std::move(body.text)};
}

}  // namespace platform
