#pragma once

#include "engine/render/Color.h"

namespace engine {

// A visual whose colour and alpha can be animated or tweened (shapes, images, text).
class Colored {
 public:
  virtual ~Colored() = default;
  virtual Color color() const = 0;
  virtual void setColor(Color color) = 0;
};

}  // namespace engine
