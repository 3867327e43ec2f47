#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "social/ProfilePictureCache.h"
#include "tests/social/SocialPanelFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using Quillmoor::Ripened::ProfilePictureCache;

class ProfilePictureTest : public SocialPanelFixture {
 protected:
  void SetUp() override { open(); }

  // A picture of 10 x 10 cached earlier, downloaded from `address`.
  void cacheEarlier(const std::string& id, const std::string& address) {
    std::string error;
    const auto earlier = platform::PngCodec::decode(pngBytes(10, 10), 64, error);
    ASSERT_TRUE(earlier) << error;
    ASSERT_TRUE(ProfilePictureCache::store(id, address, cache_ / (id + ".png"), *earlier));
  }

  // The iteration order is unspecified, so the result can be compared whole only where a single
  // file is expected.
  std::vector<std::string> cachedFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(cache_.path())) names.push_back(entry.path().filename().string());
    return names;
  }
};

TEST_F(ProfilePictureTest, TheSlotShowsTheDownloadOrTheCachedPictureAsTheServerAnswers) {
  const Reply good = {200, pngBytes(40, 30)};
  // This body must equal the fixture's marker text; the server then builds a description with the
  // address for the requested id.
  const Reply named = {200, "(names /pic/<id>.png)"};
  const Reply notFound = {404, "gone"};
  const Reply noAddress = {200, R"({"data": {"is_silhouette": true}})"};
  const Reply notPng = {200, "<html>certainly not a picture</html>"};
  const Reply tooLarge = {200, std::string(kMaxPictureBytes + 1, 'x')};
  const Reply never = {200, "", {}, true};
  const struct {
    const char* name;
    Reply description;
    Reply picture;
    bool cachedBefore;
    const char* shows;
    int downloads;
  } cases[] = {
      {"a good picture", named, good, false, "40x30", 1},
      {"a good picture replaces an older one", named, good, true, "40x30", 1},
      {"the description is not found", notFound, good, false, "none", 0},
      {"the description is not found, a picture is cached", notFound, good, true, "10x10", 0},
      {"the description names no address", noAddress, good, true, "10x10", 0},
      {"the description never comes", never, good, true, "10x10", 0},
      {"the picture is not found", named, notFound, true, "10x10", 1},
      {"the picture is not a PNG", named, notPng, false, "none", 1},
      {"the picture is not a PNG, a picture is cached", named, notPng, true, "10x10", 1},
      {"the picture is larger than the cap", named, tooLarge, false, "none", 1},
      {"the picture never comes", named, never, true, "10x10", 1},
  };
  int round = 0;
  for (const auto& c : cases) {
    // A fresh id each round, p0 to p10: the server's counts, the cache folder and the preferences
    // last for the whole test, so a reused id would carry them over. The slot is shared, so a
    // round that expects none also shows that the picture before it is gone.
    const std::string id = "p" + std::to_string(round++);
    describeWith(c.description);
    answerPictureWith(c.picture);
    // The older address differs from the one the server names, so a good description leads to a
    // download although a file is cached.
    if (c.cachedBefore) cacheEarlier(id, "http://127.0.0.1:1/older.png");
    fetchPicture(id, panel->userImage);
    EXPECT_EQ(shown(panel->userImage), c.shows) << c.name;
    EXPECT_EQ(pictureRequests(id), c.downloads) << c.name;
    const bool replaced = std::string(c.shows) == "40x30";
    // The address changes only together with the picture; after a failure the old one stays, so a
    // cached picture keeps its own address.
    EXPECT_EQ(PlayerPrefs::GetString(ProfilePictureCache::preferenceKey(id)),
              replaced ? pictureUrl(id) : c.cachedBefore ? "http://127.0.0.1:1/older.png" : "")
        << c.name;
  }
}

