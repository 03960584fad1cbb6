/*
 * Keeps typed key-value preferences in a map and mirrors them to a JSON file with a backup beside
 * it. Construction takes the folder's lock first, since that decides whether damaged files may be
 * moved aside, then loads the main file, the backup, or nothing. Setters go through Put, which
 * repairs text, skips unchanged values and marks the store dirty; Tick or Save then reaches
 * SaveLocked, which refreshes the backup and replaces the main file. One non-recursive mutex
 * guards the values and save state, so Open and the helpers named Locked expect the caller to hold
 * it.
 */
#include "engine/storage/PrefStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"

// prefs.json, one section per type so a value's type survives the round trip without a tag per key:
//
//   {
//     "version": 1,
//     "ints":    { "level": 3 },
//     "floats":  { "volume": 0.5, "odd": "nan" },
//     "strings": { "name": "Ana" }
//   }
//
// All three sections are always written. Floats that JSON cannot hold are written as the strings
// "nan", "inf" and "-inf". A key appears in one section only. Anything else is a file that did not load.

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

constexpr int kVersion = 1;

// Invalid UTF-8 would make the file unwritable later; replace the bad bytes now, where the caller
// can be told, rather than fail every save.
std::string ValidUtf8(const std::string& text, bool& changed) {
    changed = false;
    try {
        (void)Json(text).dump();
        return text;
    } catch (const Json::type_error&) {
        changed = true;
        // Dumping with the replace handler turns bad bytes into U+FFFD inside a quoted JSON
        // string; parsing that string back removes the quotes and escapes.
        std::string quoted = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        return Json::parse(quoted).get<std::string>();
    }
}

// Lets Put skip a write. Floats are compared by bits: with == a stored NaN would differ from
// itself and dirty the store on each set, while a change from 0.0 to -0.0 would go unnoticed.
bool Same(const PrefStore::Value& a, const PrefStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

Json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // Widening to double loses nothing, so narrowing the number on load gives the same float.
    return static_cast<double>(f);
}

