#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace Quillmoor::Ripened {

// The tile templates of the play scene: pieces[v - 1] builds the view of a tile of value v
// (1 to 6, and 7 for "E"). Filled by the scene; no behaviour of its own.
class PrefabBank : public engine::Component {
 public:
  static constexpr int kValues = 7;

  std::array<engine::Template, kValues> pieces;
};

}  // namespace Quillmoor::Ripened
