#include "scene/ReplayViewer.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Keyboard.h"
#include "engine/log/Debug.h"
#include "engine/time/TimedCalls.h"
#include "model/ReplayError.h"

namespace Quillmoor::Ripened {

namespace {

constexpr const char* kTurnCall = "playTurn";

std::string speedText(float speed) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(speed));
  return text;
}

}  // namespace

const engine::HandlerTable& ReplayViewer::classHandlers() {
  static const engine::HandlerTable table = engine::HandlerTable::For<ReplayViewer>().on("close", &ReplayViewer::close);
  return table;
}

void ReplayViewer::Start() {
  if (!replay) {
    if (status) status->updateText("Replay.Missing");
    if (keys) keys->gameObject().SetActive(false);
    return;
  }
  try {
    playback_ = std::make_unique<ReplayPlayback>(replay);
  } catch (const ReplayError& error) {
    refusal_ = error.what();
  }
  showBoard();
  showStatus();
  schedule();
}

void ReplayViewer::Update() {
  const engine::Engine* running = engine::Engine::current();
  if (running && running->backKeyDown()) {
    close();
    return;
  }
  const engine::Keyboard& keyboard = engine::Keyboard::of(gameObject().world());
  bool changed = false;
  if (keyboard.GetKeyDown("Space")) {
    paused_ = !paused_;
    changed = true;
  }
  if (keyboard.GetKeyDown("Up") && speed_ + 1 < kSpeeds.size()) {
    ++speed_;
    changed = true;
  }
  if (keyboard.GetKeyDown("Down") && speed_ > 0) {
    --speed_;
    changed = true;
  }
  if (keyboard.GetKeyDown("Right")) {
    paused_ = true;
    engine::TimedCalls::CancelInvoke(*this, kTurnCall);
    playTurn();
    return;
  }
  if (!changed) return;
  showStatus();
  schedule();
}

void ReplayViewer::close() {
  engine::Engine* running = engine::Engine::current();
  if (!running || closing_) return;
  closing_ = true;
  engine::TimedCalls::CancelInvoke(*this, kTurnCall);
  if (returnScene.empty()) {
    running->quit();
  } else {
    running->scenes().LoadSceneAsync(returnScene);
  }
}

void ReplayViewer::schedule() {
  engine::TimedCalls::CancelInvoke(*this, kTurnCall);
  if (paused_ || !playback_ || playback_->finished() || !refusal_.empty()) return;
  engine::TimedCalls::Invoke(*this, kTurnCall, [this] { playTurn(); }, 1.0f / speed());
}

void ReplayViewer::playTurn() {
  if (!playback_ || playback_->finished() || !refusal_.empty()) return;
  try {
    playback_->step();
    if (playback_->finished()) playback_->checkEnd();
  } catch (const ReplayError& error) {
    refusal_ = error.what();
    engine::Debug::LogWarning(std::string("ReplayViewer: the replay stops: ") + error.what());
  }
  showBoard();
  showStatus();
  schedule();
}

void ReplayViewer::showBoard() {
  if (!board || !playback_) return;
  for (const auto& child : board->children()) gameObject().world().Destroy(*child);
  const GameBoard& cells = playback_->board();
  for (std::int32_t x = 0; x < cells.size(); ++x) {
    for (std::int32_t y = 0; y < cells.size(); ++y) {
      const PiecePtr& tile = cells.pieces(x, y);
      if (!tile || tile->value < 1 || tile->value > GamePiece::E) continue;
      engine::GameObject& view = engine::Instantiate(tiles[static_cast<std::size_t>(tile->value - 1)], gameObject().world(), board);
      view.transform().localPosition = {static_cast<float>(x), static_cast<float>(-y), 0};
    }
  }
}

void ReplayViewer::showStatus() {
  if (playback_) {
    if (turn) turn->updateText("Replay.Turn", std::to_string(playback_->played()), std::to_string(playback_->replay().moves.size()));
    if (score) score->updateText("Replay.Score", std::to_string(playback_->stats().score));
  }
  const bool playing = refusal_.empty() && playback_ && !playback_->finished();
  if (keys) keys->gameObject().SetActive(playing);
  if (!status) return;
  if (!refusal_.empty()) {
    status->updateText("Replay.Refused", refusal_);
  } else if (!playing) {
    status->updateText("Replay.End", std::to_string(playback_->stats().score));
  } else {
    status->updateText(paused_ ? "Replay.Paused" : "Replay.Playing", speedText(speed()));
  }
}

}  // namespace Quillmoor::Ripened
