#pragma once

#include "engine/core/Singleton.h"
#include "engine/files/DataFolders.h"
#include "engine/store/PreferencesStore.h"

namespace engine {

// The running game's preferences and folders. The runner (or a test world) sets the folders and
// opens the preferences file; everything else reads them from here.
struct Storage : Singleton<Storage> {
  PreferencesStore prefs;
  DataFolders folders;
  // Sets both folders, creates the persistent one and opens "prefs.db" in it.
  bool Open(const std::string& persistentDataPath, const std::string& streamingAssets);
};

}  // namespace engine
