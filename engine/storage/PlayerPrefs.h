#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/storage/PrefStore.h"

namespace engine {

// The game's preferences: one PrefStore for the whole process, in the persistent data folder.
//
// The app opens it once the data folder is known; a call made before that opens the store in
// Paths::persistentDataPath(), or, when no folder is set either, an in-memory store that keeps
// nothing (with a warning). Tick() belongs in the end-of-frame services; Save() at pause and
// Close() at quit: leaving the process does not save by itself.
class PlayerPrefs {
  public:
    // Opens the store of `folder`, closing (and saving) the previous one. False when the folder is
    // shared with another running instance and the store is read-only.
    static bool Open(const std::string& folder);
    static void Close();
    static bool IsOpen();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static std::vector<std::string> KeysWithPrefix(const std::string& prefix);
    static void DeleteAll();
    static bool Save();
    static void Tick();

    // Raised by Save() and Tick() when saving starts failing (true) and when it works again
    // (false), so the game can tell the player once rather than on every retry.
    static inline Event<bool> saveFailingChanged;
    // The open store cannot write: another running instance holds its folder.
    static bool IsReadOnly();

    // The store behind the facade (opened on demand as above).
    static std::shared_ptr<PrefStore> store();
};

}  // namespace engine
