#include "model/DailyRecord.h"

#include <algorithm>
#include <cstdio>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/NrbfError.h"
#include "foundation/NrbfRegistry.h"
#include "model/DailyGame.h"
#include "model/NrbfRecord.h"
#include "model/StoredRecord.h"

namespace Quillmoor::Ripened {

namespace {

// A date is stored as the number YYYYMMDD, 0 for none.
std::int32_t storedDay(std::string_view day) {
  if (!DailyGame::dayNumber(day)) return 0;
  return std::stoi(std::string(day.substr(0, 4))) * 10000 + std::stoi(std::string(day.substr(5, 2))) * 100 +
         std::stoi(std::string(day.substr(8, 2)));
}

// Throws NrbfError for a number that is no date.
std::string dayOfStored(std::int32_t stored) {
  if (stored == 0) return {};
  char text[16];
  const int year = stored / 10000;
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, stored / 100 % 100, stored % 100);
  if (stored < 0 || year > 9999 || !DailyGame::dayNumber(text)) throw NrbfError("no date: " + std::to_string(stored));
  return text;
}

}  // namespace

std::optional<std::int32_t> DailyRecord::bestOn(std::string_view day) const {
  const auto found = std::find_if(bests.begin(), bests.end(), [&](const DayBest& best) { return best.day == day; });
  if (found == bests.end()) return std::nullopt;
  return found->score;
}

std::int32_t DailyRecord::streakOn(std::string_view today) const {
  const auto last = DailyGame::dayNumber(lastDay);
  const auto now = DailyGame::dayNumber(today);
  if (!last || !now || *now - *last > 1 || *now < *last) return 0;
  return streak;
}

void DailyRecord::finish(const std::string& day, std::int32_t score) {
  playing.clear();
  const auto number = DailyGame::dayNumber(day);
  if (!number) return;
  const auto found = std::find_if(bests.begin(), bests.end(), [&](const DayBest& best) { return best.day == day; });
  if (found == bests.end()) {
    bests.push_back({day, score});
    std::sort(bests.begin(), bests.end(), [](const DayBest& a, const DayBest& b) { return a.day < b.day; });
    if (bests.size() > DAYS_KEPT) bests.erase(bests.begin(), bests.begin() + static_cast<std::ptrdiff_t>(bests.size() - DAYS_KEPT));
  } else {
    found->score = std::max(found->score, score);
  }
  const auto last = DailyGame::dayNumber(lastDay);
  if (last && *number <= *last) return;
  streak = last && *number == *last + 1 ? streak + 1 : 1;
  lastDay = day;
}

DailyRecord DailyRecord::load() {
  const auto record = StoredRecord::read<DailyRecord>("DailyRecord", KEY, "daily games");
  return record ? *record : DailyRecord{};
}

bool DailyRecord::store() const { return StoredRecord::write("DailyRecord", KEY, toNrbf(), "daily games"); }

const NrbfClassPtr& DailyRecord::nrbfClass() {
  static const NrbfClassPtr recordClass = NrbfRegistry::global().add(NrbfClass(
      NrbfRecord::className("DailyRecord"),
      {NrbfMember::int32Array("days"), NrbfMember::int32Array("bestScores"), NrbfMember::int32("lastDay"),
       NrbfMember::int32("streak"), NrbfMember::int32("playing")}));
  return recordClass;
}

NrbfObjectPtr DailyRecord::toNrbf() const {
  std::vector<std::int32_t> days;
  std::vector<std::int32_t> scores;
  for (const DayBest& best : bests) {
    days.push_back(storedDay(best.day));
    scores.push_back(best.score);
  }
  auto object = NrbfObject::make(nrbfClass());
  object->set("days", std::move(days))
      .set("bestScores", std::move(scores))
      .set("lastDay", storedDay(lastDay))
      .set("streak", streak)
      .set("playing", storedDay(playing));
  return object;
}

std::shared_ptr<DailyRecord> DailyRecord::fromNrbf(const NrbfObjectPtr& object) {
  if (!object || !object->is(nrbfClass()->name)) return nullptr;
  try {
    auto record = std::make_shared<DailyRecord>();
    const auto days = object->getInt32Array("days");
    const auto scores = object->getInt32Array("bestScores");
    if (!days || !scores || days->size() != scores->size() || days->size() > DAYS_KEPT) return nullptr;
    for (std::size_t i = 0; i < days->size(); ++i) {
      record->bests.push_back({dayOfStored((*days)[i]), (*scores)[i]});
      if (record->bests.back().day.empty()) return nullptr;
    }
    record->lastDay = dayOfStored(object->getInt32("lastDay"));
    record->streak = std::max(0, object->getInt32("streak"));
    record->playing = dayOfStored(object->getInt32("playing"));
    return record;
  } catch (const NrbfError&) {
    return nullptr;
  }
}

}  // namespace Quillmoor::Ripened
