/*
 * Checks the picture service that asks a graph address for a description and then downloads the
 * picture it names. The first test covers the address rules alone and needs no network; the others
 * run requests against a local server and wait for a worker's answer. Failures arrive as an answer
 * whose ok is false, with the reason in its body where the test looks at it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/SocialGraph.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using platform::SocialGraph;

// Waits on this thread for a worker's answer.
platform::HttpGet::Answer await(const engine::AsyncResult<platform::HttpGet::Answer>& result) {
  while (!result.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The loop above has no limit of its own, so a test ends only because the service finishes the
  // result, by answer, failure or timeout.
  return result.value();
}

// A relative name replaces the last part of the description's address, query included:
// ".../42/picture?width=150..." with "picture.png" gives ".../42/picture.png". Names that climb
// out with "..", start at the root or hold a space are refused, and a file address passes only for
// a graph that is itself read from files.
TEST(SocialGraphTest, APictureAddressIsTakenOnlyWhenItIsWebOrBesideTheDescription) {
  const SocialGraph web({"https://graph.example/", "/cache"});
  const SocialGraph files({"file:///game/assets/social/graph", "/cache"});
  const std::string description = web.descriptionAddress("42");
  EXPECT_EQ(description, "https://graph.example/v2.1/42/picture?width=150&height=150&redirect=false");
  const struct {
    const SocialGraph& graph;
    std::string named;
    std::optional<std::string> taken;
  } cases[] = {
      {web, "https://cdn.example/p.png", "https://cdn.example/p.png"},
      {web, "HTTP://cdn.example/p.png", "HTTP://cdn.example/p.png"},
      {web, "picture.png", "https://graph.example/v2.1/42/picture.png"},
      {web, "file:///etc/passwd", std::nullopt},
      {web, "ftp://cdn.example/p.png", std::nullopt},
      {web, "../../secret.png", std::nullopt},
      {web, "/etc/passwd", std::nullopt},
      {web, "pic ture.png", std::nullopt},
      {web, "", std::nullopt},
      {files, "file:///game/assets/social/graph/v2.1/42/picture.png", "file:///game/assets/social/graph/v2.1/42/picture.png"},
      {files, "picture.png", "file:///game/assets/social/graph/v2.1/42/picture.png"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.graph.pictureAddress(c.graph.descriptionAddress("42"), c.named), c.taken) << c.named;
  }
  EXPECT_EQ(web.cacheFile("42"), std::filesystem::path("/cache/42.png"));
}

TEST(SocialGraphTest, AnAnswerOverTheCapIsRefused) {
  LoopbackHttpServer server(LoopbackHttpServer::Reply{200, std::string(5000, 'x')});
  // The body of 5000 bytes is over the 4096 given last, which is the 4 KiB of the message.
  SocialGraph graph({server.url("/graph"), "/cache", std::chrono::seconds(5), 1024, 4096});
  const auto answer = await(graph.download(server.url("/big.png")));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.body, "the answer is larger than 4 KiB");
}

TEST(SocialGraphTest, AServerThatNeverAnswersTimesOut) {
  LoopbackHttpServer server(LoopbackHttpServer::Reply{200, "", {}, true});
  SocialGraph graph({server.url("/graph"), "/cache", std::chrono::milliseconds(200)});
  const auto started = std::chrono::steady_clock::now();
  const auto answer = await(graph.requestDescription("42"));
  EXPECT_FALSE(answer.ok);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

// A request still running when the service goes is cancelled rather than waited out.
TEST(SocialGraphTest, GoingAwayCancelsARunningRequest) {
  LoopbackHttpServer server(LoopbackHttpServer::Reply{200, "", {}, true});
  // Declared outside the block so that it outlives the service and can be examined after the
  // service is gone.
  engine::AsyncResult<platform::HttpGet::Answer> result;
  const auto started = std::chrono::steady_clock::now();
  {
    SocialGraph graph({server.url("/graph"), "/cache", std::chrono::seconds(30)});
    result = graph.requestDescription("42");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // There is no waiting here: the service's destructor must have finished the result before it
  // returned. Ending within 3 s, against a limit of 30 s, shows that it was cancelled.
  ASSERT_TRUE(result.isDone());
  EXPECT_FALSE(result.value().ok);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

}  // namespace
