#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Where the values of a store came from when it was opened.
enum class PrefSource {
    Empty,   // no file yet (a first run), or an in-memory store
    Main,    // prefs.json
    Backup,  // prefs.json did not load; the last good copy did
    Lost,    // neither loaded: the store started empty and the bad files were kept aside
};

// A folder's preferences: ints, floats and strings by key, kept in "prefs.json" in that folder.
//
// The file is replaced atomically on every save, and the file it replaces is kept as
// "prefs.json.bak". A prefs.json that does not load is renamed "prefs.json.corrupt-<unix time>" and
// the backup is used instead, so a bad file never costs the player more than the last save.
//
// Changes mark the store dirty; Tick() saves once the first unsaved change is `flushDelay` old, and
// Save() saves at once. A failed save keeps the changes in memory and tries again later.
//
// Only one store at a time may write a folder: opening takes an exclusive lock on "prefs.lock", and a
// store that cannot get it (another process has the folder) is read-only: it loads and serves the
// values, accepts changes in memory, and never writes.
class PrefStore {
  public:
    using Clock = std::chrono::steady_clock;
    using Value = std::variant<std::int32_t, float, std::string>;
    using Values = std::map<std::string, Value>;

    static constexpr const char* kFileName = "prefs.json";
    static constexpr const char* kBackupName = "prefs.json.bak";
    static constexpr const char* kLockName = "prefs.lock";

    // Opens the store of `folder`, creating the folder when needed. An empty folder makes a store
    // that lives in memory only.
    explicit PrefStore(std::string folder);
    // Saves pending changes and releases the lock.
    ~PrefStore();

    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // The stored value, or `defaultValue` when the key is absent or holds another type.
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    std::optional<Value> Get(const std::string& key) const;

    bool HasKey(const std::string& key) const;
    // Every key that starts with `prefix`, in sorted order.
    std::vector<std::string> KeysWithPrefix(const std::string& prefix) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    size_t Count() const;

    // Writes now if there are unsaved changes. True when the file holds every change afterwards
    // (always false for a read-only or in-memory store with changes).
    bool Save();
    // Saves when there are changes and the first of them is at least `flushDelay` old.
    void Tick();
    void SetFlushDelay(Clock::duration delay);

    bool isReadOnly() const { return readOnly_; }
    // True from a save that could not write the file (a full disk, an I/O error, a folder made
    // read-only) until one that could; the changes wait in memory meanwhile.
    bool isSaveFailing() const;
    bool isDirty() const;
    PrefSource source() const { return source_; }
    const std::string& folder() const { return folder_; }
    std::string filePath() const;

    // The loader's reading of a prefs.json text, without a folder, a lock or a rename: false, with
    // the reason in `why`, for any text the store would set aside. SerializeText is what a save
    // writes; what ParseText accepts reads back to the same values once written this way.
    static bool ParseText(std::string_view text, Values& out, std::string& why);
    static std::string SerializeText(const Values& values);

  private:
    using Map = Values;

    void Open();
    void TakeLock();
    void SweepTempFiles();
    bool LoadFile(const std::string& path, Map& out, std::string& why) const;
    void Quarantine(const std::string& path);
    void Put(const std::string& key, Value value);
    void MarkDirtyLocked();
    bool SaveLocked();

    std::string folder_;
    mutable std::mutex mutex_;
    Map values_;
    bool readOnly_ = false;
    bool dirty_ = false;
    // True when prefs.json on disk is a file this store loaded or wrote, so it may become the backup.
    bool mainIsGood_ = false;
    bool saveFailing_ = false;
    PrefSource source_ = PrefSource::Empty;
    Clock::time_point dirtySince_{};
    Clock::duration flushDelay_ = std::chrono::milliseconds(500);
    int lockFd_ = -1;
};

}  // namespace engine
