#include "app/headless/ScreensDump.h"

#include <utility>

#include "app/headless/ObjectPath.h"
#include "engine/core/World.h"
#include "engine/ui/FocusNavigator.h"
#include "ui/CtrlUIManager.h"

namespace ripen::app {

namespace {

using Quillmoor::Ripened::CtrlUIManager;

void addShown(std::string& line, const char* name, const engine::GameObject* panel) {
  if (panel && panel->activeInHierarchy()) line += std::string(" ") + name;
}

// bare is the length of the heading alone; a line that has not grown past it got no entries.
std::string orNone(std::string line, std::size_t bare) { return line.size() == bare ? line + " none" : line; }

// The state of the notification popup's layer: "Hidden", or the content of the hint it shows.
std::string hintShown(const CtrlUIManager& ui) {
  const engine::Animator* animator = ui.uiAnimator.get();
  // Asked first, so the layer is only queried while the popup is open.
  if (!animator || !ui.isPopUpOpen("notificationPopUp")) return "none";
  const int layer = animator->GetLayerIndex("notificationPopUp");
  std::string state(animator->GetCurrentAnimatorStateInfo(layer).name);
  return state.empty() || state == "Hidden" ? "none" : state;
}

}  // namespace

std::string ScreensDump::screens(engine::World& world) {
  const CtrlUIManager* ui = world.FindObjectOfType<CtrlUIManager>();
  if (!ui) return {};
  std::string screens = "screens";
  addShown(screens, "home", ui->homeScreenPanel);
  addShown(screens, "game", ui->gameScreenPanel);
  addShown(screens, "lose", ui->loseScreenPanel);
  addShown(screens, "tutorial", ui->tutorialPanel);
  std::string popups = "popups";
  for (const std::string_view popup : CtrlUIManager::kPopups) {
    if (ui->isPopUpOpen(popup)) popups += " " + std::string(popup);
  }
  // 7 and 6 are the lengths of "screens" and "popups" and must follow those words: "popups" alone
  // becomes "popups none".
  return orNone(std::move(screens), 7) + "\n" + orNone(std::move(popups), 6) + "\nhint " + hintShown(*ui) + "\n";
}

std::string ScreensDump::score(engine::World& world) {
  const CtrlUIManager* ui = world.FindObjectOfType<CtrlUIManager>();
  const engine::Text* counter = ui ? ui->gameScoreGameScreen.get() : nullptr;
  return counter ? "score " + counter->text() + "\n" : std::string();
}

std::string ScreensDump::focus(engine::World& world) {
  auto* navigator = world.FindObjectOfType<engine::FocusNavigator>();
  if (!navigator) return {};
  const engine::Selectable* focused = navigator->focused();
  if (!focused) return "focus none\n";
  return "focus " + ObjectPath::of(focused->gameObject()) + (navigator->ringShown() ? " shown" : " hidden") + "\n";
}

}  // namespace ripen::app
