// Any text read as a board description by GameModel::InitModel: a malformed one is refused
// with BoardDescriptionError and changes nothing; an accepted one gives a board whose text
// form describes the same board again.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "model/BoardDescriptionError.h"
#include "model/GameModel.h"
#include "model/SilentEventSender.h"

namespace {

using namespace Quillmoor::Ripened;

// A model past its tutorial, so that a description's board is kept, on a store of its own.
struct Fixture {
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  engine::PlayerPrefs::Scope bound{*store};
  GameModel model{1};

  Fixture() {
    model.setEventSender(SilentEventSender::shared());
    model.InitModel();
    model.state->tutorial->hasFinished = true;
    model.persistState();
  }
};

Fixture* fixture = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink({});
  fixture = new Fixture;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GameModel& model = fixture->model;
  const std::string_view description(reinterpret_cast<const char*>(data), size);
  const BoardPtr before = model.board;
  try {
    model.InitModel(description);
  } catch (const BoardDescriptionError&) {
    if (model.board != before) std::abort();
    return 0;
  }
  const std::string text = model.board->asString();
  model.InitModel(text);
  if (model.board->asString() != text) std::abort();
  return 0;
}
