#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/AsyncResult.h"

namespace engine {

class World;

// Scenes registered by name, each a function that builds its objects. Loading replaces the
// scene: every root that is not kept across loads (World::DontDestroyOnLoad) is destroyed,
// then the new scene is built inside one World::Batch, so all its Awakes run before any Start.
//
// LoadSceneAsync leaves the current scene running: the switch happens at the end of the next
// frame (the frame loop calls applyPendingLoads at the end of every frame), and the first
// Starts of the new scene come in the frame after that. Loads requested together are applied
// in order.
class SceneManager {
 public:
  using Builder = std::function<void(World& world)>;

  explicit SceneManager(World& world);

  // A second registration under the same name replaces the first.
  void registerScene(std::string name, Builder builder);
  bool hasScene(std::string_view name) const;

  // The result becomes true once the scene is built, false when its builder failed (logged;
  // what it built stays). An unknown name logs an error and gives a result that is already false.
  AsyncResult<bool> LoadSceneAsync(std::string_view name);
  // Loads at once (between frames, as for the first scene); false as for LoadSceneAsync.
  // During a frame the scene cannot be replaced under the running components: the call logs
  // a warning, requests the load as LoadSceneAsync does and returns false.
  bool LoadScene(std::string_view name);

  const std::string& activeSceneName() const { return active_; }
  bool loading() const { return !pending_.empty(); }
  // From the moment a scene is built until the next frame begins: its Starts, updates and
  // animators have not run, so a picture of it would show what its first frame changes (the
  // popups that the interface's animator hides on its first step, for one).
  bool awaitingFirstFrame() const { return awaitingFirstFrame_; }

  // The frame loop's end-of-frame step: applies the loads requested before this frame began.
  void applyPendingLoads();
  // The frame loop marks the time its steps run, in which LoadScene must not unload.
  void setInFrame(bool inFrame) {
    inFrame_ = inFrame;
    if (inFrame) awaitingFirstFrame_ = false;
  }

 private:
  struct PendingLoad {
    std::string name;
    AsyncResult<bool> result;
    std::int64_t frame;  // the frame of the request (engine/time/Time.h)
  };

  bool build(const std::string& name);

  World& world_;
  std::map<std::string, Builder, std::less<>> scenes_;
  std::vector<PendingLoad> pending_;
  std::string active_;
  bool inFrame_ = false;
  bool awaitingFirstFrame_ = false;
};

}  // namespace engine
