// A test program of its own: it replaces the global operator new to count allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "model/GameModel.h"
#include "model/SilentEventSender.h"
#include "tests/model/BoardText.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using Quillmoor::Ripened::GameModel;
using Quillmoor::Ripened::ValueBoard;
using ripen::test::pieceOf;

// On boards where previews merge, cascade and explode, whether the piece fits or not.
TEST(PreviewAllocationTest, APlacementPreviewAllocatesNothing) {
  const long counted = allocations;
  int* volatile kept = new int(1);  // volatile: the compiler may not leave the allocation out
  delete kept;
  ASSERT_EQ(allocations - counted, 1) << "this program counts what operator new hands out";
  const auto store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope prefs(*store);
  GameModel model(1);
  model.setEventSender(Quillmoor::Ripened::SilentEventSender::shared());
  model.setStorage(GameModel::Storage::None);
  model.InitModel();
  model.state->tutorial->hasFinished = true;
  const char* boards[] = {"0000000000110330000000000", "EE0EE06060000000666000000", "1212121212000001221100000"};
  for (const char* cells : boards) {
    std::string description;
    for (int row = 0; row < 5; ++row) description += std::string(cells + row * 5, 5) + "\r\n";
    model.InitModel(description);
    model.StartGame();
    model.nextBoard = pieceOf(1, 6);
    const ValueBoard board(*model.board);
    const ValueBoard piece(*model.nextBoard, 1);
    int merges = 0;
    const long before = allocations;
    for (int turns = 0; turns < 4; ++turns) {
      for (int x = -1; x < 5; ++x) {
        for (int y = -1; y < 5; ++y) merges += model.previewPlacement(x, y, turns).merges;
      }
    }
    for (int x = -1; x < 5; ++x) {
      for (int y = -1; y < 5; ++y) merges += GameModel::previewPlacement(board, piece, x, y).merges;
    }
    EXPECT_EQ(allocations - before, 0) << cells;
    EXPECT_GT(merges, 0) << cells << ": the previews merged nothing";
  }
}

}  // namespace
