/*
 * Spawns the program, then polls it every 5 ms until it ends or the deadline passes. A program
 * that overruns is killed and reaped before the call returns, so the caller is blocked for about
 * the timeout at most in the usual case.
 */
#include "platform/ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);

std::optional<int> statusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return std::nullopt;
}

}  // namespace

std::optional<int> ProgramRun::run(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout) {
  if (arguments.empty()) return std::nullopt;
  std::vector<char*> argv;
  // The spawn interface wants non-const pointers but does not change the strings. They point into
  // arguments, which outlives the call.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int stream = 0; stream <= 2; ++stream) {
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", stream == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return statusOf(status);
    if (ended < 0 && errno != EINTR) return std::nullopt;
    // The deadline is tested after waitpid, so even a zero timeout checks the program once.
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kPollInterval);
  }
  kill(pid, SIGKILL);
  // Reaping avoids leaving a zombie. A program that ended just before the kill is still unreaped,
  // so its pid cannot have been reused; its status is dropped.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return std::nullopt;
}

}  // namespace platform
