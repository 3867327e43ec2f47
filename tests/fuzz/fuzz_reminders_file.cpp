// Any bytes as the data folder's pending-reminders file: reading them gives reminders or a
// fresh start, never a crash; what was read is what a second reading finds (a damaged file was
// kept aside, a sound one was left as it was).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Debug.h"
#include "platform/LocalNotifications.h"
#include "platform/LoggingNotificationPresenter.h"

namespace {

std::filesystem::path& folder() {
  static std::filesystem::path path;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink({});
  folder() = std::filesystem::temp_directory_path() / ("ripen-fuzz-reminders-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  std::ofstream(folder() / platform::LocalNotifications::kFileName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::LoggingNotificationPresenter presenter;
  const auto first = platform::LocalNotifications::open(folder(), presenter)->pending();
  const auto second = platform::LocalNotifications::open(folder(), presenter)->pending();
  if (first != second) std::abort();
  for (const auto& entry : std::filesystem::directory_iterator(folder())) std::filesystem::remove_all(entry.path());
  return 0;
}
