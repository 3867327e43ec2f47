#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <optional>

// Runs `timed` in a child process forked from this one, which has loaded nothing of the game
// yet: no picture drawn, no sound or font read. `timed` returns seconds; none when the child
// failed or could not be started.
template <class Timed>
std::optional<double> inFreshProcess(Timed timed) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(channel[0]);
    const double seconds = timed();
    const bool written = write(channel[1], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
    _exit(written ? 0 : 1);
  }
  close(channel[1]);
  double seconds = 0;
  const bool read = ::read(channel[0], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return seconds;
}
