/*
 * Starts up storage: both paths are set before the persistent folder is ensured, and a failure
 * there returns before the preferences are opened.
 */
#include "engine/store/Storage.h"

namespace engine {

bool Storage::Open(const std::string& persistentDataPath, const std::string& streamingAssets) {
  folders.SetPersistentDataPath(persistentDataPath);
  folders.SetStreamingAssetsPath(streamingAssets);
  if (!folders.EnsurePersistentDataFolder()) return false;
  return prefs.Open(folders.PersistentFile("prefs.db"));
}

}  // namespace engine
