#include "engine/core/SceneManager.h"

#include <exception>

#include "engine/log/Debug.h"
#include "engine/time/Time.h"
#include "engine/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {}

void SceneManager::registerScene(std::string name, Builder builder) { scenes_[std::move(name)] = std::move(builder); }

bool SceneManager::hasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

AsyncResult<bool> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!hasScene(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
    return AsyncResult<bool>::completed(false);
  }
  AsyncResult<bool> result;
  // The frame stamp delays the load: requested in frame 10, it is skipped at the end of 10 and
  // applied at the end of 11.
  pending_.push_back({std::string(name), result, Time::of(world_).frameCount()});
  return result;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!hasScene(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
    return false;
  }
  if (inFrame_) {
    Debug::LogWarning("Scene '" + std::string(name) + "' is loaded at the end of the next frame: LoadScene was called during a frame");
    LoadSceneAsync(name);
    return false;
  }
  return build(std::string(name));
}

void SceneManager::applyPendingLoads() {
  const std::int64_t frame = Time::of(world_).frameCount();
  // Awakes of a new scene may request further loads; those wait for their own frame.
  while (!pending_.empty() && pending_.front().frame < frame) {
    // Taken out of the queue before building, since the builder may queue more loads and so move
    // the vector's elements.
    PendingLoad load = std::move(pending_.front());
    pending_.erase(pending_.begin());
    load.result.complete(build(load.name));
  }
}

bool SceneManager::build(const std::string& name) {
  const Builder builder = scenes_.at(name);
  world_.UnloadScene();
  active_ = name;
  awaitingFirstFrame_ = true;
  World::Batch batch(world_);
  try {
    builder(world_);
    return true;
  } catch (const std::exception& e) {
    Debug::LogError("Scene '" + name + "' failed while it was built: " + e.what());
    return false;
  }
}

}  // namespace engine
