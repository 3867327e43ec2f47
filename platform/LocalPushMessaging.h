#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/FolderWatch.h"
#include "platform/PushInbox.h"
#include "platform/PushMessaging.h"

namespace platform {

// The desktop's push messaging. The registration token is made once per install (32 random
// hexadecimal digits, kept in the data folder's "push-token", readable by the user alone);
// messages come from the data folder's PushInbox, which the service's thread looks into when
// something arrives there (FolderWatch), or every `pollInterval` where the inbox cannot be
// watched. Without a data folder the token lasts for the run and no message comes.
class LocalPushMessaging final : public PushMessaging {
 public:
  static constexpr std::chrono::milliseconds kDefaultPollInterval{1000};
  static constexpr const char* kTokenFileName = "push-token";

  explicit LocalPushMessaging(std::optional<std::filesystem::path> dataFolder,
                              std::chrono::milliseconds pollInterval = kDefaultPollInterval);
  ~LocalPushMessaging() override;
  LocalPushMessaging(const LocalPushMessaging&) = delete;
  LocalPushMessaging& operator=(const LocalPushMessaging&) = delete;

  void setTokenReceivedHandler(TokenHandler handler) override;
  void setMessageReceivedHandler(MessageHandler handler) override;

  const std::string& token() const { return token_; }
  // Messages handed to a handler so far (any thread).
  std::size_t delivered() const;
  // Waits, at most `timeout`, until the token handler has been called with the token, and
  // then until `count` messages have been delivered; false when the time ran out.
  bool waitForDeliveries(std::size_t count, std::chrono::milliseconds timeout) const;

  // The stored token of the install, made and stored first when there is none.
  static std::string installToken(const std::filesystem::path& dataFolder);

 private:
  void run();
  void deliverWaiting(std::unique_lock<std::mutex>& lock);

  std::string token_;
  std::optional<PushInbox> inbox_;
  std::chrono::milliseconds pollInterval_;
  FolderWatch watch_;
  mutable std::mutex mutex_;
  mutable std::condition_variable deliveredSignal_;
  TokenHandler tokenHandler_;
  bool tokenPending_ = false;
  bool delivering_ = false;
  MessageHandler messageHandler_;
  std::size_t delivered_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
