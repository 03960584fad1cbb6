#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/storage/TextAsset.h"
#include "game/resources/AssetData.h"
#include "game/resources/AssetPath.h"
#include "game/utility/SingletonBehaviour.h"

namespace vantor {

// Fetches packaged assets by path, once: each load is remembered under a group name, and later
// requests get the remembered object. A scene drops what it loaded by unloading its group.
// Forgetting a record does not destroy the asset; it lives on as long as something else holds it.
class LoaderUtility : public SingletonBehaviour<LoaderUtility> {
public:
    // The group of requests that name none.
    static constexpr const char* kDefaultGroup = "Application";

    // Every record, in order of loading.
    std::vector<AssetData> loadeds;

    // The asset of type T at `path`, loaded on the first request of the group; none (with
    // "cannot find asset <path>" in the log) when the packaged assets have no such T. A missing
    // asset is looked for again, and recorded again, on every request.
    template <class T>
    std::shared_ptr<T> GetAsset(const std::string& group, const std::string& path) {
        return std::static_pointer_cast<T>(GetAsset(std::type_index(typeid(T)), group, path));
    }
    template <class T>
    std::shared_ptr<T> GetAsset(const std::string& path) {
        return GetAsset<T>(kDefaultGroup, path);
    }
    std::shared_ptr<void> GetAsset(std::type_index type, const std::string& group, const std::string& path);

    // The T component of the scene object (prefab) at `path`. The object is built once per group
    // and kept inert (inactive, under this loader) like any other asset; callers read it or copy
    // from it. Null, with the loader's message in the log, when there is no such prefab or it has no
    // T; nothing is recorded then.
    template <class T>
    T* GetAssetComponent(const std::string& group, const std::string& path) {
        for (const AssetData& data : loadeds)
            if (data.IsMatch(group, path))
                if (T* found = dynamic_cast<T*>(data.component.Get())) return found;
        engine::GameObject* built = BuildAssetObject(path);
        if (!built) return nullptr;
        T* component = built->GetComponent<T>();
        if (!component) {
            MissingComponent(built, path);
            return nullptr;
        }
        loadeds.emplace_back(group, path, component);
        return component;
    }
    template <class T>
    T* GetAssetComponent(const std::string& path) {
        return GetAssetComponent<T>(kDefaultGroup, path);
    }

    // The text of the text asset at `path` (always fetched in the default group); "" when none.
    std::string GetText(const std::string& path);
    std::string GetText(const std::string& group, const std::string& path);

    // A record with that path exists, in any group (even one that found nothing).
    bool HasAsset(const std::string& path) const;
    bool HasAsset(const std::string& group, const std::string& path) const;

    // Loads, as T, every requested path that no group has yet, each in its own routine that reports
    // a tenth of a second after its load; `action` runs once, when the last one has reported, or at
    // once when there was nothing to load.
    template <class T>
    void LoadAsync(const std::vector<AssetPath>& requests, std::function<void()> action) {
        LoadAsync(std::type_index(typeid(T)), requests, std::move(action));
    }
    void LoadAsync(std::type_index type, const std::vector<AssetPath>& requests,
                   std::function<void()> action);

    // Forgets every record of that object (a resource or a component).
    template <class T>
    void UnLoad(const std::shared_ptr<T>& asset) {
        UnLoadAddress(asset.get());
    }
    void UnLoad(const engine::Component* component) { UnLoadAddress(component); }
    // Forgets that record.
    void UnLoad(const AssetData& data);
    void UnLoad(const std::string& group, const std::string& path);
    // Forgets everything the group loaded.
    void UnLoadScene(const std::string& group);

private:
    struct PendingLoads {
        int remaining = 0;
        std::function<void()> action;
    };

    std::shared_ptr<void> Load(std::type_index type, const std::string& group, const std::string& path);
    engine::Routine GetAsync(std::type_index type, AssetPath request, std::shared_ptr<PendingLoads> pending);
    engine::GameObject* BuildAssetObject(const std::string& path);
    void MissingComponent(engine::GameObject* built, const std::string& path);
    void UnLoadAddress(const void* address);

    // Parent of the objects built for GetAssetComponent: inactive, so they stay inert.
    engine::Ref<engine::GameObject> assetHolder_;
};

}  // namespace vantor
