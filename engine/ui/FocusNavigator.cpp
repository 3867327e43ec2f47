#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiHitTest.h"

namespace engine {

namespace {

Rect rectOf(const Selectable& control) { return RectTransform::ScreenRectOf(control.gameObject()); }

bool onScreen(Vector2 point) {
  return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(Screen::width()) &&
         point.y < static_cast<float>(Screen::height());
}

// Rows from the top: a control whose centre lies within the first control of a row's height
// joins that row; each row from the left.
void sortInReadingOrder(std::vector<Selectable*>& controls) {
  std::stable_sort(controls.begin(), controls.end(),
                   [](const Selectable* a, const Selectable* b) { return rectOf(*a).center().y < rectOf(*b).center().y; });
  for (auto row = controls.begin(); row != controls.end();) {
    const Rect first = rectOf(**row);
    const auto end = std::find_if(row, controls.end(), [&](const Selectable* s) {
      return rectOf(*s).center().y > first.center().y + first.height / 2;
    });
    std::stable_sort(row, end,
                     [](const Selectable* a, const Selectable* b) { return rectOf(*a).center().x < rectOf(*b).center().x; });
    row = end;
  }
}

}  // namespace

std::vector<Selectable*> FocusNavigator::reachable(const World& world) {
  std::vector<Selectable*> controls;
  for (Selectable* control : world.FindObjectsOfType<Selectable>()) {
    if (!control->IsInteractable()) continue;
    const Rect rect = rectOf(*control);
    if (rect.width <= 0 || rect.height <= 0 || !onScreen(rect.center())) continue;
    if (UiHitTest::SelectableAt(world, rect.center()) != control) continue;
    controls.push_back(control);
  }
  sortInReadingOrder(controls);
  return controls;
}

FocusNavigator::Step FocusNavigator::stepOf(Keyboard& keys) {
  if (keys.take("Shift+Tab")) return Step::Previous;
  if (keys.take("Tab")) return Step::Next;
  if (keys.take("Left")) return Step::Left;
  if (keys.take("Right")) return Step::Right;
  if (keys.take("Up")) return Step::Up;
  if (keys.take("Down")) return Step::Down;
  return Step::None;
}

void FocusNavigator::navigate(Keyboard& keys) {
  engaged_ = true;
  const Step step = stepOf(keys);
  const bool enter = keys.take("Enter");
  // Unseen and unmoved, the focus needs no search this frame: focused() makes it when asked.
  if (!ringShown_ && step == Step::None && !enter) {
    placeRing();
    return;
  }
  const std::vector<Selectable*> controls = refocus();
  if (step != Step::None && focused_) {
    // The first key shows where the focus is; the next ones move it.
    if (ringShown_) focused_ = stepFrom(controls, step);
    ringShown_ = true;
  }
  if (enter && focused_) {
    ringShown_ = true;
    focused_.get()->Press();
  }
  placeRing();
}

void FocusNavigator::release() {
  engaged_ = false;
  focused_ = nullptr;
  ringShown_ = false;
  placeRing();
}

Selectable* FocusNavigator::focused() {
  if (engaged_ && !ringShown_) refocus();
  return focused_.get();
}

std::vector<Selectable*> FocusNavigator::refocus() {
  std::vector<Selectable*> controls = reachable(gameObject().world());
  if (std::find(controls.begin(), controls.end(), focused_.get()) == controls.end()) focused_ = firstChoice(controls);
  return controls;
}

Selectable* FocusNavigator::firstChoice(const std::vector<Selectable*>& controls) const {
  for (const ComponentRef<Selectable>& choice : preferred) {
    if (std::find(controls.begin(), controls.end(), choice.get()) != controls.end()) return choice.get();
  }
  return controls.empty() ? nullptr : controls.front();
}

Selectable* FocusNavigator::stepFrom(const std::vector<Selectable*>& controls, Step step) const {
  Selectable* from = focused_.get();
  const auto at = std::find(controls.begin(), controls.end(), from) - controls.begin();
  const auto count = static_cast<std::ptrdiff_t>(controls.size());
  if (step == Step::Next) return controls[(at + 1) % count];
  if (step == Step::Previous) return controls[(at + count - 1) % count];
  const Vector2 direction = step == Step::Left    ? Vector2{-1, 0}
                            : step == Step::Right ? Vector2{1, 0}
                            : step == Step::Up    ? Vector2{0, -1}
                                                  : Vector2{0, 1};
  const Vector2 origin = rectOf(*from).center();
  // The nearest control ahead, a step aside counting twice a step ahead.
  Selectable* best = from;
  float bestScore = std::numeric_limits<float>::infinity();
  for (Selectable* control : controls) {
    const Vector2 centre = rectOf(*control).center();
    const float dx = centre.x - origin.x, dy = centre.y - origin.y;
    const float ahead = dx * direction.x + dy * direction.y;
    const float aside = std::fabs(dx * direction.y - dy * direction.x);
    if (ahead <= 0.5f || aside > 2 * ahead) continue;  // behind, or too far aside to be that way
    const float score = ahead + 2 * aside;
    if (score < bestScore) {
      bestScore = score;
      best = control;
    }
  }
  return best;
}

void FocusNavigator::placeRing() {
  RectTransform* marker = ring.get();
  if (!marker) return;
  const Selectable* target = focused_.get();
  const Canvas* canvas = Canvas::of(marker->gameObject());
  const bool shown = ringShown_ && target && canvas && canvas->scaleFactor() > 0;
  if (marker->gameObject().activeSelf() != shown) marker->gameObject().SetActive(shown);
  if (!shown) return;
  const float scale = canvas->scaleFactor();
  const Rect rect = rectOf(*target);
  marker->setAnchors({0, 0}, {0, 0});
  marker->setPivot({0, 0});
  marker->setAnchoredPosition({rect.x / scale - kRingMargin, rect.y / scale - kRingMargin});
  marker->setSizeDelta({rect.width / scale + 2 * kRingMargin, rect.height / scale + 2 * kRingMargin});
}

}  // namespace engine
