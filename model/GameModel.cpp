#include "model/GameModel.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/Events.h"
#include "foundation/SecurePlayerPrefs.h"
#include "platform/BuildSettings.h"
#include "model/BoardDescriptionError.h"
#include "model/BusEventSender.h"

namespace Quillmoor::Ripened {

namespace {

constexpr std::int32_t MERGE_THRESHOLD = 3;
constexpr std::size_t GROUP_CAPACITY = 8;  // most groups fit without growing
constexpr float POINTS_PER_LEVEL = 1000.0f;

bool isCellCharacter(char c) { return c == '0' || c == 'E' || (c >= '1' && c <= '7'); }

BoardPtr parseBoardDescription(std::string_view description, std::int32_t size) {
  std::string cellText;
  for (std::size_t i = 0; i < description.size(); ++i) {
    const char c = description[i];
    if (c == '\r' && i + 1 < description.size() && description[i + 1] == '\n') {
      ++i;
    } else if (c == '\r' || c == '\n') {
      throw BoardDescriptionError("board description: a line break other than \"\\r\\n\" at character " +
                                  std::to_string(i));
    } else if (!isCellCharacter(c)) {
      throw BoardDescriptionError("board description: character '" + std::string(1, c) + "' at " + std::to_string(i) +
                                  " is none of 0, E, 1 to 7");
    } else {
      cellText += c;
    }
  }
  const auto cells = static_cast<std::size_t>(size * size);
  if (cellText.size() < cells) {
    throw BoardDescriptionError("board description: " + std::to_string(cellText.size()) + " cells, " +
                                std::to_string(cells) + " needed");
  }
  auto board = std::make_shared<GameBoard>(size);
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      const char c = cellText[static_cast<std::size_t>(y * size + x)];
      if (c == 'E') {
        board->setPiece(x, y, std::make_shared<GamePiece>(GamePiece::E));
      } else if (c != '0') {
        board->setPiece(x, y, std::make_shared<GamePiece>(c - '0'));
      }
    }
  }
  return board;
}

// A record of class T from the store; null when absent, and null with a log line when the
// stored value cannot be read as a T (the store keeps that value aside).
template <class T>
std::shared_ptr<T> readRecord(const std::string& key, const char* what) {
  if (!SecurePlayerPrefs::HasKey(key)) return nullptr;
  auto record = SecurePlayerPrefs::GetObject<T>(key, platform::BuildSettings::statePassword());
  if (!record) {
    engine::Debug::LogWarning(std::string("GameModel: the stored ") + what + " (" + key +
                              ") cannot be read; it counts as absent");
  }
  return record;
}

bool writeRecord(const std::string& key, const NrbfObjectPtr& record, const char* what) {
  SecurePlayerPrefs::SetObject(key, record, platform::BuildSettings::statePassword());
  if (SecurePlayerPrefs::Save()) return true;
  engine::Debug::LogError(std::string("GameModel: the ") + what + " record (" + key + ") was not stored: " +
                          engine::PlayerPrefs::WhyNotKept());
  return false;
}

BoardPtr singleTileBoard(std::int32_t value) {
  auto board = std::make_shared<GameBoard>(2);
  board->setPiece(0, 0, std::make_shared<GamePiece>(value));
  return board;
}

}  // namespace

GameModel::GameModel() : GameModel(RandomSource::freshSeed()) {}

GameModel::GameModel(std::uint32_t seed)
    : random_(std::make_shared<RandomSource>(seed)), events_(&BusEventSender::shared()) {}

void GameModel::setRandomSource(std::shared_ptr<RandomSource> random) { random_ = std::move(random); }

template <class... Args>
void GameModel::send(const std::string& eventName, Args&&... args) {
  if (sendDepth_ == argumentLists_.size()) argumentLists_.emplace_back();
  engine::Arguments& boxed = argumentLists_[sendDepth_++];
  struct Delivered {
    GameModel& model;
    engine::Arguments& boxed;
    ~Delivered() {
      boxed.clear();
      --model.sendDepth_;
    }
  } delivered{*this, boxed};
  (boxed.emplace_back(std::forward<Args>(args)), ...);
  events_->send(eventName, boxed);
}

void GameModel::InitModel() { InitModel(std::string_view{}); }

