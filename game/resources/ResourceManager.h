#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "game/catalog/ImageData.h"
#include "game/progress/PlayerData.h"
#include "game/resources/Pool.h"

// Lives for the whole run: holds the player's progress record, carries the choice of the current
// puzzle from the picture selection to the gameplay scene, and keeps the object pools.
class ResourceManager : public engine::Behaviour {
public:
    // Pools by name; a pool's name is also the resource path of its template prefab.
    std::map<std::string, std::unique_ptr<Pool>> poolDict;

    // The current puzzle, written by the picture selection and read by the gameplay scene.
    std::int32_t themeID = 0;
    std::string urlImage;
    std::shared_ptr<engine::Sprite> curImage;
    // The picture picked after a completed puzzle, which the selection opens when it comes back.
    std::optional<ImageData> nextImg;
    bool isMystery = false;

    static inline engine::Ref<ResourceManager> mInstance;
    // The row of the piece-count table; also part of the piece pools' names. Kept between scenes.
    static inline std::int32_t curTileSizeIndex = 0;

    // The instance, made on first use on an object of its own that survives scene loads.
    static ResourceManager* Get();

    // The progress record, loaded on first use.
    PlayerData& playerData();
    void savePlayerData();

    // Makes the pool unless it exists; logs and makes none when there is no such prefab.
    void InitPool(const std::string& poolName, std::int32_t size, PoolInflationType type);

    // A copy from the pool (made on first use: INCREMENT with `autoCreate` copies when that is
    // positive, else DOUBLE with 1), as its T; none when the pool has no template or no copy.
    template <class T>
    T* GetObjectFromPool(const std::string& poolName, bool autoActive, std::int32_t autoCreate) {
        engine::GameObject* go = TakeFromPool(poolName, autoActive, autoCreate);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A copy put under `parent` at its origin, scale one; none (logged) when none came. It comes
    // active unless `active` is false (a caller about to hide it saves activating its whole tree).
    template <class T>
    T* GetObjectFromPoolParent(const std::string& poolName, engine::Transform* parent, bool active = true) {
        T* taken = GetObjectFromPool<T>(poolName, active, 0);
        if (!taken) {
            LogNoObject(poolName);
            return nullptr;
        }
        PlaceUnder(taken->gameObject(), parent);
        return taken;
    }

    // Back to the pool its PoolObject names (destroyed when that pool is gone). An object that
    // never came from a pool stays where it is; `poolName` is then made as a pool, as the old
    // callers expect.
    void ReturnObjectToPool(engine::GameObject* go, const std::string& poolName);
    // Deactivates and detaches the object, then returns it.
    void ReturnTransformToPool(engine::Transform* t);
    void ClearPool(const std::string& poolName);
    void ClearAllPool();

    // Waits to the end of the frame; language changes need nothing more from here.
    void CheckGetLanguage(std::int32_t languageId);
    std::shared_ptr<engine::Material> getDefaultSkeletonGraphicMaterial();
    std::shared_ptr<engine::Material> getDefaultSkeletonGraphicMaterialPremultiply();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::GameObject* TakeFromPool(const std::string& poolName, bool autoActive, std::int32_t autoCreate);
    static void PlaceUnder(engine::GameObject* go, engine::Transform* parent);
    static void LogNoObject(const std::string& poolName);
};
