#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <string>

// What a child process printed and how it ended.
struct ChildRun {
  int code;  // the exit status, -1 when it did not exit (killed)
  std::string out;
  std::string err;
};

// Runs `body` in a child process whose standard input is a pipe the test keeps open (a read
// waits) and whose standard output and error the test reads. The signal goes once, as soon as
// the output shows `marker`; a child that stays quiet for ten seconds is killed.
inline ChildRun signalledOnceShown(const std::function<int()>& body, const std::string& marker, int signal) {
  int input[2];
  int output[2];
  int errors[2];
  if (pipe(input) != 0 || pipe(output) != 0 || pipe(errors) != 0) return {-1, "", "pipe"};
  const pid_t child = fork();
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    close(input[1]);
    close(output[0]);
    close(errors[0]);
    std::cout << std::unitbuf;  // the marker reaches the test as soon as it is written
    const int code = body();
    std::cout.flush();
    _exit(code);
  }
  close(input[0]);
  close(output[1]);
  close(errors[1]);
  ChildRun run{-1, "", ""};
  pollfd ready[2] = {{output[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
  std::string* text[2] = {&run.out, &run.err};
  char buffer[4096];
  bool signalled = false;
  for (int quietPolls = 0, open = 2; open > 0 && quietPolls < 200;) {
    if (poll(ready, 2, 50) == 0) {
      ++quietPolls;
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      if (ready[i].fd < 0 || ready[i].revents == 0) continue;
      const ssize_t n = read(ready[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(ready[i].fd);
        ready[i].fd = -1;
        --open;
        continue;
      }
      text[i]->append(buffer, static_cast<std::size_t>(n));
    }
    if (!signalled && run.out.find(marker) != std::string::npos) signalled = kill(child, signal) == 0;
  }
  kill(child, SIGKILL);
  for (const pollfd& end : ready) {
    if (end.fd >= 0) close(end.fd);
  }
  close(input[1]);
  int status = 0;
  waitpid(child, &status, 0);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