void GameModel::InitModel(std::string_view boardDescr) {
  BoardPtr described = boardDescr.empty() ? std::make_shared<GameBoard>(BOARD_SIZE)
                                          : parseBoardDescription(boardDescr, BOARD_SIZE);
  board = std::move(described);
  stats = std::make_shared<GameStats>();
  loadState();
  if (!state) {
    engine::Debug::Log("GameModel: no readable progress stored; storing a new one");
    state = std::make_shared<GameState>();
    persistState();
  }
  if (!state->tutorial) state->tutorial = std::make_shared<GameTutorial>();
  if (!state->tutorial->hasFinished) {
    for (std::int32_t x = 0; x < BOARD_SIZE; ++x) {
      for (std::int32_t y = 0; y < BOARD_SIZE; ++y) board->setPiece(x, y, std::make_shared<GamePiece>(GamePiece::BLOCKER));
    }
    board->setPiece(2, 2, nullptr);
  }
  changeStatus(GameModelStatus::INIT);
}

void GameModel::Reset() { InitModel(); }

void GameModel::StartGame() {
  changeStatus(GameModelStatus::STARTED);
  NextMove();
}

void GameModel::StopGame() { changeStatus(GameModelStatus::STOPPED); }

void GameModel::changeStatus(GameModelStatus newStatus) {
  status = newStatus;
  send(Events::ON_GAME_STATE_CHANGE, this);
}

void GameModel::NextMove() {
  const std::vector<std::int32_t> existing = board->GetBoardDistinctValues();
  const bool finished = state->tutorial->hasFinished;
  if (!existing.empty() && finished) {
    nextBoard = dealDraw(existing);
  } else if (finished) {
    nextBoard = GameBoard::getInitialPieceBoard();
  } else {
    nextBoard = handleTutorialMove(existing);
  }
  send(Events::ON_NEXT_PIECE, nextBoard);
}

BoardPtr GameModel::dealDraw(const std::vector<std::int32_t>& existingBoardPieces) {
  const float single = canPutTwoPiece() ? singlePiecePropability : 1.0f;
  return GameBoard::getPieceBoard(existingBoardPieces, single, *random_);
}

BoardPtr GameModel::handleTutorialMove(const std::vector<std::int32_t>& existingBoardPieces) {
  const std::int32_t step = state->tutorial->tutorialStep;
  switch (step) {
    case 0:
      return singleTileBoard(1);
    case 1: {
      board->setPiece(1, 3, nullptr);
      board->setPiece(2, 3, nullptr);
      auto pair = std::make_shared<GameBoard>(2);
      pair->setPiece(0, 0, std::make_shared<GamePiece>(2));
      pair->setPiece(1, 0, std::make_shared<GamePiece>(1));
      return pair;
    }
    case 2:
      board->setPiece(3, 2, nullptr);
      board->setPiece(3, 3, nullptr);
      return GameBoard::getInitialPieceBoard();
    default:
      break;
  }
  if (step < 3) return GameBoard::getInitialPieceBoard();
  // A wand upgrade counts as a tutorial placement without dealing, so the step may already be
  // past 3 here; every such step ends the tutorial rather than dealing a pair that cannot fit
  // between the blockers.
  endTutorial();
  const bool anyTile = std::any_of(existingBoardPieces.begin(), existingBoardPieces.end(), [](std::int32_t v) { return v >= 1; });
  return anyTile ? dealDraw(existingBoardPieces) : GameBoard::getInitialPieceBoard();
}

void GameModel::endTutorial() {
  state->tutorial->hasFinished = true;
  for (std::int32_t x = 0; x < board->size(); ++x) {
    for (std::int32_t y = 0; y < board->size(); ++y) {
      const PiecePtr& piece = board->pieces(x, y);
      if (piece && piece->value == GamePiece::BLOCKER) board->setPiece(x, y, nullptr);
    }
  }
  persistState();
}

bool GameModel::canPutTwoPiece() const {
  for (std::int32_t x = 0; x < board->size(); ++x) {
    for (std::int32_t y = 0; y < board->size(); ++y) {
      if (board->pieces(x, y)) continue;
      bool emptyNeighbour = false;
      board->forEachNeighbour(x, y, [&](std::int32_t, std::int32_t, const PiecePtr& n) { emptyNeighbour |= !n; });
      if (emptyNeighbour) return true;
    }
  }
  return false;
}

bool GameModel::isValidMove(std::int32_t x, std::int32_t y) const { return board->IsValidMerge(*nextBoard, x, y); }

