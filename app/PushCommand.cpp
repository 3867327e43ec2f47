/*
 * Builds one push message from the command line and posts it to the inbox of the chosen data
 * folder. The words are sorted into options and plain words first, so the folder is opened only
 * after the usage checks have passed.
 */
#include "app/PushCommand.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "platform/DataFolder.h"
#include "platform/PushInbox.h"

namespace ripen::app {

namespace {

constexpr const char* kUsage = "usage: ripen push [--data-dir DIR] SENDER [TEXT...]\n";

int usageError(const std::string& error) {
  std::cerr << "ripen push: " << error << '\n' << kUsage;
  return 2;
}

}  // namespace

int runPush(const std::vector<std::string>& args) {
  std::optional<std::filesystem::path> dataDir;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << kUsage;
      return 0;
    }
    // A "--data-dir" with no folder after it, or an empty one, fails this test and ends below as
    // an unknown option. When the option is repeated, the last folder wins.
    if (args[i] == "--data-dir" && i + 1 < args.size() && !args[i + 1].empty()) {
      dataDir = args[++i];
    } else if (args[i].rfind("--data-dir=", 0) == 0 && args[i].size() > 11) {
      // 11 is the length of "--data-dir=", so at least one character must follow it.
      dataDir = args[i].substr(11);
    } else if (args[i].rfind("--", 0) == 0) {
      return usageError("unknown option " + args[i]);
    } else {
      words.push_back(args[i]);
    }
  }
  if (words.empty()) return usageError("a sender is needed");
  platform::PushMessage message{words.front(), {}};
  std::string text;
  // The words after the sender are joined with single spaces: "hi" and "there" become "hi there".
  // Without any text, the message carries no "text" entry at all.
  for (std::size_t i = 1; i < words.size(); ++i) text += (i > 1 ? " " : "") + words[i];
  if (!text.empty()) message.data["text"] = text;

  const platform::DataFolder folder = platform::DataFolder::open(dataDir);
  std::string error;
  if (!platform::PushInbox(folder.path()).post(message, error)) {
    std::cerr << "ripen push: " << error << '\n';
    return 1;
  }
  std::cout << "ripen push: the message from " << message.from << " waits in " << folder.path().string() << '\n';
  return 0;
}

}  // namespace ripen::app
