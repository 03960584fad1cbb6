#include "engine/storage/PlayerPrefs.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"

namespace engine {

namespace {
std::mutex storeMutex;
// What listeners of saveFailingChanged were last told; main thread only, as Save and Tick are.
bool toldFailing = false;

void Report(const PrefStore& store) {
    const bool failing = store.isSaveFailing();
    if (failing == toldFailing) return;
    toldFailing = failing;
    PlayerPrefs::saveFailingChanged.Invoke(failing);
}
// Never destroyed: a save from a static destructor could run after the log is gone. The app saves
// or closes at quit instead.
std::shared_ptr<PrefStore>& Current() {
    static auto* store = new std::shared_ptr<PrefStore>();
    return *store;
}
}  // namespace

bool PlayerPrefs::Open(const std::string& folder) {
    Close();
    toldFailing = false;
    auto opened = std::make_shared<PrefStore>(folder);
    bool writable = !opened->isReadOnly();
    std::lock_guard lock(storeMutex);
    Current() = std::move(opened);
    return writable;
}

void PlayerPrefs::Close() {
    std::shared_ptr<PrefStore> old;
    {
        std::lock_guard lock(storeMutex);
        old = std::move(Current());
    }
    // The last owner's release saves and unlocks; normally that is this one.
    old.reset();
}

bool PlayerPrefs::IsOpen() {
    std::lock_guard lock(storeMutex);
    return Current() != nullptr;
}

std::shared_ptr<PrefStore> PlayerPrefs::store() {
    std::lock_guard lock(storeMutex);
    if (!Current()) {
        std::string folder = Paths::persistentDataPath();
        if (folder.empty()) Log::Warning("PlayerPrefs: no data folder is set; preferences will not be kept");
        Current() = std::make_shared<PrefStore>(folder);
    }
    return Current();
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    store()->SetInt(key, value);
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return store()->GetInt(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    store()->SetFloat(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return store()->GetFloat(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    store()->SetString(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return store()->GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(const std::string& key) {
    return store()->HasKey(key);
}
std::vector<std::string> PlayerPrefs::KeysWithPrefix(const std::string& prefix) {
    return store()->KeysWithPrefix(prefix);
}
void PlayerPrefs::DeleteKey(const std::string& key) {
    store()->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    store()->DeleteAll();
}
bool PlayerPrefs::Save() {
    std::shared_ptr<PrefStore> s = store();
    const bool saved = s->Save();
    Report(*s);
    return saved;
}

bool PlayerPrefs::IsReadOnly() {
    return store()->isReadOnly();
}

void PlayerPrefs::Tick() {
    std::shared_ptr<PrefStore> s;
    {
        std::lock_guard lock(storeMutex);
        s = Current();
    }
    // A frame with no preferences in use should not open a store.
    if (!s) return;
    s->Tick();
    Report(*s);
}

}  // namespace engine
