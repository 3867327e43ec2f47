/*
 * Turns the events a game model sends over the bus into text lines that a test can compare in
 * order. The constructor subscribes the object to the names from modelEvents, and the handler
 * table pairs each operation name with a method. Each of those methods formats its arguments and
 * ends in note, which adds the line and a snapshot of the board together. The handlers for placed
 * pieces, finished merges and finished bombs also keep the objects they were given, for checks the
 * text cannot express.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/EventManager.h"
#include "foundation/Events.h"
#include "model/GameModel.h"

namespace ripen::test {

// Listens on the bus to every event the model sends and writes each as one line, e.g.
// "onBeforeMerge(1x3)", "onNextPiece(1+2)", "onBeforeBomb(0,0,[4,5])". It also keeps the
// board as it was at each event, so tests can check the state an event was sent in.
class EventRecorder : public engine::NamedOperations {
 public:
  using BoardPtr = Quillmoor::Ripened::BoardPtr;
  using MergePtr = Quillmoor::Ripened::MergePtr;
  using MovePtr = Quillmoor::Ripened::MovePtr;
  using PiecePtr = Quillmoor::Ripened::PiecePtr;
  using GameModel = Quillmoor::Ripened::GameModel;

  // Registers for every model event; `model` is the one whose board is snapshotted.
  explicit EventRecorder(const GameModel* model = nullptr) : model_(model) {
    // Registration happens with or without a model; without one, only the board snapshots are
    // empty.
    for (const std::string* name : modelEvents()) Quillmoor::Common::Event::EventManager::StartListening(*name, this);
  }

  // A new event needs a name here, a handler method and a row in handlers(). The pointers lead to
  // the strings in Events, so nothing is copied.
  static std::vector<const std::string*> modelEvents() {
    using Quillmoor::Ripened::Events;
    return {&Events::ON_GAME_STATE_CHANGE, &Events::ON_NEXT_PIECE,          &Events::ON_PIECE_PLACED,
            &Events::ON_HIGHSCORE,         &Events::ON_PIECE_ROTATED,       &Events::ON_NEXT_PIECE_CHANGED,
            &Events::ON_MAGIC_WAND_BEFORE_PLACED, &Events::ON_MAGIC_WAND_PLACED, &Events::ON_MAGIC_WAND_FAILED,
            &Events::ON_BEFORE_MERGE,      &Events::ON_AFTER_MERGE,         &Events::ON_COMBO_STREAK,
            &Events::ON_BEFORE_BOMB,       &Events::ON_AFTER_BOMB};
  }

  // Walks column by column and skips empty cells: 1 at (0, 0) and 2 at (1, 0) give "1+2".
  // Positions are not in the text, so the same pair standing upright, with the 2 at (0, 1), reads
  // the same. An empty board gives "".
  static std::string pieceText(const BoardPtr& board) {
    std::string text;
    for (int x = 0; x < board->size(); ++x) {
      for (int y = 0; y < board->size(); ++y) {
        if (const PiecePtr& p = board->pieces(x, y)) text += (text.empty() ? "" : "+") + std::to_string(p->value);
      }
    }
    return text;
  }

  void onGameStateChange(GameModel* model) { note("onGameStateChange(" + std::to_string(static_cast<int>(model->status)) + ")"); }
  void onNextPiece(BoardPtr board) { note("onNextPiece(" + pieceText(board) + ")"); }
  // Keeps the pointer the event carried, so later changes to the move show in moves while the
  // recorded line stays as it was.
  void onPiecePlaced(MovePtr move) {
    moves.push_back(move);
    note("onPiecePlaced(" + std::to_string(move->placedOnX) + "," + std::to_string(move->placedOnY) + ")");
  }
  void onHighscore(int score) { note("onHighscore(" + std::to_string(score) + ")"); }
  void onPieceRotated(BoardPtr board) { note("onPieceRotated(" + pieceText(board) + ")"); }
  void onNextPieceChanged() { note("onNextPieceChanged()"); }
  void onMagicWandBeforePlaced(int x, int y) { note("onMagicWandBeforePlaced" + at(x, y)); }
  void onMagicWandPlaced(int x, int y) { note("onMagicWandPlaced" + at(x, y)); }
  void onMagicWandFailed(int x, int y) { note("onMagicWandFailed" + at(x, y)); }
  void onBeforeMerge(MergePtr merge) { note("onBeforeMerge(" + mergeText(merge) + ")"); }
  // Only finished merges are collected; onBeforeMerge leaves just its line, so merges has one
  // entry per onAfterMerge.
  void onAfterMerge(MergePtr merge) {
    merges.push_back(merge);
    note("onAfterMerge(" + mergeText(merge) + ")");
  }
  void onComboStreak(int count) { note("onComboStreak(" + std::to_string(count) + ")"); }
  void onBeforeBomb(int x, int y, std::vector<PiecePtr> pieces) { note("onBeforeBomb(" + bombText(x, y, pieces) + ")"); }
  void onAfterBomb(int x, int y, std::vector<PiecePtr> pieces) {
    bombLists.push_back(pieces);
    note("onAfterBomb(" + bombText(x, y, pieces) + ")");
  }

  // Built on the first call and shared by all recorders. It holds pointers to methods, not to an
  // object, so it does not depend on which recorder built it.
  const engine::HandlerTable& handlers() const override {
    static const engine::HandlerTable table = engine::HandlerTable::For<EventRecorder>()
                                                  .on("onGameStateChange", &EventRecorder::onGameStateChange)
                                                  .on("onNextPiece", &EventRecorder::onNextPiece)
                                                  .on("onPiecePlaced", &EventRecorder::onPiecePlaced)
                                                  .on("onHighscore", &EventRecorder::onHighscore)
                                                  .on("onPieceRotated", &EventRecorder::onPieceRotated)
                                                  .on("onNextPieceChanged", &EventRecorder::onNextPieceChanged)
                                                  .on("onMagicWandBeforePlaced", &EventRecorder::onMagicWandBeforePlaced)
                                                  .on("onMagicWandPlaced", &EventRecorder::onMagicWandPlaced)
                                                  .on("onMagicWandFailed", &EventRecorder::onMagicWandFailed)
                                                  .on("onBeforeMerge", &EventRecorder::onBeforeMerge)
                                                  .on("onAfterMerge", &EventRecorder::onAfterMerge)
                                                  .on("onComboStreak", &EventRecorder::onComboStreak)
                                                  .on("onBeforeBomb", &EventRecorder::onBeforeBomb)
                                                  .on("onAfterBomb", &EventRecorder::onAfterBomb);
    return table;
  }

  // Drops what was recorded so far, such as the events of a test's set-up, and leaves the
  // registration and the model alone. Events and boards are emptied together so that their indices
  // keep matching.
  void clear() {
    events.clear();
    boards.clear();
    merges.clear();
    moves.clear();
    bombLists.clear();
  }

  // events[i] and boards[i] belong to the same event. The other lists have indices of their own,
  // as only some events add to them.
  std::vector<std::string> events;
  std::vector<std::string> boards;  // the model's board at each event
  std::vector<MergePtr> merges;     // from onAfterMerge
  std::vector<MovePtr> moves;       // from onPiecePlaced
  // From onAfterBomb, one list of pieces for each event.
  std::vector<std::vector<PiecePtr>> bombLists;

 private:
  static std::string at(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }
  static std::string mergeText(const MergePtr& merge) { return std::to_string(merge->value) + "x" + std::to_string(merge->count); }
  // At (0, 0) with pieces 4 and 5 this gives "0,0,[4,5]", and with no pieces "0,0,[]". Every
  // pointer in the list must be set, since its value is read.
  static std::string bombText(int x, int y, const std::vector<PiecePtr>& pieces) {
    std::string text = std::to_string(x) + "," + std::to_string(y) + ",[";
    for (std::size_t i = 0; i < pieces.size(); ++i) text += (i ? "," : "") + std::to_string(pieces[i]->value);
    return text + "]";
  }
  // Runs inside the handler and stores the board as text, so later moves cannot alter the
  // snapshot. Without a model or a board it adds "" instead of skipping, which keeps boards as
  // long as events.
  void note(std::string line) {
    events.push_back(std::move(line));
    boards.push_back(model_ && model_->board ? model_->board->asString() : "");
  }

  // Not owned and may be null. A model given here must outlive the last event recorded, because
  // note reads its board each time.
  const GameModel* model_;
};

}  // namespace ripen::test