bool GameModel::PlayerPlacedPieceBoardOn(std::int32_t x, std::int32_t y, bool isWand) {
  if (!isValidMove(x, y)) return false;
  board->Merge(*nextBoard, x, y);
  std::vector<MergePtr> merges = CalculateMerge(x, y, nextBoard->size(), nextBoard->size());
  auto move = std::make_shared<GameMove>(nextBoard, x, y, std::move(merges));
  stats->addMove(move);
  if (stats->score > state->highScore) {
    state->highScore = stats->score;
    send(Events::ON_HIGHSCORE, stats->score);
  }
  if (board->isBoardFull() && state->tutorial->hasFinished) {
    finishGame();
  } else {
    if (!state->tutorial->hasFinished) ++state->tutorial->tutorialStep;
    if (!isWand) NextMove();
  }
  send(Events::ON_PIECE_PLACED, std::move(move));
  return true;
}

void GameModel::finishGame() {
  const float experience = state->levelProgress * POINTS_PER_LEVEL + static_cast<float>(stats->getTotalPiecesMerged());
  state->level += static_cast<std::int32_t>(std::floor(experience / POINTS_PER_LEVEL));
  state->levelProgress = std::fmod(experience, POINTS_PER_LEVEL) / POINTS_PER_LEVEL;
  changeStatus(GameModelStatus::FINISHED);
  persistStats();
  persistState();
}

void GameModel::RotatePiece() {
  nextBoard->rotateBoard();
  send(Events::ON_PIECE_ROTATED, nextBoard);
}

void GameModel::changeNextPiece() {
  NextMove();
  send(Events::ON_NEXT_PIECE_CHANGED);
}

void GameModel::upgradePiece(std::int32_t x, std::int32_t y) {
  const PiecePtr target = board->isInBounds0based(x, y) ? board->pieces(x, y) : nullptr;
  if (!target || target->value < 1 || target->value >= GamePiece::E) {
    send(Events::ON_MAGIC_WAND_FAILED, x, y);
    return;
  }
  BoardPtr held = nextBoard;
  nextBoard = std::make_shared<GameBoard>(1);
  nextBoard->setPiece(0, 0, std::make_shared<GamePiece>(target->value + 1));
  send(Events::ON_MAGIC_WAND_BEFORE_PLACED, x, y);
  board->setPiece(x, y, nullptr);
  PlayerPlacedPieceBoardOn(x, y, true);
  nextBoard = std::move(held);
  send(Events::ON_MAGIC_WAND_PLACED, x, y);
}

void GameModel::PutBombOn(std::int32_t x, std::int32_t y) {
  std::vector<PiecePtr> cleared;
  for (std::int32_t bx = x - 1; bx <= x + 1; ++bx) {
    for (std::int32_t by = y - 1; by <= y + 1; ++by) {
      if (board->isInBounds0based(bx, by) && board->pieces(bx, by)) cleared.push_back(board->pieces(bx, by));
    }
  }
  send(Events::ON_BEFORE_BOMB, x, y, cleared);
  for (std::int32_t bx = x - 1; bx <= x + 1; ++bx) {
    for (std::int32_t by = y - 1; by <= y + 1; ++by) {
      if (board->isInBounds0based(bx, by)) board->setPiece(bx, by, nullptr);
    }
  }
  send(Events::ON_AFTER_BOMB, x, y, std::move(cleared));
}

std::vector<MergePtr> GameModel::CalculateMerge(std::int32_t startX, std::int32_t startY, std::int32_t xOffset,
                                                std::int32_t yOffset) {
  std::vector<MergePtr> result;
  if (xOffset == 0 && yOffset == 0) {
    resolveFrom(startX, startY, result);  // one position cannot make a combo streak
    return result;
  }
  std::int32_t mergesFound = 0;
  for (const GameBoard::Position& at : placedPositions(startX, startY, xOffset, yOffset)) {
    if (resolveFrom(at.x, at.y, result) && ++mergesFound >= 2) send(Events::ON_COMBO_STREAK, mergesFound);
  }
  return result;
}

