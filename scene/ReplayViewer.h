#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Template.h"
#include "model/GameReplay.h"
#include "model/ReplayPlayback.h"
#include "ui/TextI18N.h"

namespace Quillmoor::Ripened {

// Plays a replay back on a board of still tile views, one turn every 1 / speed seconds, at the
// keyboard's pace: Space pauses and goes on, Right plays one turn (and pauses), Up and Down
// choose the speed; the back key (Escape) and the close control close it: back to the scene
// named by `returnScene`, or out of the program when none is. A turn the rules refuse stops
// the playback and says why on the status line. The turns go by timed calls, so a window at
// rest between them sleeps. Its texts are phrases of the phrase table.
class ReplayViewer : public engine::Component, public engine::NamedOperations {
 public:
  // Turns a second.
  static constexpr std::array<float, 6> kSpeeds{0.5f, 1, 2, 4, 8, 16};
  static constexpr std::size_t kFirstSpeed = 2;

  static const engine::HandlerTable& classHandlers();
  const engine::HandlerTable& handlers() const override { return classHandlers(); }

  void Start() override;
  void Update() override;

  // The close control and the back key: loads `returnScene`, else quits.
  void close();

  bool paused() const { return paused_; }
  float speed() const { return kSpeeds[speed_]; }
  const ReplayPlayback* playback() const { return playback_.get(); }

  // Scene fields: the replay, the scene closing returns to (none: quit), the parent of the tile
  // views (cell (x, y) at local (x, -y)), the view of each value (by value - 1) and the lines of
  // text: the turn and the score above the board, the playback's state and its keys below.
  std::shared_ptr<const GameReplay> replay;
  std::string returnScene;
  engine::GameObject* board = nullptr;
  std::array<engine::Template, 7> tiles;
  TextI18N* turn = nullptr;
  TextI18N* score = nullptr;
  TextI18N* status = nullptr;
  TextI18N* keys = nullptr;

 private:
  void playTurn();
  void schedule();
  void showBoard();
  void showStatus();

  std::unique_ptr<ReplayPlayback> playback_;
  std::string refusal_;
  std::size_t speed_ = kFirstSpeed;
  bool paused_ = false;
  bool closing_ = false;
};

}  // namespace Quillmoor::Ripened
