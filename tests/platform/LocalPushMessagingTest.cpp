#include "platform/LocalPushMessaging.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/log/Debug.h"
#include "platform/PushInbox.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using platform::LocalPushMessaging;
using platform::PushInbox;
using platform::PushMessage;

// What the service's thread handed over.
struct Received {
  std::mutex mutex;
  std::vector<std::string> tokens;
  std::vector<PushMessage> messages;
  std::vector<std::thread::id> threads;
};

// Both handlers note their thread in one shared list, so the token's delivery is held to the same
// thread rule as the messages.
void listen(LocalPushMessaging& push, Received& received) {
  push.setTokenReceivedHandler([&](const std::string& token) {
    std::lock_guard lock(received.mutex);
    received.tokens.push_back(token);
    received.threads.push_back(std::this_thread::get_id());
  });
  push.setMessageReceivedHandler([&](const PushMessage& message) {
    std::lock_guard lock(received.mutex);
    received.messages.push_back(message);
    received.threads.push_back(std::this_thread::get_id());
  });
}

TEST(LocalPushMessagingTest, OneTokenPerInstallKeptForTheUserAlone) {
  TempFolder data;
  const std::string first = LocalPushMessaging::installToken(data.path());
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(LocalPushMessaging::installToken(data.path()), first);
  struct stat info {};
  ASSERT_EQ(::stat((data / LocalPushMessaging::kTokenFileName).c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type; 0600 lets the owner read and write
  // and gives group and others nothing.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  TempFolder other;
  EXPECT_NE(LocalPushMessaging::installToken(other.path()), first);

  // Content of the wrong form is replaced, not returned. Asking once more proves that the
  // replacement was stored.
  std::ofstream(data / LocalPushMessaging::kTokenFileName, std::ios::trunc) << "not a token";
  const std::string replaced = LocalPushMessaging::installToken(data.path());
  EXPECT_NE(replaced, first);
  EXPECT_EQ(LocalPushMessaging::installToken(data.path()), replaced);
}

// The inbox is made by the first post, after the service started; the service waits for what
// arrives there, not for a clock (its fallback poll would take an hour).
TEST(LocalPushMessagingTest, PostedMessagesReachTheHandlerOnTheServicesThread) {
  TempFolder data;
  LocalPushMessaging push(data.path(), 1h);
  Received received;
  listen(push, received);
  std::string error;
  ASSERT_TRUE(PushInbox(data.path()).post({"studio", {{"text", "hello"}}}, error)) << error;
  ASSERT_TRUE(PushInbox(data.path()).post({"friend", {}}, error)) << error;
  ASSERT_TRUE(push.waitForDeliveries(2, 3000ms));

  std::lock_guard lock(received.mutex);
  ASSERT_EQ(received.tokens, std::vector<std::string>{push.token()});
  ASSERT_EQ(received.messages.size(), 2u);
  EXPECT_EQ(received.messages[0].from, "studio");
  EXPECT_EQ(received.messages[0].data.at("text"), "hello");
  EXPECT_EQ(received.messages[1].from, "friend");
  for (const auto id : received.threads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_TRUE(std::filesystem::is_empty(data / PushInbox::kFolderName));
}

TEST(LocalPushMessagingTest, WhatIsNoMessageIsRemovedUnread) {
  TempFolder data;
  TempFolder elsewhere;
  std::string error;
  ASSERT_TRUE(PushInbox(data.path()).post({"first", {}}, error)) << error;
  const auto inbox = data / PushInbox::kFolderName;
  std::ofstream(inbox / "garbage.json") << "{not json";
  std::ofstream(inbox / "nosender.json") << R"({"data": {}})";
  std::ofstream(inbox / "huge.json") << R"({"from": ")" << std::string(PushInbox::kMaxBytes, 'x') << R"("})";
  std::ofstream(elsewhere / "secret") << R"({"from": "link"})";
  std::filesystem::create_symlink(elsewhere / "secret", inbox / "link.json");
  ASSERT_EQ(::mkfifo((inbox / "fifo.json").c_str(), 0600), 0);

  engine::Debug::Capture log;
  const auto messages = PushInbox(data.path()).takeAll();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].from, "first");
  for (const char* dropped : {"garbage.json", "nosender.json", "huge.json", "link.json", "fifo.json"}) {
    EXPECT_TRUE(log.contains(std::string("dropped ") + dropped)) << dropped;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(inbox / dropped))) << dropped;
  }
  EXPECT_TRUE(std::filesystem::exists(elsewhere / "secret")) << "a link is removed, not what it points to";
}

TEST(LocalPushMessagingTest, AFolderInTheInboxIsLoggedOnceAndLeftAlone) {
  TempFolder data;
  std::string error;
  ASSERT_TRUE(PushInbox(data.path()).post({"first", {}}, error)) << error;
  const auto folder = data / PushInbox::kFolderName / "folder.json";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "inside") << "kept";
  std::filesystem::create_directories(data / PushInbox::kFolderName / "empty");

  engine::Debug::Capture log;
  PushInbox inbox(data.path());
  EXPECT_EQ(inbox.takeAll().size(), 1u);
  ASSERT_TRUE(PushInbox(data.path()).post({"second", {}}, error)) << error;
  EXPECT_EQ(inbox.takeAll().size(), 1u) << "a folder does not stop the messages beside it";
  EXPECT_TRUE(inbox.takeAll().empty());

  const auto mentions = [&log](const std::string& name) {
    return std::count_if(log.lines().begin(), log.lines().end(),
                         [&name](const std::string& line) { return line.find(name) != std::string::npos; });
  };
  EXPECT_EQ(mentions("folder.json is a folder"), 1);
  EXPECT_EQ(mentions("empty is a folder"), 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "inside"));
  EXPECT_TRUE(std::filesystem::exists(data / PushInbox::kFolderName / "empty"));
}

TEST(LocalPushMessagingTest, AnInboxThatIsALinkIsNotRead) {
  TempFolder data;
  TempFolder elsewhere;
  std::string error;
  ASSERT_TRUE(PushInbox(elsewhere.path()).post({"outsider", {}}, error)) << error;
  // Here the folder itself is the link, with a genuine message behind it. Taking and posting
  // through it are both refused, and the last check finds the message still in its real place.
  std::filesystem::create_directory_symlink(elsewhere / PushInbox::kFolderName, data / PushInbox::kFolderName);
  EXPECT_TRUE(PushInbox(data.path()).takeAll().empty());
  EXPECT_FALSE(PushInbox(data.path()).post({"studio", {}}, error));
  EXPECT_EQ(PushInbox(elsewhere.path()).takeAll().size(), 1u);
}

}  // namespace
