/*
 * Lets the frame loop step a world's touch service through a free function.
 */
#include "engine/core/FrameSystems.h"
#include "engine/input/Touch.h"

namespace engine {

void stepTouch(World& world, float dt) { Touch::of(world).step(world, dt); }

}  // namespace engine
