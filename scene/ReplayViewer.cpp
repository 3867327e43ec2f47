#include "scene/ReplayViewer.h"

#include <cstdio>

#include "engine/core/Engine.h"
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
  std::snprintf(text, sizeof text, "%gx", static_cast<double>(speed));
  return text;
}

}  // namespace

void ReplayViewer::Start() {
  if (!replay) {
    refusal_ = "no replay to play";
    showStatus();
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
  engine::Engine* running = engine::Engine::current();
  if (running && running->backKeyDown()) {
    running->quit();
    return;
  }
  const engine::Keyboard& keys = engine::Keyboard::of(gameObject().world());
  bool changed = false;
  if (keys.GetKeyDown("Space")) {
    paused_ = !paused_;
    changed = true;
  }
  if (keys.GetKeyDown("Up") && speed_ + 1 < kSpeeds.size()) {
    ++speed_;
    changed = true;
  }
  if (keys.GetKeyDown("Down") && speed_ > 0) {
    --speed_;
    changed = true;
  }
  if (keys.GetKeyDown("Right")) {
    paused_ = true;
    engine::TimedCalls::CancelInvoke(*this, kTurnCall);
    playTurn();
    return;
  }
  if (!changed) return;
  showStatus();
  schedule();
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
  if (turn && playback_) {
    const std::size_t total = playback_->replay().moves.size();
    turn->setText("Turn " + std::to_string(playback_->played()) + " / " + std::to_string(total) + "   Score " +
                  std::to_string(playback_->stats().score));
  }
  if (!status) return;
  if (!refusal_.empty()) {
    status->setText("Refused: " + refusal_);
  } else if (playback_ && playback_->finished()) {
    status->setText("The end: " + std::to_string(playback_->stats().score) + " points, as stored");
  } else {
    status->setText(std::string(paused_ ? "Paused" : "Playing") + " at " + speedText(speed()) +
                    "   Space pause, Right step, Up/Down speed");
  }
}

}  // namespace Quillmoor::Ripened
