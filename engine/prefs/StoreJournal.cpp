#include "engine/prefs/StoreJournal.h"

namespace engine {

const char* StoreJournal::mode() { return "WAL"; }

void StoreJournal::adopt(sqlite3*, const std::filesystem::path&, bool) {}

}  // namespace engine
