#pragma once

#include <memory>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "platform/CurrencyStorage.h"
#include "platform/DataFolder.h"
#include "platform/LocalCurrencyStorage.h"

namespace ripen::app {

// The data folder's preference store and coin storage, bound for the life of the object
// (engine::PlayerPrefs, platform::CurrencyStorage), as the window and the headless runner play
// with them. A store that was found damaged and salvaged says so in one warning line
// (SalvageNotice). When they cannot keep the progress, one warning line says so at once: "This
// game's progress will not be kept: WHY." The reason stays reachable for the screens through
// engine::PlayerPrefs::WhyNotKept() (and CtrlStore::whyNotKept() for the coins).
class DataFolderStores {
 public:
  explicit DataFolderStores(const platform::DataFolder& folder);
  DataFolderStores(const DataFolderStores&) = delete;
  DataFolderStores& operator=(const DataFolderStores&) = delete;

  // Why the progress is not kept: the preference store's problem, else the coin storage's;
  // empty while both keep their changes.
  std::string whyNotKept() const;

 private:
  std::unique_ptr<engine::PreferenceStore> prefs_;
  std::unique_ptr<platform::LocalCurrencyStorage> coins_;
  engine::PlayerPrefs::Scope prefsBound_;
  platform::CurrencyStorage::Scope coinsBound_;
};

}  // namespace ripen::app
