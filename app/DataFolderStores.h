#pragma once

#include <memory>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/CurrencyStorage.h"
#include "platform/DataFolder.h"
#include "platform/DataFolderLock.h"
#include "platform/LocalCurrencyStorage.h"

namespace ripen::app {

// The data folder's preference store and coin storage, bound for the life of the object
// (engine::PlayerPrefs, platform::CurrencyStorage), as the window and the headless runner play
// with them, and the folder's lock (platform::DataFolderLock), held until both have closed
// (the front ends take it first, before their log starts, so that a game refused on a folder
// in use changes nothing). A store that was found damaged and salvaged says so in one warning
// line (SalvageNotice). When they cannot keep the progress, one warning line says so at once:
// "This game's progress will not be kept: WHY." The reason stays reachable for the screens through
// engine::PlayerPrefs::WhyNotKept() (and CtrlStore::whyNotKept() for the coins).
class DataFolderStores {
 public:
  DataFolderStores(const platform::DataFolder& folder, std::unique_ptr<platform::DataFolderLock> lock);
  DataFolderStores(const DataFolderStores&) = delete;
  DataFolderStores& operator=(const DataFolderStores&) = delete;

  // Why the progress is not kept: the preference store's problem, else the coin storage's;
  // empty while both keep their changes.
  std::string whyNotKept() const;
  // "This game's progress will not be kept: WHY."
  static std::string notKeptSentence(const std::string& why);

 private:
  std::unique_ptr<platform::DataFolderLock> lock_;  // first, so that it goes last
  std::unique_ptr<engine::PreferenceStore> prefs_;
  std::unique_ptr<platform::LocalCurrencyStorage> coins_;
  engine::PlayerPrefs::Scope prefsBound_;
  platform::CurrencyStorage::Scope coinsBound_;
};

}  // namespace ripen::app