bool FloatFromJson(const Json& j, float& out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // A number beyond the float range, such as 1e39, is refused before the cast, whose result
    // would be undefined.
    if (!(std::fabs(d) <= FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

bool IntFromJson(const Json& j, std::int32_t& out) {
    // The parser stores non-negative integers as unsigned, so they are checked first: 2147483647
    // passes and 2147483648 fails. Read as int64 instead, 18446744073709551615 would become -1 and
    // pass.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    auto i = j.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
        return false;
    out = static_cast<std::int32_t>(i);
    return true;
}

std::string Serialize(const std::map<std::string, PrefStore::Value>& values) {
    Json root = Json::object();
    root["version"] = kVersion;
    Json ints = Json::object(), floats = Json::object(), strings = Json::object();
    for (const auto& [key, value] : values) {
        if (auto* i = std::get_if<std::int32_t>(&value))
            ints[key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            floats[key] = FloatToJson(*f);
        else
            strings[key] = std::get<std::string>(value);
    }
    root["ints"] = std::move(ints);
    root["floats"] = std::move(floats);
    root["strings"] = std::move(strings);
    return root.dump(2) + "\n";
}

// Tries -2, -3 and so on, so a second bad file set aside within the same second does not replace
// the first.
std::string UnusedName(const std::string& wanted) {
    if (!FileSystem::Exists(wanted)) return wanted;
    for (int n = 2;; ++n) {
        std::string candidate = wanted + "-" + std::to_string(n);
        if (!FileSystem::Exists(candidate)) return candidate;
    }
}

}  // namespace

PrefStore::PrefStore(std::string folder) : folder_(std::move(folder)) {
    std::lock_guard lock(mutex_);
    Open();
}

PrefStore::~PrefStore() {
    std::lock_guard lock(mutex_);
    // The pending save comes before closing the descriptor, because closing gives up the folder's
    // lock and another process could then start writing.
    if (dirty_ && !readOnly_) SaveLocked();
    if (lockFd_ >= 0) ::close(lockFd_);
}

std::string PrefStore::filePath() const {
    return folder_.empty() ? std::string() : FileSystem::Combine(folder_, kFileName);
}

void PrefStore::Open() {
    // An in-memory store counts as read-only: changes stay in the map, Tick() ignores them and
    // SaveLocked() stops before touching a path.
    if (folder_.empty()) {
        readOnly_ = true;
        return;
    }
    if (!FileSystem::CreateFolders(folder_))
        Log::Error(Format("Preferences: could not create {0}: {1}", folder_, FileSystem::LastError()));
    // The lock comes before the files are read, since the sweep, the renames and the recovery save
    // below depend on owning the folder.
    TakeLock();
    if (!readOnly_) SweepTempFiles();

    const std::string main = filePath();
    const std::string backup = FileSystem::Combine(folder_, kBackupName);
    std::string why;

    if (FileSystem::Exists(main)) {
        if (LoadFile(main, values_, why)) {
            source_ = PrefSource::Main;
            mainIsGood_ = true;
            return;
        }
        if (readOnly_) {
            Log::Error(
                Format("Preferences: {0} could not be read ({1}); left in place for the instance that owns "
                       "the folder",
                       main, why));
        } else {
            Log::Error(Format("Preferences: {0} could not be read ({1})", main, why));
            Quarantine(main);
        }
    } else if (!FileSystem::Exists(backup)) {
        source_ = PrefSource::Empty;
        return;
    } else {
        Log::Warning(Format("Preferences: {0} is missing", main));
    }

    Map recovered;
    if (LoadFile(backup, recovered, why)) {
        Log::Error(Format("Preferences: using the last good copy {0}", backup));
        values_ = std::move(recovered);
        source_ = PrefSource::Backup;
        if (!readOnly_) {
            // Put the recovered values back under the real name straight away.
            MarkDirtyLocked();
            // SaveLocked() returns early for a clean store, hence the mark above. mainIsGood_ is
            // still false, so this save leaves the backup alone; if Quarantine() could not move
            // the bad file, copying it over the backup would destroy the readable copy.
            SaveLocked();
        }
        return;
    }
    // LoadFile() also fails when there is no backup, and then there is nothing to report or move.
    if (FileSystem::Exists(backup)) {
        Log::Error(Format("Preferences: the last good copy {0} could not be read either ({1})", backup, why));
        if (!readOnly_) Quarantine(backup);
    }
    Log::Error(Format("Preferences: no saved preferences could be read in {0}; starting empty", folder_));
    source_ = PrefSource::Lost;
}

void PrefStore::TakeLock() {
    const std::string path = FileSystem::Combine(folder_, kLockName);
    // The descriptor stays open for the store's life because the flock goes with it. O_CLOEXEC
    // keeps a program started through exec from inheriting it and holding the lock longer.
    lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) {
        readOnly_ = true;
        Log::Warning(
            Format("Preferences: cannot open the lock {0} ({1}); opened read-only, changes will not be saved",
                   path, std::strerror(errno)));
        return;
    }
    int rc;
    // LOCK_NB makes a busy folder fail at once instead of blocking; an interrupting signal (EINTR)
    // says nothing about the lock, so the call is repeated.
    do rc = ::flock(lockFd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return;
    // Saved before close(), which may overwrite errno and lose the difference between a busy lock
    // and another error.
    int err = errno;
    ::close(lockFd_);
    lockFd_ = -1;
    readOnly_ = true;
    if (err == EWOULDBLOCK)
        Log::Warning(Format(
            "Preferences: {0} is in use by another instance; opened read-only, changes will not be saved",
            folder_));
    else
        Log::Warning(Format("Preferences: cannot lock {0} ({1}); opened read-only, changes will not be saved",
                            path, std::strerror(err)));
}

void PrefStore::SweepTempFiles() {
    // Temp files of writes that a crash interrupted; holding the lock means no write is in progress.
    const std::string prefix = kFileName;
    for (const auto& name : FileSystem::List(folder_)) {
        if (name.compare(0, prefix.size(), prefix) == 0 &&
            name.find(FileSystem::TempMarker()) != std::string::npos)
            FileSystem::Delete(FileSystem::Combine(folder_, name));
    }
}

bool PrefStore::LoadFile(const std::string& path, Map& out, std::string& why) const {
    auto text = FileSystem::ReadText(path);
    if (!text) {
        why = FileSystem::LastError();
        return false;
    }
    return ParseText(*text, out, why);
}

std::string PrefStore::SerializeText(const Values& values) {
    return Serialize(values);
}

// Builds the values in a local map and hands them over at the end, so a text that fails leaves
// `out` as it was. One bad entry rejects the whole text, which lets Open() turn to the backup
// rather than load part of a damaged file.
bool PrefStore::ParseText(std::string_view text, Values& out, std::string& why) {
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        why = text.empty() ? "the file is empty" : "not valid JSON";
        return false;
    }
    auto section = [&](const char* name) -> const Json* {
        auto it = root.find(name);
        return it != root.end() && it->is_object() ? &*it : nullptr;
    };
    auto version = root.is_object() ? root.find("version") : root.end();
    if (!root.is_object() || version == root.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != kVersion) {
        why = "no version 1 header";
        return false;
    }
    const Json* ints = section("ints");
    const Json* floats = section("floats");
    const Json* strings = section("strings");
    if (!ints || !floats || !strings) {
        why = "a section is missing";
        return false;
    }
    Map values;
    // emplace() does not overwrite, so a key already taken from an earlier section fails here:
    // "level" in both ints and floats rejects the text.
    auto add = [&](const std::string& key, Value v) {
        if (values.emplace(key, std::move(v)).second) return true;
        why = Format("\"{0}\" has two types", key);
        return false;
    };
    for (auto& [key, j] : ints->items()) {
        std::int32_t i;
        if (!IntFromJson(j, i)) {
            why = Format("\"{0}\" is not a 32-bit int", key);
            return false;
        }
        if (!add(key, i)) return false;
    }
    for (auto& [key, j] : floats->items()) {
        float f;
        if (!FloatFromJson(j, f)) {
            why = Format("\"{0}\" is not a float", key);
            return false;
        }
        if (!add(key, f)) return false;
    }
    for (auto& [key, j] : strings->items()) {
        if (!j.is_string()) {
            why = Format("\"{0}\" is not a string", key);
            return false;
        }
        if (!add(key, j.get<std::string>())) return false;
    }
    out = std::move(values);
    return true;
}

// Frees the real name for the next save while keeping the bad file. If the rename fails the file
// stays where it is, and Open() carries on.
void PrefStore::Quarantine(const std::string& path) {
    std::string aside =
        UnusedName(path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr))));
    if (FileSystem::Rename(path, aside))
        Log::Error(Format("Preferences: kept the unreadable file as {0}", aside));
    else
        Log::Error(Format("Preferences: could not move {0} aside: {1}", path, FileSystem::LastError()));
}

