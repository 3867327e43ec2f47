#include "platform/HttpGet.h"

#include "platform/CurlLibrary.h"

#include <memory>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// The longest single wait for network activity, and so about how late a cancel is noticed.
constexpr int kPollMs = 50;

struct Body {
  std::string text;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
};

// Returning fewer bytes than were offered makes libcurl abort the transfer; tooLarge records that
// the cap was the cause. With a cap of 262144 and 262000 bytes held, a chunk of 144 still fits and
// one of 145 is refused.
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
  void operator()(CURL* easy) const { CurlLibrary::get()->easyCleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { CurlLibrary::get()->multiCleanup(multi); }
};

// A file: address has no status; http and https must answer 200.
std::optional<std::string> statusProblem(const CurlLibrary& curl, CURL* easy) {
  const char* scheme = nullptr;
  curl.easyGetinfo(easy, CURLINFO_SCHEME, &scheme);
  if (scheme && std::string_view(scheme) == "FILE") return std::nullopt;
  long status = 0;
  curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (status == 200) return std::nullopt;
  return "the server answered " + std::to_string(status);
}

}  // namespace

bool HttpGet::clientStarts() { return CurlLibrary::get() != nullptr; }

HttpGet::Answer HttpGet::fetch(const Request& request, const std::atomic<bool>& cancelled) {
  const CurlLibrary* const curl = CurlLibrary::get();
  if (!curl) return {false, "the HTTP client could not start"};
  std::unique_ptr<CURL, EasyDeleter> easy(curl->easyInit());
  std::unique_ptr<CURLM, MultiDeleter> multi(curl->multiInit());
  if (!easy || !multi) return {false, "the HTTP client could not start"};
  Body body;
  body.maxBytes = request.maxBytes;
  curl->easySetopt(easy.get(), CURLOPT_URL, request.url.c_str());
  curl->easySetopt(easy.get(), CURLOPT_PROTOCOLS_STR, request.protocols.c_str());
  curl->easySetopt(easy.get(), CURLOPT_FOLLOWLOCATION, 0L);
  curl->easySetopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
  curl->easySetopt(easy.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl->easySetopt(easy.get(), CURLOPT_WRITEFUNCTION, append);
  curl->easySetopt(easy.get(), CURLOPT_WRITEDATA, &body);
  curl->multiAddHandle(multi.get(), easy.get());

  int running = 1;
  while (running && !cancelled.load(std::memory_order_acquire)) {
    if (curl->multiPerform(multi.get(), &running) != CURLM_OK) break;
    if (running) curl->multiPoll(multi.get(), nullptr, 0, kPollMs, nullptr);
  }
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  int queued = 0;
  while (CURLMsg* message = curl->multiInfoRead(multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE) result = message->data.result;
  }
  curl->multiRemoveHandle(multi.get(), easy.get());

  if (cancelled.load(std::memory_order_acquire) && running) return {false, "the fetch was cancelled"};
  if (body.tooLarge) return {false, "the answer is larger than " + describeSize(request.maxBytes)};
  if (result != CURLE_OK) return {false, curl->easyStrerror(result)};
  if (auto problem = statusProblem(*curl, easy.get())) return {false, std::move(*problem)};
  return {true, std::move(body.text)};
}

}  // namespace platform
