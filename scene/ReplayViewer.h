#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "model/GameReplay.h"
#include "model/ReplayPlayback.h"

namespace Quillmoor::Ripened {

// Plays a replay back on a board of still tile views, one turn every 1 / speed seconds, at the
// keyboard's pace: Space pauses and goes on, Right plays one turn (and pauses), Up and Down
// choose the speed, the back key (Escape) quits. A turn the rules refuse stops the playback and
// says why on the status line. The turns go by timed calls, so a window at rest between them
// sleeps.
class ReplayViewer : public engine::Component {
 public:
  // Turns a second.
  static constexpr std::array<float, 6> kSpeeds{0.5f, 1, 2, 4, 8, 16};
  static constexpr std::size_t kFirstSpeed = 2;

  void Start() override;
  void Update() override;

  bool paused() const { return paused_; }
  float speed() const { return kSpeeds[speed_]; }
  const ReplayPlayback* playback() const { return playback_.get(); }

  // Scene fields: the replay, the parent of the tile views (cell (x, y) at local (x, -y)), the
  // view of each value (by value - 1) and the two lines of text.
  std::shared_ptr<const GameReplay> replay;
  engine::GameObject* board = nullptr;
  std::array<engine::Template, 7> tiles;
  engine::Text* status = nullptr;
  engine::Text* turn = nullptr;

 private:
  void playTurn();
  void schedule();
  void showBoard();
  void showStatus();

  std::unique_ptr<ReplayPlayback> playback_;
  std::string refusal_;
  std::size_t speed_ = kFirstSpeed;
  bool paused_ = false;
};

}  // namespace Quillmoor::Ripened
