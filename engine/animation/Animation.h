#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips by name on its object, one at a time (the rotation clips of the next piece).
// Play starts a clip from its beginning and stops the one playing; a clip that does not loop
// stops at its end and leaves the object in its last pose. Properties the clip does not
// animate are left alone. Clip events call named operations on this object's components.
class Animation final : public Component {
 public:
  // Under `name`, or the clip's own name when empty; a clip with a name already used
  // replaces the earlier one.
  void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
  const AnimationClip* GetClip(std::string_view name) const;
  int clipCount() const { return static_cast<int>(entries_.size()); }

  // False, with a warning, when no clip has that name. `startSeconds` into the clip goes on
  // from there (another clip's time, to continue a movement with a variant of its clip); the
  // clip's events before it do not fire.
  bool Play(std::string_view name, float startSeconds = 0);
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // The name of the clip playing, or empty.
  std::string_view playingClip() const;
  float time() const { return time_; }

  // One step of dt seconds; the animation system calls it.
  void step(float dt);

  void Awake() override;

 protected:
  void OnTeardown() override;

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    bool bound = false;
    std::vector<int> bindings;  // per curve of the clip; -1 when unresolved
  };

  int find(std::string_view name) const;
  void bind(Entry& entry);
  void apply(const Entry& entry, float clipTime) const;

  std::vector<Entry> entries_;
  int playing_ = -1;
  float time_ = 0;
  bool fresh_ = false;
  unsigned generation_ = 0;  // counts Play and Stop, so a step notices a clip event that called them
  AnimationBindings bindings_;
};

}  // namespace engine
