#include "tests/content/PlaySceneFixture.h"

#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// The shape's kind indexes the symbols, so kind 0 gives '1' and kind 6 gives 'E'. A view without
// an icon or shape gives '?'.
char PlaySceneFixture::symbolOf(const engine::GameObject& view) {
  const engine::GameObject* icon = view.findChild("icon");
  const auto* shape = icon ? icon->GetComponent<engine::ShapeRenderer>() : nullptr;
  if (!shape) return '?';
  static constexpr char kSymbols[] = "123456E";
  return kSymbols[static_cast<int>(shape->kind())];
}

// Without a slash the whole path is the root's name.
engine::GameObject* PlaySceneFixture::find(const std::string& path) const {
  const auto slash = path.find('/');
  engine::GameObject* root = engine_->world().Find(path.substr(0, slash));
  return root && slash != std::string::npos ? root->findChildPath(path.substr(slash + 1)) : root;
}

bool PlaySceneFixture::shown(const std::string& path) const {
  engine::GameObject* object = find(path);
  return object && object->activeInHierarchy();
}

void PlaySceneFixture::click(const std::string& path) {
  engine::GameObject* object = find(path);
  ASSERT_NE(object, nullptr) << path;
  ASSERT_TRUE(object->activeInHierarchy()) << path;
  ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << path;
}

std::string PlaySceneFixture::textOf(const std::string& path) const {
  engine::GameObject* object = find(path);
  const auto* label = object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
  return label ? label->text() : "<none>";
}
