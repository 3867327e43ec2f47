#include "engine/prefs/StoreJournal.h"

namespace engine {

const char* StoreJournal::mode() { return "WAL"; }

}  // namespace engine
