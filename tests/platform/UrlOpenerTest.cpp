/*
 * Checks which addresses may be opened and how they reach the desktop. The rules are tried through
 * the opener that only logs, so nothing is launched. The desktop opener is given a small script
 * instead of the real program, and the test reads back from a file what that script received.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/log/Debug.h"
#include "platform/DesktopUrlOpener.h"
#include "platform/LoggingUrlOpener.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Debug;
using platform::UrlOpener;

TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesAreOpened) {
  const struct {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://quillmoor.example/ripen", true},
      {"HTTP://quillmoor.example", true},
      {"http://127.0.0.1:8080/a?b=c&d=$(e);f", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://quillmoor.example", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://quillmoor.example/a b", false},
      {"https://quillmoor.example/\n--help", false},
      {"", false},
      {"-https://quillmoor.example", false},
  };
  // Shell characters in an address are accepted, but blanks, line breaks, a missing host and a
  // leading dash are not; a program could take text that begins with a dash for an option.
  platform::LoggingUrlOpener opener;
  for (const auto& test : cases) {
    // A new capture for each case keeps the lines of earlier addresses from satisfying the checks
    // below.
    Debug::Capture capture;
    EXPECT_EQ(opener.OpenURL(test.url), test.opened) << test.url;
    EXPECT_EQ(capture.contains(std::string("UrlOpener: opening ") + test.url), test.opened) << test.url;
    EXPECT_EQ(capture.contains("not an http or https address"), !test.opened) << test.url;
  }
}

TEST(UrlOpenerTest, WithoutADesktopBoundTheAddressIsOnlyLogged) {
  Debug::Capture capture;
  // With only the log to write to, the call still answers true.
  EXPECT_TRUE(UrlOpener::current().OpenURL("https://quillmoor.example/"));
  EXPECT_TRUE(capture.contains("UrlOpener: opening https://quillmoor.example/"));
}

// A stand-in for xdg-open that writes its argument count and arguments to a file.
class DesktopUrlOpenerTest : public ::testing::Test {
 protected:
  DesktopUrlOpenerTest() {
    // The script fills args.tmp and then renames it. A rename within one folder happens in one
    // step, so a reader that sees the record file sees all of it.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << (folder / "args.tmp").string()
                           << "\"\nmv \"" << (folder / "args.tmp").string() << "\" \"" << record.string() << "\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }

  std::string recorded() {
    // Waits up to 500 times 10 ms, about 5 s, since the program may still be running when OpenURL
    // returns. If the file never appears, the text is empty and the comparison fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempFolder folder;
  std::filesystem::path program = folder / "fake-open";
  std::filesystem::path record = folder / "args";
};

TEST_F(DesktopUrlOpenerTest, AddressReachesTheProgramAsOneArgumentWithoutAShell) {
  platform::DesktopUrlOpener opener(program.string());
  const std::string url = "https://quillmoor.example/?q=a;touch${IFS}pwned&x=$(id)`id`|cat";
  EXPECT_TRUE(opener.OpenURL(url));
  // The leading 1 is the argument count. A shell would have split the address at the semicolon or
  // expanded its substitutions.
  EXPECT_EQ(recorded(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(DesktopUrlOpenerTest, AProgramThatCannotStartIsReported) {
  platform::DesktopUrlOpener opener((folder / "no-such-program").string());
  Debug::Capture capture;
  EXPECT_FALSE(opener.OpenURL("https://quillmoor.example/"));
  EXPECT_TRUE(capture.contains("UrlOpener: cannot start"));
}

}  // namespace