std::vector<GameBoard::Position> GameModel::placedPositions(std::int32_t startX, std::int32_t startY, std::int32_t xOffset,
                                                            std::int32_t yOffset) const {
  std::vector<GameBoard::Position> positions;
  for (std::int32_t x = startX; x < startX + xOffset; ++x) {
    for (std::int32_t y = startY; y < startY + yOffset; ++y) {
      if (board->isInBounds0based(x, y) && nextBoard->isInBounds0based(x - startX, y - startY) &&
          nextBoard->pieces(x - startX, y - startY)) {
        positions.push_back({x, y});
      }
    }
  }
  const auto valueOn = [&](const GameBoard::Position& p) {
    const PiecePtr& piece = board->pieces(p.x, p.y);
    return piece ? piece->value : 0;
  };
  std::stable_sort(positions.begin(), positions.end(),
                   [&](const GameBoard::Position& a, const GameBoard::Position& b) { return valueOn(a) < valueOn(b); });
  return positions;
}

// Merges the group reached from (x, y) if it has at least three tiles, appending the merge and
// its cascade to `result`; false when nothing merged. The group's cells are emptied; the
// group either explodes (value 7) or leaves one upgraded tile on (x, y), which alone can start
// the cascade.
bool GameModel::resolveFrom(std::int32_t x, std::int32_t y, std::vector<MergePtr>& result) {
  const PiecePtr& start = board->pieces(x, y);
  if (!start) return false;
  bool equalNeighbour = false;
  board->forEachNeighbour(x, y, [&](std::int32_t, std::int32_t, const PiecePtr& n) { equalNeighbour |= n && n->value == start->value; });
  if (!equalNeighbour) return false;  // the common case: no group to search for
  visitedCells_.clear();
  group_.clear();
  collectGroup(x, y, visitedCells_, group_);
  if (static_cast<std::int32_t>(group_.size()) < MERGE_THRESHOLD) return false;
  auto merge = std::make_shared<GameMerge>(group_.front()->value, x, y, *board, group_);
  group_.clear();
  result.push_back(merge);
  send(Events::ON_BEFORE_MERGE, merge);
  for (const GameMergePieceDetail& detail : merge->mergePieceDetails) board->setPiece(detail.x, detail.y, nullptr);
  if (merge->value == GamePiece::E) {
    PutBombOn(x, y);
    send(Events::ON_AFTER_MERGE, merge);
    return true;
  }
  board->setPiece(x, y, std::make_shared<GamePiece>(merge->value + 1));
  send(Events::ON_AFTER_MERGE, merge);
  for (const GameMergePieceDetail& detail : merge->mergePieceDetails) resolveFrom(detail.x, detail.y, result);
  return true;
}

std::vector<PiecePtr> GameModel::CalculateMerge(std::int32_t x, std::int32_t y) {
  std::vector<GameBoard::Position> alreadyMerged;
  alreadyMerged.reserve(GROUP_CAPACITY);
  return CalculateMerge(x, y, alreadyMerged);
}

std::vector<PiecePtr> GameModel::CalculateMerge(std::int32_t x, std::int32_t y,
                                                std::vector<GameBoard::Position>& alreadyMerged) {
  std::vector<PiecePtr> group;
  group.reserve(GROUP_CAPACITY);
  collectGroup(x, y, alreadyMerged, group);
  return group;
}

// Depth first over the neighbours in the order below, above, right, left. The start tile is
// not marked first, so it is collected when the search comes back to it.
void GameModel::collectGroup(std::int32_t x, std::int32_t y, std::vector<GameBoard::Position>& alreadyMerged,
                             std::vector<PiecePtr>& group) const {
  const PiecePtr& start = board->pieces(x, y);
  if (!start) return;
  const std::int32_t value = start->value;
  board->forEachNeighbour(x, y, [&](std::int32_t nx, std::int32_t ny, const PiecePtr& n) {
    if (!n || n->value != value) return;
    const GameBoard::Position at{nx, ny};
    if (std::find(alreadyMerged.begin(), alreadyMerged.end(), at) != alreadyMerged.end()) return;
    group.push_back(n);
    alreadyMerged.push_back(at);
    collectGroup(nx, ny, alreadyMerged, group);
  });
}

void GameModel::loadState() { state = readRecord<GameState>(STATE_KEY, "progress"); }

bool GameModel::persistState() { return !state || writeRecord(STATE_KEY, state->toNrbf(), "progress"); }

void GameModel::loadStats() { stats = readRecord<GameStats>(STATS_KEY, "statistics"); }

bool GameModel::persistStats() { return !stats || writeRecord(STATS_KEY, stats->toNrbf(), "statistics"); }

bool GameModel::saveModel() {
  const bool statsStored = persistStats();
  return persistState() && statsStored;
}

}  // namespace Quillmoor::Ripened
