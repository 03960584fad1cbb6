/*
 * Finds sprites, texts and prefab names in an asset bundle by looking at what each entry holds.
 * One name can match several paths, so each lookup walks the candidates and takes the first of its
 * kind: IsPicture decides by leading bytes, IsPrefabEntry by extension, and a text is whatever is
 * neither. A null bundle or no match gives null, or an empty string from PrefabPath. Prefab
 * entries contain only the name of a prefab, which PrefabPath returns for the caller to load.
 */
#include "game/resources/AssetBundleUltility.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "game/resources/SafePath.h"

namespace vantor {

namespace {

constexpr const char* kOperation = "AssetBundleUltility";

bool EndsWithIgnoreCase(const std::string& text, std::string_view suffix) {
    // Without this check a suffix longer than the text would put the start of the comparison
    // before its beginning.
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) {
                          // The cast is needed because tolower is undefined for negative values,
                          // which a plain char above 127 may have.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool IsPrefabEntry(const std::string& path) {
    return EndsWithIgnoreCase(path, AssetBundleUltility::kPrefabExtension);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string StemOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // Only the last extension goes: "art/cat.big.png" gives "cat.big". A name whose only dot comes
    // first, such as ".cat", is kept whole.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

bool AssetBundleUltility::IsPicture(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr uint8_t kJpeg[3] = {0xFF, 0xD8, 0xFF};
    // The size is compared first, so memcmp does not read past a short or empty entry.
    if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return true;
    return bytes.size() >= sizeof kJpeg && std::memcmp(bytes.data(), kJpeg, sizeof kJpeg) == 0;
}

std::shared_ptr<engine::Sprite> AssetBundleUltility::LoadSpriteAsset(
    const std::shared_ptr<engine::AssetBundle>& bundle, const std::string& name) {
    if (!bundle) return nullptr;
    for (const std::string& path : bundle->GetAssetPaths(name)) {
        const std::vector<uint8_t>* bytes = bundle->LoadBytes(path);
        // Entries of another kind under the same name are passed over silently; only one that
        // looks like a picture and then fails to decode is logged.
        if (!bytes || !IsPicture(*bytes)) continue;
        auto texture = std::make_shared<engine::Texture2D>(2, 2);
        std::string error;
        if (!texture->LoadImage(*bytes, &error)) {
            engine::Log::Warning(engine::Format("{0}: \"{1}\" in the bundle \"{2}\" is not a picture: {3}",
                                                kOperation, SafePath::Printable(path), bundle->name, error));
            continue;
        }
        // The size is read after LoadImage, as the 2 by 2 texture was just a placeholder, and
        // before the texture is moved into the sprite.
        const engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                                 static_cast<float>(texture->height()));
        auto sprite = engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f});
        sprite->name = StemOf(path);
        return sprite;
    }
    return nullptr;
}

std::shared_ptr<engine::TextAsset> AssetBundleUltility::LoadTextAsset(
    const std::shared_ptr<engine::AssetBundle>& bundle, const std::string& name) {
    if (!bundle) return nullptr;
    for (const std::string& path : bundle->GetAssetPaths(name)) {
        const std::vector<uint8_t>* bytes = bundle->LoadBytes(path);
        // The picture and prefab tests keep a same-named sprite or prefab entry from being
        // returned as text.
        if (!bytes || IsPicture(*bytes) || IsPrefabEntry(path)) continue;
        return bundle->LoadAsset<engine::TextAsset>(path);
    }
    return nullptr;
}

std::string AssetBundleUltility::PrefabPath(const std::shared_ptr<engine::AssetBundle>& bundle,
                                            const std::string& name) {
    if (!bundle) return "";
    // The name is searched in lower case here, unlike in the sprite and text lookups.
    for (const std::string& path : bundle->GetAssetPaths(Lower(name))) {
        if (!IsPrefabEntry(path)) continue;
        const std::vector<uint8_t>* bytes = bundle->LoadBytes(path);
        // Blanks and line ends around the name are cut, so "Fox\r\n" gives "Fox"; a missing or
        // blank entry gives an empty target.
        const std::string target = bytes ? Trimmed(std::string(bytes->begin(), bytes->end())) : "";
        if (target.empty()) {
            engine::Log::Warning(engine::Format("{0}: \"{1}\" in the bundle \"{2}\" names no prefab",
                                                kOperation, SafePath::Printable(path), bundle->name));
            return "";
        }
        // The first prefab entry settles the result: if CheckName refuses its target, the answer
        // is empty and later candidates are not tried.
        return SafePath::CheckName(kOperation, target) ? target : "";
    }
    return "";
}

std::string AssetBundleUltility::GroupOf(const std::shared_ptr<engine::AssetBundle>& bundle) {
    // A null bundle gives the bare "AssetBundle:", the same group as a bundle with an empty name.
    return "AssetBundle:" + (bundle ? bundle->name : std::string());
}

}  // namespace vantor
