#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/render/Picture.h"

namespace engine {

// A picture slot: shows its texture stretched over its rectangle, tinted by the colour;
// only the colour when it has no texture. The texture is shared and may be refilled in
// place (a downloaded picture).
class RawImage : public Graphic {
 public:
  RawImage() : Graphic(true) {}

  const std::shared_ptr<Picture>& texture() const { return texture_; }
  void setTexture(std::shared_ptr<Picture> texture) { texture_ = std::move(texture); }

 private:
  std::shared_ptr<Picture> texture_;
};

}  // namespace engine
