#include "engine/prefs/StoreJournal.h"

namespace engine {

// A write-ahead log would grow to its checkpoint (4 MB) and be copied whole after every commit.
const char* StoreJournal::mode() { return "DELETE"; }

}  // namespace engine
