/*
 * Forwards the frame's touch step to the world's Touch instance.
 */
#include "engine/FrameSystems.h"
#include "engine/Touch.h"

namespace engine {

void stepTouch(World& world, float dt) { Touch::of(world).step(world, dt); }

}  // namespace engine
