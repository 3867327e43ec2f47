#pragma once

namespace engine {

class World;

// Steps of the frame loop that live in their own modules; Engine::step calls them in its
// fixed order. Their per-run state is kept in World::runState.
void stepTouch(World& world, float dt);      // engine/input/TouchInput.cpp: fingers and touch callbacks
void stepAnimation(World& world, float dt);  // engine/animation/AnimationSystem.cpp: animators, clip players,
                                             // mixer transitions, video players

}  // namespace engine
