/*
 * Advances one world's animation by a frame in a fixed order: animators, then Animation
 * components, then audio, then video players.
 */
#include "engine/AnimationRegistry.h"
#include "engine/AudioSystem.h"
#include "engine/FrameSystems.h"
#include "engine/World.h"

namespace engine {

void stepAnimation(World& world, float dt) {
  AnimationRegistry& registry = AnimationRegistry::of(world);
  registry.stepAnimators(dt);
  registry.stepAnimations(dt);
  AudioSystem::of(world).step(dt);
  registry.stepVideoPlayers(dt);
}

}  // namespace engine
