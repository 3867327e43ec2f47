#pragma once

#include <functional>
#include <string>

#include "tests/support/ChildProcess.h"

// Runs `body` in a child process (ChildProcess) and sends it `signal` once, as soon as its
// output shows `marker`; a child that stays quiet for ten seconds is killed.
inline ChildRun signalledOnceShown(const std::function<int()>& body, const std::string& marker, int signal) {
  ChildProcess child(body);
  if (child.waitUntilShown(marker)) child.signal(signal);
  return child.finish();
}
