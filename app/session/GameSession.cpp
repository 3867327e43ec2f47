#include "app/session/GameSession.h"

#include "content/DemoScene.h"
#include "content/MainScene.h"
#include "content/IntroScene.h"
#include "content/ReplayScene.h"
#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Touch.h"

namespace ripen::app {

GameSession::GameSession(FrontEnd& frontEnd)
    : frontEnd_(frontEnd), engine_(std::make_unique<engine::Engine>()), renderer_(frontEnd.text()) {
  engine::Screen::setSize(frontEnd_.width(), frontEnd_.height());
  engine_->scenes().registerScene(content::DemoScene::kName, &content::DemoScene::build);
  engine_->scenes().registerScene(content::MainScene::kName, &content::MainScene::build);
  engine_->scenes().registerScene(content::IntroScene::kName, &content::IntroScene::build);
  engine_->scenes().registerScene(content::ReplayScene::kName, &content::ReplayScene::build);
}

// Defined here because the header only forward-declares Engine, and unique_ptr needs the complete
// type to delete it.
GameSession::~GameSession() = default;

engine::World& GameSession::world() { return engine_->world(); }

bool GameSession::loadScene(const std::string& name, std::string& error) {
  if (!engine_->scenes().hasScene(name)) {
    error = "no scene named '" + name + "'";
    return false;
  }
  engine_->scenes().LoadScene(name);
  return true;
}

void GameSession::step(float dt) {
  // A resize is noticed by comparing sizes, ahead of the engine's step, so that step already runs
  // with the new size.
  if (frontEnd_.width() != engine::Screen::width() || frontEnd_.height() != engine::Screen::height()) {
    engine::Screen::setSize(frontEnd_.width(), frontEnd_.height());
  }
  engine_->step(dt);
}

bool GameSession::quitting() const { return engine_->quitRequested() || engine_->hasQuit(); }

const PixelBuffer& GameSession::render() {
  const PixelBuffer& frame = renderer_.draw(world(), engine::Screen::width(), engine::Screen::height());
  keepUnshownChanges();
  return frame;
}

bool GameSession::present() {
  if (engine_->scenes().awaitingFirstFrame()) return true;
  const PixelBuffer& frame = renderer_.drawChanges(world(), engine::Screen::width(), engine::Screen::height());
  keepUnshownChanges();
  if (unshown_.empty()) return false;
  const std::uint64_t digest = digest_.update(frame, unshown_.rects());
  const bool changed = shown_ != digest;
  if (changed) frontEnd_.presentChanges(frame, unshown_.rects());
  shown_ = digest;
  unshown_.clear();
  return changed;
}

void GameSession::keepUnshownChanges() {
  for (const PixelRect& changed : renderer_.changes()) unshown_.add(changed);
}

void GameSession::rest() { frontEnd_.text().forgetUndrawn(); }

void GameSession::pointerDown(int pointer, ScreenPoint at) { engine::Touch::of(world()).pointerDown(pointer, {at.x, at.y}); }

void GameSession::pointerMove(int pointer, ScreenPoint at) { engine::Touch::of(world()).pointerMove(pointer, {at.x, at.y}); }

void GameSession::pointerUp(int pointer, ScreenPoint at) { engine::Touch::of(world()).pointerUp(pointer, {at.x, at.y}); }

void GameSession::backKey() { engine_->pressBackKey(); }

void GameSession::keyDown(const std::string& key) {
  if (key == "Ctrl+Q") {
    engine_->quit();
    return;
  }
  // The keyboard's Escape is the back key too; the game tells it from a device's by the key.
  if (key == "Escape") engine_->pressBackKey();
  engine::Keyboard::of(world()).press(key);
}

void GameSession::applicationPause(bool paused) { engine_->applicationPause(paused); }

// Nothing stops here: runInWindow tests quitting() at the top of its loop, so the current frame is
// still stepped and presented.
void GameSession::quitRequested() { engine_->quit(); }

}  // namespace ripen::app
