#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A tiny HTTP server on 127.0.0.1 and a free port, for tests and benchmarks: every request
// gets `status` and `body`, after `delay`; with `hang` set it never answers (until the client
// gives up). Made with a
// route, it answers each request with the route's reply for the request's path (with its
// query). It counts the requests, in all and per path. It stops (and drops a waiting client)
// when it goes.
class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};
    bool hang = false;
  };

  using Route = std::function<Reply(const std::string& path)>;

  explicit LoopbackHttpServer(Reply reply) : LoopbackHttpServer(Route([reply](const std::string&) { return reply; })) {}
  explicit LoopbackHttpServer(Route route) : route_(std::move(route)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~LoopbackHttpServer() {
    stopping_ = true;
    thread_.join();
    ::close(listener_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::string url(const std::string& path = "/config.json") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int requests() const { return requests_; }
  int requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = perPath_.find(path);
    return found == perPath_.end() ? 0 : found->second;
  }

 private:
  // Waits for `fd` to be readable, in slices, until stopping; false when stopping.
  bool readable(int fd) const {
    pollfd entry{fd, POLLIN, 0};
    while (!stopping_) {
      if (::poll(&entry, 1, 10) > 0) return true;
    }
    return false;
  }

  void serve() {
    while (readable(listener_)) {
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++requests_;
      answer(client);
      ::close(client);
    }
  }

  void answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && readable(client)) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string path = pathOf(request);
    {
      std::lock_guard lock(mutex_);
      ++perPath_[path];
    }
    const Reply reply = route_(path);
    const auto until = std::chrono::steady_clock::now() + reply.delay;
    while (!stopping_ && (reply.hang || std::chrono::steady_clock::now() < until)) {
      if (clientLeft(client)) return;
    }
    if (stopping_) return;
    const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                             std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    const std::string whole = head + reply.body;
    ::send(client, whole.data(), whole.size(), MSG_NOSIGNAL);
  }

  // Waits a few milliseconds; true once the client has closed its end (it gave up waiting),
  // so that the next client is served.
  static bool clientLeft(int client) {
    pollfd entry{client, POLLIN, 0};
    if (::poll(&entry, 1, 5) <= 0) return false;
    char byte;
    return ::recv(client, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
  }

  // "GET /a/b?c HTTP/1.1" gives "/a/b?c".
  static std::string pathOf(const std::string& request) {
    const std::size_t start = request.find(' ');
    const std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    return end == std::string::npos ? std::string() : request.substr(start + 1, end - start - 1);
  }

  Route route_;
  mutable std::mutex mutex_;
  std::map<std::string, int> perPath_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};
