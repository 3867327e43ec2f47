#include "scene/ReplayRequest.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"

namespace Quillmoor::Ripened {

namespace {

ReplayRequest& current() {
  static ReplayRequest request;
  return request;
}

}  // namespace

void ReplayRequest::set(ReplayRequest request) { current() = std::move(request); }

const ReplayRequest& ReplayRequest::pending() { return current(); }

bool ReplayRequest::open(std::shared_ptr<const GameReplay> replay) {
  engine::Engine* running = engine::Engine::current();
  if (!running) {
    engine::Debug::LogError("ReplayRequest: no engine runs; the replay cannot open");
    return false;
  }
  set({std::move(replay), running->scenes().activeSceneName()});
  running->scenes().LoadSceneAsync(kScene);
  return true;
}

}  // namespace Quillmoor::Ripened
