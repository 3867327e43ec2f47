/*
 * Starts the handler program directly with posix_spawnp and returns once it is running; a detached
 * thread then collects its exit status. So true from open means only that the program started,
 * while a failure to open the address shows up later in the log.
 */
#include "platform/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/log/Debug.h"

extern char** environ;

namespace platform {

namespace {

// Waits for the program on a thread of its own and logs when it could not open the address.
void reapLater(pid_t pid, std::string program) {
  std::thread([pid, program = std::move(program)] {
    int status = 0;
    // A signal can interrupt the wait with EINTR; without the retry, status would still be 0 and
    // read as a success.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      engine::Debug::LogWarning("UrlOpener: " + program + " could not open the address (status " +
                                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
    }
  }).detach();
}

}  // namespace

bool DesktopUrlOpener::open(std::string_view url) {
  const std::string address(url);
  // A string_view need not end in a null, so argv points into the copy, which must live until the
  // spawn call returns.
  std::vector<char*> argv{program_.data(), const_cast<char*>(address.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int stream = 0; stream <= 2; ++stream) {
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    engine::Debug::LogError("UrlOpener: cannot start " + program_ + " (" + std::strerror(error) + ")");
    return false;
  }
  reapLater(pid, program_);
  return true;
}

}  // namespace platform
