#include "engine/FrameSystems.h"

namespace engine {

void stepTouch(World&, float) {}

}  // namespace engine