void PrefStore::Put(const std::string& key, Value value) {
    bool changed = false;
    std::string safeKey = ValidUtf8(key, changed);
    if (changed)
        Log::Warning(Format("Preferences: key \"{0}\" is not valid UTF-8; bad bytes replaced", safeKey));
    if (auto* s = std::get_if<std::string>(&value)) {
        *s = ValidUtf8(*s, changed);
        if (changed)
            Log::Warning(
                Format("Preferences: value of \"{0}\" is not valid UTF-8; bad bytes replaced", safeKey));
    }
    std::lock_guard lock(mutex_);
    auto it = values_.find(safeKey);
    // Setting a value that is already there costs no save, even when repeated on each frame. A
    // value of another type does not match and replaces the old one, which keeps a key in one
    // section.
    if (it != values_.end() && Same(it->second, value)) return;
    values_[safeKey] = std::move(value);
    MarkDirtyLocked();
}

void PrefStore::SetInt(const std::string& key, std::int32_t value) {
    Put(key, value);
}
void PrefStore::SetFloat(const std::string& key, float value) {
    Put(key, value);
}
void PrefStore::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

std::optional<PrefStore::Value> PrefStore::Get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// Types are not converted: after SetFloat("x", 1), GetInt("x", 7) returns 7. The value is copied
// out while the lock is held, as in the other getters.
std::int32_t PrefStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    auto* v = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PrefStore::GetFloat(const std::string& key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    auto* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PrefStore::GetString(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool PrefStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

std::vector<std::string> PrefStore::KeysWithPrefix(const std::string& prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    // Keys are sorted, so matches lie side by side: with "a", "lvl1", "lvl2", "m" and prefix "lvl"
    // the walk starts at "lvl1" and stops at "m". An empty prefix lists every key.
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}

void PrefStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) != 0) MarkDirtyLocked();
}

void PrefStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    MarkDirtyLocked();
}

size_t PrefStore::Count() const {
    std::lock_guard lock(mutex_);
    return values_.size();
}

bool PrefStore::isDirty() const {
    std::lock_guard lock(mutex_);
    return dirty_;
}

// Later changes do not move the time of the first unsaved one, or steady changes would postpone
// the save without end. With a 500 ms delay, changes at 0, 300 and 450 ms are due at the first
// Tick() from 500 ms on.
void PrefStore::MarkDirtyLocked() {
    if (dirty_) return;
    dirty_ = true;
    dirtySince_ = Clock::now();
}

bool PrefStore::Save() {
    std::lock_guard lock(mutex_);
    return SaveLocked();
}

void PrefStore::Tick() {
    std::lock_guard lock(mutex_);
    if (!dirty_ || readOnly_) return;
    if (Clock::now() - dirtySince_ >= flushDelay_) SaveLocked();
}

void PrefStore::SetFlushDelay(Clock::duration delay) {
    std::lock_guard lock(mutex_);
    flushDelay_ = delay;
}

bool PrefStore::SaveLocked() {
    // Tested before readOnly_, so a read-only store without changes reports success and one with
    // changes reports failure.
    if (!dirty_) return true;
    if (readOnly_) return false;
    const std::string main = filePath();
    const std::string backup = FileSystem::Combine(folder_, kBackupName);
    std::string text = Serialize(values_);
    // The backup is taken before the main file is replaced, while that name still refers to the
    // previous save. A file this store neither loaded nor wrote is left out, so a damaged one
    // cannot overwrite a readable backup. A failure here does not stop the save.
    if (mainIsGood_ && FileSystem::IsFile(main) && !FileSystem::LinkOrCopy(main, backup))
        Log::Warning(Format("Preferences: could not refresh the last good copy {0}: {1}", backup,
                            FileSystem::LastError()));
    if (!FileSystem::WriteAtomic(main, text)) {
        Log::Error(
            Format("Preferences: saving {0} failed ({1}); the changes are kept and will be saved again", main,
                   FileSystem::LastError()));
        // Space retries out by the flush delay instead of trying every frame.
        dirtySince_ = Clock::now();
        // dirty_ stays true, so a later Tick() or Save() tries again. A read-only store returns
        // earlier and does not raise this flag.
        saveFailing_ = true;
        return false;
    }
    dirty_ = false;
    mainIsGood_ = true;
    saveFailing_ = false;
    return true;
}

bool PrefStore::isSaveFailing() const {
    std::lock_guard lock(mutex_);
    return saveFailing_;
}

}  // namespace engine
