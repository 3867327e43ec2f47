// Any text read as a stored achievement track (Base64 of a record stream): it decodes to a
// track (any number of levels) or to nothing with a reason, never a crash, a hang or a huge
// allocation. A track that decodes must store and decode back to the same levels.
#include <cstdlib>
#include <string>

#include "achievements/DAchievementStore.h"
#include "engine/log/Debug.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink({});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Quillmoor::Ripened::DAchievementStore;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto track = DAchievementStore::decode(text, why);
  if (!track) {
    if (why.empty()) std::abort();
    return 0;
  }
  const auto again = DAchievementStore::decode(DAchievementStore::encode(*track), why);
  if (!again || again->size() != track->size()) std::abort();
  for (std::size_t i = 0; i < track->size(); ++i) {
    if (!(*(*again)[i] == *(*track)[i])) std::abort();
  }
  return 0;
}
