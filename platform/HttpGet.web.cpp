#include "platform/HttpGet.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <string_view>

// The browser's HttpGet: file: addresses are read from the page's own files (the pictures
// that ship with the game); http and https go through the browser's fetch, started on the
// page's thread (a worker that waits cannot run its own fetch), with the desktop's rules:
// redirects are not followed, the answer must be 200, a body larger than the cap is refused
// while it arrives, the transfer gives up after the time-out, and the waiting thread looks at
// `cancelled` every 50 ms. A server of another origin must allow the page (CORS).
namespace platform {

namespace {

constexpr double kPollMs = 50;

// One fetch, shared by the waiting thread and the page's thread. Whichever of them leaves it
// last deletes it: the page's thread when the waiting one has given up (cancelled), else the
// waiting one once the answer is in.
struct Transfer {
  enum : std::int32_t { Running, Answered, Abandoned };
  std::atomic<std::int32_t> state{Running};
  std::string url;
  std::string cap;  // the size limit as a failure names it
  long timeoutMs = 0;
  std::size_t maxBytes = 0;
  bool ok = false;
  std::string body;  // the body, or why the fetch failed
};
static_assert(sizeof(std::atomic<std::int32_t>) == 4);

// On the page's thread: fetches, then hands the answer over (ripen_http_space, ripen_http_done).
EM_JS(void, fetchOnPage, (Transfer* transfer, const char* address, double timeoutMs, double maxBytes, const char* capText), {
  const url = UTF8ToString(address);
  const cap = UTF8ToString(capText);
  const running = Module.ripenFetches || (Module.ripenFetches = new Map());
  const controller = new AbortController();
  running.set(transfer, controller);
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
  const finish = (ok, bytes) => {
    clearTimeout(timer);
    running.delete(transfer);
    const at = _ripen_http_space(transfer, bytes.length);
    HEAPU8.set(bytes, at);
    _ripen_http_done(transfer, ok ? 1 : 0);
  };
  const fail = (text) => finish(false, new TextEncoder().encode(text));
  (async () => {
    try {
      const response = await fetch(url, { redirect: "manual", signal: controller.signal, cache: "no-store",
                                          credentials: "omit" });
      if (response.type === "opaqueredirect") return fail("the server answered with a redirect, which is not followed");
      if (response.status !== 200) return fail("the server answered " + response.status);
      const reader = response.body.getReader();
      const chunks = [];
      let total = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        total += value.length;
        if (total > maxBytes) {
          controller.abort();
          return fail("the answer is larger than " + cap);
        }
        chunks.push(value);
      }
      const body = new Uint8Array(total);
      let at = 0;
      for (const chunk of chunks) {
        body.set(chunk, at);
        at += chunk.length;
      }
      finish(true, body);
    } catch (error) {
      fail(timedOut ? "the fetch timed out after " + timeoutMs + " ms"
                    : controller.signal.aborted ? "the fetch was cancelled" : "the fetch failed (" + error.message + ")");
    }
  })();
});

EM_JS(void, abortOnPage, (Transfer* transfer), {
  const controller = Module.ripenFetches && Module.ripenFetches.get(transfer);
  if (controller) controller.abort();
});

void startFetch(Transfer* transfer) {
  fetchOnPage(transfer, transfer->url.c_str(), static_cast<double>(transfer->timeoutMs),
              static_cast<double>(transfer->maxBytes), transfer->cap.c_str());
}

void abortFetch(Transfer* transfer) { abortOnPage(transfer); }

HttpGet::Answer fetchOverHttp(const HttpGet::Request& request, const std::atomic<bool>& cancelled) {
  if (emscripten_is_main_runtime_thread()) return {false, "the page's own thread cannot wait for a fetch"};
  auto* transfer = new Transfer;
  transfer->url = request.url;
  transfer->cap = HttpGet::describeSize(request.maxBytes);
  transfer->timeoutMs = static_cast<long>(request.timeout.count());
  transfer->maxBytes = request.maxBytes;
  emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, &startFetch, transfer);
  while (transfer->state.load(std::memory_order_acquire) == Transfer::Running) {
    if (cancelled.load(std::memory_order_acquire)) {
      std::int32_t expected = Transfer::Running;
      if (transfer->state.compare_exchange_strong(expected, Transfer::Abandoned)) {
        emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI, &abortFetch, transfer);
        return {false, "the fetch was cancelled"};
      }
      break;
    }
    emscripten_futex_wait(&transfer->state, Transfer::Running, kPollMs);
  }
  HttpGet::Answer answer{transfer->ok, std::move(transfer->body)};
  delete transfer;
  return answer;
}

constexpr std::string_view kFileScheme = "file://";

bool allows(const std::string& protocols, std::string_view protocol) {
  std::size_t start = 0;
  while (start <= protocols.size()) {
    const std::size_t end = std::min(protocols.find(',', start), protocols.size());
    if (std::string_view(protocols).substr(start, end - start) == protocol) return true;
    start = end + 1;
  }
  return false;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// The path of a file: address with its %XX escapes decoded; empty when one is malformed or
// decodes to a NUL.
std::string decodedPath(std::string_view path) {
  std::string decoded;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      decoded += path[i];
      continue;
    }
    if (i + 2 >= path.size()) return {};
    const int high = hexValue(path[i + 1]);
    const int low = hexValue(path[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return {};
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return decoded;
}

HttpGet::Answer readFile(const std::string& path, std::size_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {false, "cannot read " + path};
  HttpGet::Answer answer{true, {}};
  char buffer[16 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    answer.body.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (answer.body.size() > maxBytes) return {false, "the answer is larger than " + HttpGet::describeSize(maxBytes)};
  }
  return answer;
}

}  // namespace

bool HttpGet::clientStarts() { return true; }

HttpGet::Answer HttpGet::fetch(const Request& request, const std::atomic<bool>& cancelled) {
  if (cancelled) return {false, "the fetch was cancelled"};
  const std::string_view url = request.url;
  if (url.substr(0, kFileScheme.size()) == kFileScheme && allows(request.protocols, "file")) {
    const std::string path = decodedPath(url.substr(kFileScheme.size()));
    if (path.empty() || path.front() != '/') return {false, "not a file address: " + request.url};
    return readFile(path, request.maxBytes);
  }
  for (const std::string_view scheme : {"http", "https"}) {
    const std::string prefix = std::string(scheme) + "://";
    if (url.substr(0, prefix.size()) == prefix) {
      if (!allows(request.protocols, scheme)) break;
      return fetchOverHttp(request, cancelled);
    }
  }
  return {false, "the address's protocol is not allowed here: " + request.url};
}

}  // namespace platform

// The page's thread hands a fetch's answer over: room for its bytes, then the end.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* ripen_http_space(platform::Transfer* transfer, int length) {
  transfer->body.resize(static_cast<std::size_t>(length));
  return transfer->body.data();
}

EMSCRIPTEN_KEEPALIVE void ripen_http_done(platform::Transfer* transfer, int ok) {
  transfer->ok = ok != 0;
  std::int32_t expected = platform::Transfer::Running;
  if (!transfer->state.compare_exchange_strong(expected, platform::Transfer::Answered)) {
    delete transfer;  // the waiting thread has given up
    return;
  }
  emscripten_futex_wake(&transfer->state, 1);
}

}  // extern "C"
