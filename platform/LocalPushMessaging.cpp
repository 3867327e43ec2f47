#include "platform/LocalPushMessaging.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <exception>
#include <fstream>
#include <random>

#include "engine/log/Debug.h"

namespace platform {

namespace {

constexpr std::size_t kTokenDigits = 32;

std::string randomToken() {
  std::random_device device;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token(kTokenDigits, '0');
  for (char& digit : token) digit = kDigits[device() % 16];
  return token;
}

bool isToken(const std::string& text) {
  return text.size() == kTokenDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> readToken(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::array<char, kTokenDigits + 1> buffer{};
  const ssize_t read = ::read(fd, buffer.data(), buffer.size());
  ::close(fd);
  if (read != static_cast<ssize_t>(kTokenDigits)) return std::nullopt;
  std::string token(buffer.data(), kTokenDigits);
  return isToken(token) ? std::optional(token) : std::nullopt;
}

bool writeToken(const std::filesystem::path& file, const std::string& token) {
  const std::filesystem::path temporary = file.string() + ".tmp";
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, token.data(), token.size()) == static_cast<ssize_t>(token.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

// A failing handler is logged; the service's thread goes on.
template <class Handler, class Argument>
void callSafely(const Handler& handler, const Argument& argument) {
  try {
    handler(argument);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Push messages: a handler failed: ") + e.what());
  } catch (...) {
    engine::Debug::LogError("Push messages: a handler failed");
  }
}

}  // namespace

std::string LocalPushMessaging::installToken(const std::filesystem::path& dataFolder) {
  const std::filesystem::path file = dataFolder / kTokenFileName;
  if (auto stored = readToken(file)) return *stored;
  std::string token = randomToken();
  if (!writeToken(file, token)) {
    engine::Debug::LogWarning("Push messages: cannot store the registration token in " + file.string() +
                              "; a new one is made at the next start");
  }
  return token;
}

LocalPushMessaging::LocalPushMessaging(std::optional<std::filesystem::path> dataFolder,
                                       std::chrono::milliseconds pollInterval)
    : token_(dataFolder ? installToken(*dataFolder) : randomToken()), pollInterval_(pollInterval) {
  if (dataFolder) inbox_.emplace(*dataFolder);
  thread_ = std::thread([this] { run(); });
}

LocalPushMessaging::~LocalPushMessaging() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void LocalPushMessaging::setTokenReceivedHandler(TokenHandler handler) {
  {
    std::lock_guard lock(mutex_);
    tokenHandler_ = std::move(handler);
    tokenPending_ = static_cast<bool>(tokenHandler_);
  }
  wake_.notify_all();
}

void LocalPushMessaging::setMessageReceivedHandler(MessageHandler handler) {
  {
    std::lock_guard lock(mutex_);
    messageHandler_ = std::move(handler);
  }
  wake_.notify_all();
}

std::size_t LocalPushMessaging::delivered() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

bool LocalPushMessaging::waitForDeliveries(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return deliveredSignal_.wait_for(lock, timeout,
                                [&] { return !tokenPending_ && !delivering_ && delivered_ >= count; });
}

void LocalPushMessaging::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    deliverWaiting(lock);
    wake_.wait_for(lock, pollInterval_, [this] { return stopping_ || tokenPending_; });
  }
}

// Called and returning with the lock held; the handlers run without it.
void LocalPushMessaging::deliverWaiting(std::unique_lock<std::mutex>& lock) {
  delivering_ = true;
  if (tokenPending_) {
    tokenPending_ = false;
    const TokenHandler handler = tokenHandler_;
    lock.unlock();
    callSafely(handler, token_);
    lock.lock();
  }
  if (messageHandler_ && inbox_) {
    const MessageHandler handler = messageHandler_;
    lock.unlock();
    const std::vector<PushMessage> messages = inbox_->takeAll();
    for (const PushMessage& message : messages) callSafely(handler, message);
    lock.lock();
    delivered_ += messages.size();
  }
  delivering_ = false;
  deliveredSignal_.notify_all();
}

}  // namespace platform
