/*
 * Keeps two caches, loaded bundles by name and sprites by path, and fills only the second itself.
 * loadSprite checks the path and starts the LoadSprite routine on ResourceManager; the routine
 * fetches the address SpriteAddress builds, decodes the picture, stores the sprite in
 * spriteLoadeds and hands it to the callback. For bundles it only keeps the books: a load is
 * announced with startLoadBundle and ended with addBundLoaded or stopLoadBundle, both of which
 * take the name off lstLoading.
 */
#include "game/resources/AssetbundleManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "game/resources/ResourceManager.h"
#include "game/resources/SafePath.h"

namespace vantor {

namespace {

// Tries after the first one: `attempt` runs 0, 1, 2, 3, so a path that keeps failing is fetched
// four times.
constexpr int kRetries = 3;

// A file path as the path part of a file:// address: "/" and unreserved characters as they are,
// every other byte percent-encoded.
std::string AddressPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 127 stays positive for isalnum and as an index into kHex: a
    // space (0x20) becomes %20, the two UTF-8 bytes of é become %C3%A9.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::shared_ptr<engine::Sprite> WholeSprite(std::shared_ptr<engine::Texture2D> texture) {
    const engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height()));
    return engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f});
}

}  // namespace

// Parses without exceptions; null for text that is not a JSON object. The object's members are
// ignored, so the new manager starts with empty caches.
std::unique_ptr<AssetbundleManager> AssetbundleManager::FromJson(const std::string& json) {
    const auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return nullptr;
    return std::make_unique<AssetbundleManager>();
}

void AssetbundleManager::startLoadBundle(const std::string& name) {
    if (!isBundleLoading(name)) lstLoading.push_back(name);
}

bool AssetbundleManager::isBundleLoading(const std::string& name) const {
    return std::find(lstLoading.begin(), lstLoading.end(), name) != lstLoading.end();
}

void AssetbundleManager::addBundLoaded(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle) {
    bundleLoaded.try_emplace(name, std::move(bundle));
    std::erase(lstLoading, name);
}

bool AssetbundleManager::isBundleLoaded(const std::string& name) const {
    auto it = bundleLoaded.find(name);
    // A null bundle can be recorded under a name; it counts as not loaded.
    return it != bundleLoaded.end() && it->second != nullptr;
}

std::shared_ptr<engine::AssetBundle> AssetbundleManager::getBundle(const std::string& name) const {
    auto it = bundleLoaded.find(name);
    return it == bundleLoaded.end() ? nullptr : it->second;
}

bool AssetbundleManager::isStreamingAsset(const std::string& /*asset*/) const {
    // Every bundle of this game ships with it (or is stored beside it); none is fetched from a server.
    return true;
}

void AssetbundleManager::stopLoadBundle(engine::RoutineHandle routine, const std::string& name) {
    if (routine) ResourceManager::Get()->StopRoutine(routine);
    std::erase(lstLoading, name);
}

std::string AssetbundleManager::SpriteAddress(const std::string& path) {
    if (!spriteBaseAddress.empty()) {
        const bool slash = spriteBaseAddress.back() == '/';
        return spriteBaseAddress + (slash ? "" : "/") + path;
    }
    std::error_code ec;
    std::string folder = std::filesystem::absolute(engine::Paths::dataPath(), ec).lexically_normal().string();
    // Given an error code, absolute() reports failure there instead of throwing, hence the
    // fallback to the folder as configured.
    if (ec) folder = engine::Paths::dataPath();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return "file://" + AddressPath(folder + "/" + path);
}

engine::RoutineHandle AssetbundleManager::loadSprite(const std::string& path, SpriteCallback callback) {
    if (path.empty()) {
        engine::Log::Warning("AssetbundleManager.loadSprite refused \"\": no path given");
        return {};
    }
    if (!SafePath::CheckName("AssetbundleManager.loadSprite", path)) return {};
    return ResourceManager::Get()->StartRoutine(LoadSprite(path, std::move(callback), 0));
}

// Static, with its arguments by value: the routine outlives the call that started it, so it keeps
// its own copies and asks Get() for the manager again after the wait.
engine::Routine AssetbundleManager::LoadSprite(std::string path, SpriteCallback callback, int attempt) {
    while (true) {
        // Looked up again on every try: another load may have brought it meanwhile.
        if (auto cached = Get().spriteLoadeds.find(path);
            cached != Get().spriteLoadeds.end() && cached->second) {
            if (callback) callback(cached->second);
            co_return;
        }
        const std::string address = SpriteAddress(path);
        std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(address);
        const engine::Wait sent = request->SendWebRequest();
        co_await sent;
        std::string error = request->error();
        std::shared_ptr<engine::Texture2D> texture;
        if (request->result() == engine::WebRequestResult::Success) {
            texture = std::make_shared<engine::Texture2D>(2, 2);
            // Bytes that arrive but do not decode count as a failed try as well.
            if (!texture->LoadImage(request->downloadHandler().data(), &error)) texture = nullptr;
        }
        if (texture) {
            auto& sprites = Get().spriteLoadeds;
            // Another load of the same path may have finished during the wait. The first sprite
            // stored wins and the texture fetched here is dropped, so callers share one sprite.
            auto [it, added] = sprites.try_emplace(path, nullptr);
            if (!it->second) it->second = WholeSprite(std::move(texture));
            // A copy: the callback may unload everything.
            std::shared_ptr<engine::Sprite> sprite = it->second;
            if (callback) callback(std::move(sprite));
            co_return;
        }
        engine::Log::Debug(engine::Format("{0}: {1}", address, error));
        if (attempt >= kRetries) {
            engine::Log::Error("cannot download after retry 3 times");
            co_return;
        }
        ++attempt;
        engine::Log::Warning(address + " retry load pet sprite at: " + std::to_string(attempt));
    }
}

void AssetbundleManager::unloadBundle(const std::string& name, bool /*unloadAllLoadedObjects*/) {
    auto it = bundleLoaded.find(name);
    if (it == bundleLoaded.end()) return;
    // What was taken from it stays whatever the caller asked.
    if (it->second) it->second->Unload(false);
    bundleLoaded.erase(it);
}

void AssetbundleManager::unloadAllBundle(bool unloadAllLoadedObjects) {
    // Moved out first: unloading may log, and a log sink may call back in here.
    auto bundles = std::move(bundleLoaded);
    // A moved-from map is valid but of unspecified content; clear() makes it surely empty.
    bundleLoaded.clear();
    for (auto& [name, bundle] : bundles)
        if (bundle) bundle->Unload(unloadAllLoadedObjects);
    // Comes before UnloadUnusedAssets, so that this cache no longer holds its sprites when the
    // engine looks for unused assets.
    spriteLoadeds.clear();
    engine::Resources::UnloadUnusedAssets();
}

}  // namespace vantor
