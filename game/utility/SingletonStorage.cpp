/*
 * Passes SingletonClass's text to and from PlayerPrefs, and turns a failed decode into a plain
 * false.
 */
#include "game/utility/SingletonStorage.h"

#include <exception>

#include "engine/storage/PlayerPrefs.h"
#include "game/utility/CompressUtility.h"

namespace vantor {

std::string SingletonStorage::Read(const std::string& key) { return engine::PlayerPrefs::GetString(key, ""); }

void SingletonStorage::Write(const std::string& key, const std::string& json) {
    engine::PlayerPrefs::SetString(key, json);
    engine::PlayerPrefs::Save();
}

bool SingletonStorage::DecodeStored(const std::string& text, std::string& out) {
    // An exception and an empty result both mean false, so GetData gives up on the text and Get()
    // starts with a default T.
    try {
        out = CompressUtility::DecompressStringDecode(text);
        return !out.empty();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace vantor
