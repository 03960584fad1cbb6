#pragma once

#include <string>

namespace engine {

// The two folders the game reads and writes: the player's data folder (preferences, progress, logs
// of the local services) and the packaged-assets folder. The app decides both at start-up; the
// platform default for the data folder comes from the backend, so nothing here talks to SDL.
class Paths {
  public:
    // Sets the data folder and creates it; false (with an error in the log) when it cannot be made,
    // in which case the path is still set so later writes fail loudly rather than go elsewhere. An
    // empty folder unsets it.
    static bool SetPersistentDataPath(const std::string& folder);
    // Empty until the app sets it.
    static std::string persistentDataPath();

    // An empty folder goes back to the default.
    static void SetDataPath(const std::string& folder);
    // The packaged assets: as set, else "assets" next to the executable, else "./assets".
    static std::string dataPath();

    // The folder holding the running executable; empty when it cannot be told.
    static std::string ExecutableFolder();
};

}  // namespace engine
