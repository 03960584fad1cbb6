/*
 * Hands out pooled copies and takes them back, with `poolDict` as the state those paths share. The
 * header's templates lead to TakeFromPool, which builds a missing pool before asking it for a
 * copy. ReturnObjectToPool goes the other way and finds the pool by the name stored on the copy.
 * Apart from that, Awake gives the progress record two callbacks about the current puzzle, and
 * OnDestroy takes them away again.
 */
#include "game/resources/ResourceManager.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/core/Wait.h"
#include "engine/storage/Resources.h"
#include "game/progress/PlayerDataStore.h"

namespace {

engine::Routine WaitEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
}

}  // namespace

// An instance already being destroyed counts as none, so a call during its teardown builds a new
// one.
ResourceManager* ResourceManager::Get() {
    if (ResourceManager* live = mInstance.Get(); live && !live->IsDestroying()) return live;
    engine::GameObject* go = engine::GameObject::Create("ResourceManager");
    ResourceManager* made = go->AddComponent<ResourceManager>();
    // Awake fills mInstance only when it is empty; this assignment also replaces a reference to an
    // instance still being destroyed.
    mInstance = made;
    engine::DontDestroyOnLoad(go);
    return made;
}

PlayerData& ResourceManager::playerData() {
    return PlayerDataStore::Get();
}

void ResourceManager::savePlayerData() {
    PlayerDataStore::Save();
}

void ResourceManager::Awake() {
    if (!mInstance) mInstance = this;
    // The progress record asks which puzzle is being played; the answer lives here.
    engine::Ref<ResourceManager> self(this);
    // The callback holds a Ref and tests it on each call, so it answers with an empty string once
    // this object is gone.
    PlayerData::currentUrl = [self] { return self ? self->urlImage : std::string(); };
    PlayerData::currentSizeIndex = [] { return curTileSizeIndex; };
}

void ResourceManager::Start() {
    playerData();
}

void ResourceManager::OnDestroy() {
    // An instance that has been replaced must not clear the callbacks its successor is using.
    if (mInstance.Get() != this) return;
    mInstance.Reset();
    PlayerData::currentUrl = nullptr;
    PlayerData::currentSizeIndex = nullptr;
}

// An existing pool keeps its size and growth type; the arguments are then ignored. After a failed
// load no entry is left, so a later request for the same name tries and logs again.
void ResourceManager::InitPool(const std::string& poolName, std::int32_t size, PoolInflationType type) {
    if (poolDict.contains(poolName)) return;
    std::shared_ptr<engine::Prefab> prefab = engine::Resources::Load<engine::Prefab>(poolName);
    if (!prefab) {
        engine::Log::Error("[ResourceManager] Invalide prefab name for pooling :" + poolName);
        return;
    }
    poolDict[poolName] = std::make_unique<Pool>(poolName, std::move(prefab), gameObject(), size, type);
}

// With autoCreate 5, a first request makes an INCREMENT pool of 5 + 1 = 6 free copies; with 0 it
// makes a DOUBLE pool of 1 + 1 = 2. Later requests find the pool and no longer look at autoCreate.
engine::GameObject* ResourceManager::TakeFromPool(const std::string& poolName, bool autoActive,
                                                  std::int32_t autoCreate) {
    if (autoCreate > 0 && !poolDict.contains(poolName))
        InitPool(poolName, autoCreate, PoolInflationType::INCREMENT);
    if (auto it = poolDict.find(poolName); it != poolDict.end())
        return it->second->NextAvailableObject(autoActive);
    InitPool(poolName, 1, PoolInflationType::DOUBLE);
    // No template behind the name: asking again would only fail again.
    if (auto it = poolDict.find(poolName); it != poolDict.end())
        return it->second->NextAvailableObject(autoActive);
    return nullptr;
}

void ResourceManager::PlaceUnder(engine::GameObject* go, engine::Transform* parent) {
    engine::Transform* t = go->transform();
    // Position and scale are set afresh; only the turn is kept as the world sees it. Keeping all
    // three through the move would walk both hierarchies several times for each of hundreds of
    // copies a board takes.
    const float turn = t->rotation();
    t->SetParent(parent, false);
    // Has to follow SetParent: the turn is a world value, and the move with `false` keeps local
    // values instead. A copy at 0 degrees put under a parent turned by 90 still reads 0 in the
    // world.
    t->SetRotation(turn);
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({0, 0, 0});
}

void ResourceManager::LogNoObject(const std::string& poolName) {
    engine::Log::Error("load object Pool is Null " + poolName);
}

void ResourceManager::ReturnObjectToPool(engine::GameObject* go, const std::string& poolName) {
    if (!go) return;
    auto* po = go->GetComponent<PoolObject>();
    if (!po) {
        InitPool(poolName, 1, PoolInflationType::DOUBLE);
        return;
    }
    // The copy's own record decides where it goes; `poolName` matters only for an object without a
    // PoolObject.
    if (auto it = poolDict.find(po->poolName); it != poolDict.end()) {
        Pool& pool = *it->second;
        pool.ReturnObjectToPool(po);
        if (engine::GameObject* root = pool.rootObj.Get(); root && !go->IsDestroying())
            go->transform()->SetParent(root->transform(), true);
        return;
    }
    // Its pool has been cleared. It is hidden and detached first, so it is gone from its old
    // parent however soon Destroy takes effect.
    go->SetActive(false);
    go->transform()->SetParent(nullptr, false);
    engine::Destroy(go);
}

// A pooled copy ends up under its pool's root; an object without a PoolObject just stays inactive
// and detached.
void ResourceManager::ReturnTransformToPool(engine::Transform* t) {
    if (!t) return;
    engine::GameObject* go = t->gameObject();
    go->SetActive(false);
    t->SetParent(nullptr, false);
    ReturnObjectToPool(go, "");
}

// Copies still in use outlive the pool. When one is returned later, it is destroyed, or joins a
// new pool if one was made under the same name meanwhile.
void ResourceManager::ClearPool(const std::string& poolName) {
    auto it = poolDict.find(poolName);
    if (it == poolDict.end()) return;
    it->second->clearPool();
    poolDict.erase(it);
}

void ResourceManager::ClearAllPool() {
    for (auto& [name, pool] : poolDict) pool->clearPool();
    poolDict.clear();
}

void ResourceManager::CheckGetLanguage(std::int32_t /*languageId*/) {
    StartRoutine(WaitEndOfFrame());
}

std::shared_ptr<engine::Material> ResourceManager::getDefaultSkeletonGraphicMaterial() {
    return engine::Resources::Load<engine::Material>("Shaders/SkeletonGraphicDefault");
}

std::shared_ptr<engine::Material> ResourceManager::getDefaultSkeletonGraphicMaterialPremultiply() {
    return engine::Resources::Load<engine::Material>("Shaders/SkeletonGraphicPremultiplyDefault");
}
