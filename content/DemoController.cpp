/*
 * Answers a button, a toggle and the end of a pulse, which reach it by name through the handler
 * table, and polls the back key each frame. Results go to the label, the animator, the sound
 * source and the log; the first three are optional and skipped when absent.
 */
#include "content/DemoController.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/log/Debug.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace ripen::content {

// Built on the first call and shared by all instances. The strings are the names callers use, so
// they must stay in step with those callers even if a method is renamed.
const engine::HandlerTable& DemoController::classHandlers() {
  static const engine::HandlerTable table = engine::HandlerTable::For<DemoController>()
                                                .on("onButtonClicked", &DemoController::onButtonClicked)
                                                .on("onToggleChanged", &DemoController::onToggleChanged)
                                                .on("onPulseEnd", &DemoController::onPulseEnd);
  return table;
}

engine::Animator* DemoController::animator() const { return GetComponent<engine::Animator>(); }

void DemoController::onButtonClicked() {
  ++clicks_;
  // The count is already raised here: the first click gives "Clicked 1 time", the second "Clicked
  // 2 times".
  const std::string text = "Clicked " + std::to_string(clicks_) + (clicks_ == 1 ? " time" : " times");
  showOnLabel(text);
  if (engine::Animator* a = animator()) a->SetTrigger("pulse");
  if (auto* blip = GetComponent<engine::AudioSource>()) blip->Play();
  engine::Debug::Log("demo: " + text);
}

void DemoController::onToggleChanged(bool on) {
  if (engine::Animator* a = animator()) a->SetBool("lit", on);
  engine::Debug::Log(std::string("demo: light ") + (on ? "on" : "off"));
}

void DemoController::onPulseEnd() { engine::Debug::Log("demo: pulse done"); }

void DemoController::showOnLabel(const std::string& text) {
  if (engine::Text* label = label_.get()) label->setText(text);
}

void DemoController::Update() {
  const engine::Engine* running = engine::Engine::current();
  // Without a current engine there is no key state to read.
  if (running && running->backKeyDown()) {
    showOnLabel("Back pressed");
    engine::Debug::Log("demo: back key");
  }
}

void DemoController::OnApplicationPause(bool paused) {
  engine::Debug::Log(paused ? "demo: paused" : "demo: resumed");
}

void DemoController::OnApplicationQuit() { engine::Debug::Log("demo: quit"); }

}  // namespace ripen::content
