#include "model/ReplayRecord.h"

#include <charconv>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/NrbfArray.h"
#include "foundation/NrbfRegistry.h"
#include "model/NrbfRecord.h"
#include "model/StoredRecord.h"
#include "model/ReplayError.h"
#include "model/ReplayPlayback.h"

namespace Quillmoor::Ripened {

void ReplayRecord::add(std::shared_ptr<const GameReplay> replay) {
  if (!best || replay->score > best->score) best = replay;
  last.insert(last.begin(), std::move(replay));
  if (last.size() > KEPT) last.resize(KEPT);
}

std::shared_ptr<const GameReplay> ReplayRecord::pick(std::string_view which, std::string& error) const {
  if (which == "best") {
    if (!best) error = "no finished game is kept yet";
    return best;
  }
  std::size_t back = 1;
  if (which != "last") {
    const auto [end, failure] = std::from_chars(which.data(), which.data() + which.size(), back);
    if (failure != std::errc{} || end != which.data() + which.size() || back == 0) {
      error = "'" + std::string(which) + "' is none of best, last or a number from 1";
      return nullptr;
    }
  }
  if (back > last.size()) {
    error = last.empty() ? "no finished game is kept yet"
                         : "only " + std::to_string(last.size()) + " finished games are kept";
    return nullptr;
  }
  return last[back - 1];
}

ReplayRecord ReplayRecord::load() {
  const auto record = StoredRecord::read<ReplayRecord>("ReplayRecord", KEY, "replays");
  return record ? *record : ReplayRecord{};
}

bool ReplayRecord::store() const { return StoredRecord::write("ReplayRecord", KEY, toNrbf(), "replays"); }

bool ReplayRecord::keep(const GameReplay& replay) {
  auto kept = std::make_shared<const GameReplay>(replay);
  try {
    ReplayPlayback::playThrough(kept);
  } catch (const ReplayError& error) {
    engine::Debug::Log(std::string("ReplayRecord: the game is not kept as a replay: ") + error.what());
    return false;
  }
  ReplayRecord record = load();
  record.add(std::move(kept));
  return record.store();
}

const NrbfClassPtr& ReplayRecord::nrbfClass() {
  static const NrbfClassPtr recordClass = [] {
    const std::string& replay = GameReplay::nrbfClass()->name;
    return NrbfRegistry::global().add(NrbfClass(NrbfRecord::className("ReplayRecord"),
                                                {NrbfMember::object("best", replay), NrbfMember::objectArray("last", replay)}));
  }();
  return recordClass;
}

NrbfObjectPtr ReplayRecord::toNrbf() const {
  std::vector<NrbfObjectPtr> items;
  items.reserve(last.size());
  for (const auto& replay : last) items.push_back(replay->toNrbf());
  auto object = NrbfObject::make(nrbfClass());
  object->set("best", best ? best->toNrbf() : nullptr).set("last", NrbfArray::list(GameReplay::nrbfClass()->name, std::move(items)));
  return object;
}

std::shared_ptr<ReplayRecord> ReplayRecord::fromNrbf(const NrbfObjectPtr& object) {
  if (!object || !object->is(nrbfClass()->name)) return nullptr;
  try {
    auto record = std::make_shared<ReplayRecord>();
    if (const NrbfObjectPtr best = object->getObject("best")) {
      record->best = GameReplay::fromNrbf(best);
      if (!record->best) return nullptr;
    }
    const NrbfArrayPtr list = object->getArray("last");
    if (!list || list->rank() != 1 || list->items().size() > KEPT) return nullptr;
    for (const NrbfObjectPtr& item : list->items()) {
      auto replay = GameReplay::fromNrbf(item);
      if (!replay) return nullptr;
      record->last.push_back(std::move(replay));
    }
    return record;
  } catch (const NrbfError&) {
    return nullptr;
  }
}

}  // namespace Quillmoor::Ripened
