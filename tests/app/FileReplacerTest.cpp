/*
 * Checks that writing a file replaces the old one completely or leaves it as it was. FileReplacer
 * takes a target path and a writer callback that fills a FILE; the tests give it writers that
 * succeed or fail, and then look at the target and at the names left in its folder, where a
 * forgotten temporary file would show. The last test drives the same promise through PngFile, with
 * a real size limit set by the operating system.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "platform/FileReplacer.h"
#include "app/render/PngFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::FileReplacer;
using ripen::app::PixelBuffer;

std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sorted because directory_iterator gives no particular order, which lets the tests compare the
// whole list.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The text is captured by value, as the writer is called after this function has returned. fputs
// reports failure with a negative number.
FileReplacer::Writer writing(const std::string& text) {
  return [text](std::FILE* file, std::string&) { return std::fputs(text.c_str(), file) >= 0; };
}

void makeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly smaller, to leave room for the terminating zero that strcpy adds.
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  // Binding creates the socket's entry in the folder, and that entry remains after the descriptor
  // is closed.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  ::close(fd);
}

TEST(FileReplacerTest, TargetsThatAreNotRegularFilesAreRefusedWithoutBeingOpened) {
  struct Case {
    const char* kind;
    std::function<void(const fs::path&)> make;
    fs::file_type type;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, fs::file_type::fifo},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, fs::file_type::directory},
      {"a socket", makeSocket, fs::file_type::socket},
  };
  for (const Case& c : cases) {
    const TempFolder folder;
    const fs::path target = folder / "shot.png";
    c.make(target);
    bool called = false;
    std::string error;
    // The writer only records that it was called. Opening a FIFO for writing would wait for a
    // reader, so a target that was opened first could hang the test here.
    EXPECT_FALSE(FileReplacer::write(target.string(), [&](std::FILE*, std::string&) { return called = true; }, error));
    EXPECT_EQ(error, "cannot write " + target.string() + ": it is " + c.kind + ", not a regular file; nothing was written");
    EXPECT_FALSE(called) << c.kind;
    // Looks at the entry itself, which must still be of its original kind and not a regular file
    // put in its place.
    EXPECT_EQ(fs::symlink_status(target).type(), c.type) << c.kind;
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"shot.png"}) << c.kind;
  }
}

TEST(FileReplacerTest, AFailedWriteKeepsTheOldFileAndRemovesItsTemporaryFile) {
  const TempFolder folder;
  const fs::path target = folder / "shot.png";
  std::ofstream(target) << "old picture";
  std::string error;
  const auto failing = [](std::FILE* file, std::string& reason) {
    // Leaves partial output behind before failing, so the test would notice if that output reached
    // the target.
    std::fputs("half a new pict", file);
    reason = "the disk is full";
    return false;
  };
  EXPECT_FALSE(FileReplacer::write(target.string(), failing, error));
  EXPECT_EQ(error, "cannot write " + target.string() + ": the disk is full");
  EXPECT_EQ(contentsOf(target), "old picture");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"shot.png"});
}

TEST(FileReplacerTest, ReplacesAFileAndALinkButNotWhatTheLinkPointsTo) {
  const TempFolder folder;
  std::ofstream(folder / "old.png") << "old picture";
  // The link's target is relative and is resolved from the link's own folder.
  fs::create_symlink("old.png", folder / "link.png");
  std::string error;
  ASSERT_TRUE(FileReplacer::write((folder / "old.png").string(), writing("new picture"), error)) << error;
  ASSERT_TRUE(FileReplacer::write((folder / "link.png").string(), writing("through the link"), error)) << error;
  // Still the text of the first write: the second one replaced the link itself and did not follow
  // it.
  EXPECT_EQ(contentsOf(folder / "old.png"), "new picture");
  EXPECT_EQ(fs::symlink_status(folder / "link.png").type(), fs::file_type::regular);
  EXPECT_EQ(contentsOf(folder / "link.png"), "through the link");
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"link.png", "old.png"}));
}

TEST(FileReplacerTest, ANewFileGetsTheUsualPermissions) {
  const TempFolder folder;
  // The mask is set so that the outcome does not depend on the environment: 0666 without 022 is
  // 0644. It is restored before any ASSERT, which could leave the test early.
  const mode_t previous = ::umask(022);
  std::string error;
  const bool written = FileReplacer::write((folder / "new.png").string(), writing("picture"), error);
  ::umask(previous);
  ASSERT_TRUE(written) << error;
  struct stat info {};
  ASSERT_EQ(::stat((folder / "new.png").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// A picture that does not compress below a few kilobytes.
PixelBuffer noise(int edge) {
  PixelBuffer picture(edge, edge);
  std::mt19937 random(5);
  // The generator has a constant seed, so each run gives the same bytes. An edge of 64 makes 64 *
  // 64 * 4 = 16384 of them, well above the 4096 allowed in the test below.
  for (int i = 0; i < edge * edge * 4; ++i) picture.data()[i] = static_cast<std::uint8_t>(random());
  return picture;
}

// A write that runs out of room half way, as on a full disk: in a child process whose files
// may not grow past 4 KiB. The child's exit status is 0 when PngFile reported the failure.
TEST(PngFileTest, AWriteThatRunsOutOfRoomKeepsTheOldPicture) {
  const TempFolder folder;
  const fs::path target = folder / "shot.png";
  std::ofstream(target) << "old picture";
  const PixelBuffer picture = noise(64);
  // The limit applies to a whole process and the hard limit cannot be raised again without
  // privilege, so only a child gets it.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal ends the process. When it is ignored, the write fails with an error
    // that can be reported.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    const bool written = ripen::app::PngFile::write(target.string(), picture, error);
    // The message has to begin with the target and give the system's reason. The child then leaves
    // through _exit, which runs no destructors and no test teardown, so cleaning up is left to the
    // parent.
    const bool named = error.find("cannot write " + target.string()) == 0 && error.find("too large") != std::string::npos;
    ::_exit(!written && named ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by a signal has no exit status, so that case is ruled out before the status is
  // read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported with its reason";
  EXPECT_EQ(contentsOf(target), "old picture");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"shot.png"});
}

}  // namespace
