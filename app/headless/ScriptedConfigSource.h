#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ConfigSource.h"

namespace ripen::app {

// The configuration source of headless runs: a fetch waits until the script answers it
// (`config succeed JSON`, `config fail`) and runs on for good after `config hang`, so a
// script decides every outcome and never depends on a network.
class ScriptedConfigSource final : public platform::ConfigSource {
 public:
  Answer fetch(const std::atomic<bool>& cancelled) override;

  // False when the fetch was answered already or is hanging.
  bool answer(Answer answer);
  bool hang();

 private:
  std::mutex mutex_;
  std::condition_variable answered_;
  std::optional<Answer> answer_;
  bool decided_ = false;
};

}  // namespace ripen::app
