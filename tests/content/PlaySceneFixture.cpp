#include "tests/content/PlaySceneFixture.h"

#include "engine/render/ShapeRenderer.h"

char PlaySceneFixture::symbolOf(const engine::GameObject& view) {
  const engine::GameObject* icon = view.findChild("icon");
  const auto* shape = icon ? icon->GetComponent<engine::ShapeRenderer>() : nullptr;
  if (!shape) return '?';
  static constexpr char kSymbols[] = "123456E";
  return kSymbols[static_cast<int>(shape->kind())];
}
