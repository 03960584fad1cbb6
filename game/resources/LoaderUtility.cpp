/*
 * Fetches packaged assets and keeps one list of records, loadeds, that lookups, loads and unloads
 * share. GetAsset returns a matching live record or goes on to Load, which appends a record even
 * for a miss. LoadAsync spreads the same Load over routines that share one PendingLoads counter.
 * BuildAssetObject makes the inactive objects behind GetAssetComponent, and the UnLoad functions
 * only erase records.
 */
#include "game/resources/LoaderUtility.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Wait.h"
#include "engine/storage/Resources.h"

namespace vantor {

namespace {
void LogMissing(const std::string& path) {
    engine::Log::Error("cannot find asset " + path);
}
}  // namespace

std::shared_ptr<void> LoaderUtility::GetAsset(std::type_index type, const std::string& group,
                                              const std::string& path) {
    // Records are matched by type too, so the same path asked as two kinds of asset (a texture and
    // a sprite, say) gives each its own record instead of a wrongly typed object.
    for (const AssetData& data : loadeds)
        if (data.asset && data.assetType == type && data.IsMatch(group, path)) return data.asset;
    // A recorded miss ends up here too, because the loop skips records with a null asset.
    return Load(type, group, path);
}

std::shared_ptr<void> LoaderUtility::Load(std::type_index type, const std::string& group,
                                          const std::string& path) {
    // The extension is dropped for the lookup only; the record gets the path as the caller wrote
    // it.
    std::shared_ptr<void> asset = engine::Resources::Load(type, engine::Resources::DropExtension(path));
    loadeds.emplace_back(group, path, asset, type);
    if (!asset) LogMissing(path);
    return asset;
}

std::string LoaderUtility::GetText(const std::string& path) {
    auto text = GetAsset<engine::TextAsset>(kDefaultGroup, path);
    return text ? text->text : std::string();
}

std::string LoaderUtility::GetText(const std::string& /*group*/, const std::string& path) {
    // Texts are shared by the whole application whichever group asks.
    return GetText(path);
}

bool LoaderUtility::HasAsset(const std::string& path) const {
    return std::any_of(loadeds.begin(), loadeds.end(), [&](const AssetData& d) { return d.IsMatch(path); });
}

bool LoaderUtility::HasAsset(const std::string& group, const std::string& path) const {
    return std::any_of(loadeds.begin(), loadeds.end(),
                       [&](const AssetData& d) { return d.IsMatch(group, path); });
}

void LoaderUtility::LoadAsync(std::type_index type, const std::vector<AssetPath>& requests,
                              std::function<void()> action) {
    auto pending = std::make_shared<PendingLoads>();
    pending->action = std::move(action);
    for (const AssetPath& request : requests) {
        // The type is not compared here, so a path already recorded as another kind of asset is
        // skipped as well.
        if (HasAsset(request.path)) continue;
        // A routine refused by an inactive loader never reports, so it does not count.
        ++pending->remaining;
        // Counting comes before the start, so a routine never reports against a total that lacks
        // it. Three new paths with the second refused count 1, 2, 1, 2, and two reports are
        // awaited.
        if (!StartRoutine(GetAsync(type, request, pending))) --pending->remaining;
    }
    if (pending->remaining == 0 && pending->action) {
        // The action is moved out before the call, so the shared state no longer holds it while it
        // runs and cannot run it twice.
        auto run = std::move(pending->action);
        pending->action = nullptr;
        run();
    }
}

engine::Routine LoaderUtility::GetAsync(std::type_index type, AssetPath request,
                                        std::shared_ptr<PendingLoads> pending) {
    // Checked again, now within the request's own group: a record made since LoadAsync looked
    // spares a second load.
    if (!HasAsset(request.scene, request.path)) Load(type, request.scene, request.path);
    const engine::Wait settle = engine::WaitForSeconds(0.1);
    co_await settle;
    if (--pending->remaining == 0 && pending->action) {
        auto run = std::move(pending->action);
        pending->action = nullptr;
        run();
    }
}

engine::GameObject* LoaderUtility::BuildAssetObject(const std::string& path) {
    auto prefab = engine::Resources::Load<engine::Prefab>(engine::Resources::DropExtension(path));
    if (!prefab) {
        LogMissing(path);
        return nullptr;
    }
    if (!assetHolder_) {
        // The holder is switched off before anything is built under it, so no built object is ever
        // active in the scene.
        engine::GameObject* holder = engine::GameObject::Create("Assets", transform());
        holder->SetActive(false);
        assetHolder_ = holder;
    }
    engine::GameObject* built = engine::Instantiate(prefab, assetHolder_->transform());
    if (!built) LogMissing(path);
    return built;
}

// The object was built for this request alone and has no record, so it is destroyed rather than
// left under the holder.
void LoaderUtility::MissingComponent(engine::GameObject* built, const std::string& path) {
    engine::Log::Error("cannot find asset " + path + ": the object has no such component");
    engine::Destroy(built);
}

void LoaderUtility::UnLoadAddress(const void* address) {
    std::erase_if(loadeds, [&](const AssetData& d) { return d.address() == address; });
}

void LoaderUtility::UnLoad(const AssetData& data) {
    // `data` may be one of our own records: compare before anything moves.
    auto it = std::find_if(loadeds.begin(), loadeds.end(),
                           [&](const AssetData& d) { return &d == &data || d == data; });
    // At most one record goes, unlike the other UnLoad forms, which erase every match.
    if (it != loadeds.end()) loadeds.erase(it);
}

void LoaderUtility::UnLoad(const std::string& group, const std::string& path) {
    std::erase_if(loadeds, [&](const AssetData& d) { return d.IsMatch(group, path); });
}

void LoaderUtility::UnLoadScene(const std::string& group) {
    std::erase_if(loadeds, [&](const AssetData& d) { return d.scene == group; });
}

}  // namespace vantor
