#include "engine/FrameSystems.h"

namespace engine {

void stepAnimation(World&, float) {}

}  // namespace engine
