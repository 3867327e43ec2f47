#include "app/inspect/CoinInspector.h"

#include <optional>

#include "foundation/NrbfDump.h"
#include "services/RipenedStore.h"

namespace ripen::app {

namespace {

using State = CoinInspector::Reading::State;
using Quillmoor::Ripened::RipenedStore;

}  // namespace

CoinInspector::Reading CoinInspector::read(const std::filesystem::path& file) {
  std::optional<engine::StoreFailure> failure;
  const auto storage = platform::LocalCurrencyStorage::openReadOnly(file, failure);
  // A failed opening becomes an ordinary Reading with the cause as its text, so callers have one
  // type to handle.
  if (!storage) return {State::Unreadable, 0, failure->message()};
  return storage->storedBalance(RipenedStore::RIPENED_COIN_ID);
}

std::string CoinInspector::describe(const Reading& reading) {
  const std::string label = std::string(RipenedStore::RIPENED_COIN_ID) + ": ";
  switch (reading.state) {
    case State::Kept: return label + std::to_string(reading.balance) + "\n";
    case State::Absent: return label + "absent (no balance stored: the game reads 0)\n";
    case State::NoTable: return label + "absent (the file has no coins table yet: the game reads 0)\n";
    case State::Damaged:
      return label + "damaged (the stored balance \"" + Quillmoor::Ripened::NrbfDump::escaped(reading.text) +
             "\" is not a whole number from 0 up: the game counts it as 0)\n";
    case State::Unreadable: return label + "unreadable (" + reading.text + ")\n";
  }
  return label + "\n";
}

// Absent and NoTable do not count, because a store without a balance yet is a normal one that the
// game reads as 0.
bool CoinInspector::damaged(const Reading& reading) {
  return reading.state == State::Damaged || reading.state == State::Unreadable;
}

}  // namespace ripen::app
