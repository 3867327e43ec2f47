/*
 * Runs a world's animation step in fixed order with one dt: animators, clip players, audio, then
 * video players.
 */
#include "engine/animation/AnimationRegistry.h"
#include "engine/media/AudioSystem.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/World.h"

namespace engine {

void stepAnimation(World& world, float dt) {
  AnimationRegistry& registry = AnimationRegistry::of(world);
  registry.stepAnimators(dt);
  registry.stepAnimations(dt);
  AudioSystem::of(world).step(dt);
  registry.stepVideoPlayers(dt);
}

}  // namespace engine
