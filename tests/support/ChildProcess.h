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
// waits) and whose standard output and error the test reads while the child runs. A child
// that stays quiet for ten seconds in all is killed.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<int()>& body) {
    int input[2];
    int output[2];
    int errors[2];
    if (pipe(input) != 0 || pipe(output) != 0 || pipe(errors) != 0) {
      run_.err = "pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(input[0], STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
      dup2(errors[1], STDERR_FILENO);
      close(input[1]);
      close(output[0]);
      close(errors[0]);
      std::cout << std::unitbuf;  // a marker reaches the test as soon as it is written
      const int code = body();
      std::cout.flush();
      _exit(code);
    }
    close(input[0]);
    close(output[1]);
    close(errors[1]);
    input_ = input[1];
    ready_[0] = {output[0], POLLIN, 0};
    ready_[1] = {errors[0], POLLIN, 0};
  }
  ~ChildProcess() { finish(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reads what the child prints until `marker` shows in its output or its errors; false when
  // the child ended or stayed quiet too long first.
  bool waitUntilShown(const std::string& marker) {
    while (!shown(marker)) {
      if (!readSome()) return false;
    }
    return true;
  }

  void signal(int number) {
    if (pid_ > 0) kill(pid_, number);
  }

  // Reads until the child closes its output and errors (or stays quiet too long), then
  // reaps it.
  const ChildRun& finish() {
    while (readSome()) {
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      for (pollfd& end : ready_) {
        if (end.fd >= 0) close(end.fd);
        end.fd = -1;
      }
      close(input_);
      int status = 0;
      waitpid(pid_, &status, 0);
      run_.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      pid_ = -1;
    }
    return run_;
  }

  const ChildRun& run() const { return run_; }

 private:
  bool shown(const std::string& marker) const {
    return run_.out.find(marker) != std::string::npos || run_.err.find(marker) != std::string::npos;
  }

  // One poll of the child's pipes; false once both are closed or the child was quiet too long.
  bool readSome() {
    if (pid_ <= 0 || (ready_[0].fd < 0 && ready_[1].fd < 0) || quietPolls_ >= kMostQuietPolls) return false;
    if (poll(ready_, 2, 50) <= 0) {
      ++quietPolls_;
      return true;
    }
    std::string* text[2] = {&run_.out, &run_.err};
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (ready_[i].fd < 0 || ready_[i].revents == 0) continue;
      const ssize_t n = read(ready_[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(ready_[i].fd);
        ready_[i].fd = -1;
        continue;
      }
      text[i]->append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }

  static constexpr int kMostQuietPolls = 200;  // of 50 ms each

  pid_t pid_ = -1;
  int input_ = -1;
  pollfd ready_[2] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}};
  int quietPolls_ = 0;
  ChildRun run_{-1, "", ""};
};
