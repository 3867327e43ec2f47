#include "platform/LocalPushMessaging.h"

#include <exception>

#include "engine/log/Debug.h"
#include "platform/InstallToken.h"

namespace platform {

namespace {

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
  return InstallToken::ofInstall(dataFolder / kTokenFileName, "Push messages", "registration token");
}

LocalPushMessaging::LocalPushMessaging(std::optional<std::filesystem::path> dataFolder,
                                       std::chrono::milliseconds pollInterval)
    : token_(dataFolder ? installToken(*dataFolder) : InstallToken::random()),
      inbox_(dataFolder ? std::optional<PushInbox>(*dataFolder) : std::nullopt),
      pollInterval_(pollInterval),
      watch_(inbox_ ? std::optional(inbox_->folder()) : std::nullopt) {
  thread_ = std::thread([this] { run(); });
}

LocalPushMessaging::~LocalPushMessaging() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  watch_.wake();
  thread_.join();
}

void LocalPushMessaging::setTokenReceivedHandler(TokenHandler handler) {
  {
    std::lock_guard lock(mutex_);
    tokenHandler_ = std::move(handler);
    tokenPending_ = static_cast<bool>(tokenHandler_);
  }
  watch_.wake();
}

void LocalPushMessaging::setMessageReceivedHandler(MessageHandler handler) {
  {
    std::lock_guard lock(mutex_);
    messageHandler_ = std::move(handler);
  }
  watch_.wake();
}

std::size_t LocalPushMessaging::delivered() const {
  std::lock_guard lock(mutex_);
  return delivered_;
}

bool LocalPushMessaging::waitForDeliveries(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The delivering flag covers the time when the token is no longer pending but its handler is
  // still running.
  return deliveredSignal_.wait_for(lock, timeout,
                                [&] { return !tokenPending_ && !delivering_ && delivered_ >= count; });
}

void LocalPushMessaging::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    deliverWaiting(lock);
    if (stopping_ || tokenPending_) continue;
    lock.unlock();
    watch_.wait(pollInterval_);
    lock.lock();
  }
}

// Called and returning with the lock held; the handlers run without it.
void LocalPushMessaging::deliverWaiting(std::unique_lock<std::mutex>& lock) {
  delivering_ = true;
  if (tokenPending_) {
    tokenPending_ = false;
    // Copied under the mutex, so a setter may replace the handler during the call; the call under
    // way finishes with the old one.
    const TokenHandler handler = tokenHandler_;
    lock.unlock();
    callSafely(handler, token_);
    lock.lock();
  }
  // Without a handler the inbox is not emptied, so its messages wait there.
  if (messageHandler_ && inbox_) {
    const MessageHandler handler = messageHandler_;
    lock.unlock();
    const std::vector<PushMessage> messages = inbox_->takeAll();
    for (const PushMessage& message : messages) callSafely(handler, message);
    lock.lock();
    // Counts messages handed over, including those whose handler threw.
    delivered_ += messages.size();
  }
  delivering_ = false;
  deliveredSignal_.notify_all();
}

}  // namespace platform
