#include "app/DataFolderStores.h"

#include "app/SalvageNotice.h"
#include "engine/log/Debug.h"

namespace ripen::app {

DataFolderStores::DataFolderStores(const platform::DataFolder& folder, std::unique_ptr<platform::DataFolderLock> lock)
    : lock_(std::move(lock)),
      prefs_(engine::PreferenceStore::open(folder.storeFile())),
      coins_(platform::LocalCurrencyStorage::open(folder.storeFile())),
      prefsBound_(*prefs_),
      coinsBound_(*coins_) {
  if (const auto& salvaged = prefs_->salvaged()) {
    engine::Debug::LogWarning(SalvageNotice::sentence(prefs_->location(), *salvaged));
  }
  const std::string why = whyNotKept();
  if (!why.empty()) engine::Debug::LogWarning(notKeptSentence(why));
}

std::string DataFolderStores::notKeptSentence(const std::string& why) {
  return "This game's progress will not be kept: " + why + ".";
}

std::string DataFolderStores::whyNotKept() const {
  const std::optional<engine::StoreFailure> prefs = prefs_->problem();
  return prefs ? prefs->message() : coins_->whyNotKept();
}

}  // namespace ripen::app