TEST_F(ProfilePictureTest, AKnownAddressLoadsFromTheCacheAndAMissingFileIsDownloadedAgain) {
  fetchPicture("1000001", panel->userImage);
  fetchPicture("1000001", panel->userLargeImage);
  EXPECT_EQ(pictureRequests("1000001"), 1);
  EXPECT_EQ(shown(panel->userLargeImage), "40x30");
  // Written beside its place and renamed: nothing else is left in the folder.
  EXPECT_EQ(cachedFiles(), std::vector<std::string>{"1000001.png"});

  // The preference still holds the address, so the missing file alone causes the second download.
  fs::remove(cache_ / "1000001.png");
  fetchPicture("1000001", panel->friendImage1);
  EXPECT_EQ(pictureRequests("1000001"), 2);
  EXPECT_EQ(shown(panel->friendImage1), "40x30");
}

TEST_F(ProfilePictureTest, ACachedPictureThatDoesNotReadIsDownloadedAgainUnderAKnownAddress) {
  const auto write = [](std::string bytes) {
    return [bytes](const fs::path& file) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; };
  };
  const struct {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool keptAside;
  } cases[] = {
      {"garbage", write("not a picture"), false},
      {"empty", write(""), false},
      {"cut short", write(pngBytes(10, 10).substr(0, 40)), false},
      {"a FIFO", [](const fs::path& file) { fs::remove(file); ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, true},
      {"a folder", [](const fs::path& file) { fs::remove(file); fs::create_directories(file / "inside"); }, true},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = "d" + std::to_string(round++);
    fetchPicture(id, panel->userImage);
    ASSERT_EQ(pictureRequests(id), 1);
    c.damage(cache_ / (id + ".png"));

    engine::Debug::Capture log;
    fetchPicture(id, panel->userLargeImage);
    EXPECT_EQ(pictureRequests(id), 2) << "the address is known, but the file holds no picture";
    EXPECT_EQ(shown(panel->userLargeImage), "40x30");
    EXPECT_TRUE(log.contains("the cached picture " + id + ".png"));
    fetchPicture(id, panel->friendImage1);
    EXPECT_EQ(pictureRequests(id), 2) << "the file written again is current";
    const auto names = cachedFiles();
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [&id](const std::string& n) { return n.rfind(id + ".png.unreadable-", 0) == 0; }),
              c.keptAside ? 1 : 0);
  }
}

TEST_F(ProfilePictureTest, TheCachedPictureIsShownWhileTheDownloadIsPending) {
  cacheEarlier("1000001", "http://127.0.0.1:1/older.png");
  answerPictureWith({200, pngBytes(40, 30), std::chrono::milliseconds(150)});
  engine::Routines::Start(*panel, panel->getFBPicture("1000001", panel->userImage));
  for (int i = 0; i < 600 && pictureRequests("1000001") == 0; ++i) {
    frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(pictureRequests("1000001"), 1) << "the download has begun";
  EXPECT_EQ(shown(panel->userImage), "10x10") << "the download is not answered yet";
  settle();
  EXPECT_EQ(pictureRequests("1000001"), 1);
  EXPECT_EQ(shown(panel->userImage), "40x30");
}

TEST_F(ProfilePictureTest, AnIdThatCouldNameAnotherFileIsRefusedWithoutARequest) {
  // The 65 letters are one more than the longest id accepted; the 64 after the loop pass.
  const std::string ids[] = {"../escape", "/etc/passwd", "..", "a/../../b", "with space", "", std::string(65, 'a'),
                             "tab\there"};
  for (const std::string& id : ids) {
    fetchPicture("1000001", panel->userImage);  // a picture in the slot, to see it go
    // Taken after the valid fetch, which makes requests of its own.
    const int before = requests();
    engine::Debug::Capture log;
    fetchPicture(id, panel->userImage);
    EXPECT_EQ(requests(), before) << id;
    EXPECT_EQ(shown(panel->userImage), "none") << id;
    EXPECT_TRUE(log.contains("is refused")) << id;
    EXPECT_FALSE(PlayerPrefs::HasKey(ProfilePictureCache::preferenceKey(id))) << id;
  }
  EXPECT_EQ(cachedFiles(), std::vector<std::string>{"1000001.png"});
  fetchPicture(std::string(64, 'a'), panel->userImage);
  EXPECT_EQ(shown(panel->userImage), "40x30");
}

}  // namespace
