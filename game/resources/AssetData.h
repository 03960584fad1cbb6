#pragma once

#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vantor {

// One asset the loader remembers: the group that asked for it, the path as asked, and what was
// loaded. A resource (a clip, a text, a prefab...) is shared with the resource cache; a component
// taken from a scene-object resource lives in the world, so it is held weakly and reads as gone
// once destroyed.
class AssetData {
public:
    AssetData() = default;
    AssetData(std::string scene, std::string path, std::shared_ptr<void> asset, std::type_index assetType)
        : scene(std::move(scene)), path(std::move(path)), asset(std::move(asset)), assetType(assetType) {}
    AssetData(std::string scene, std::string path, engine::Component* component)
        : scene(std::move(scene)), path(std::move(path)), component(component) {}

    // The group name.
    std::string scene;
    std::string path;
    // The loaded resource; none when nothing answered to the path.
    std::shared_ptr<void> asset;
    // What `asset` is (the type it was loaded as).
    std::type_index assetType = typeid(void);
    // Set instead of `asset` for a record made from a scene object's component.
    engine::Ref<engine::Component> component;

    bool IsMatch(const std::string& path) const { return this->path == path; }
    bool IsMatch(const std::string& scene, const std::string& path) const {
        return this->scene == scene && this->path == path;
    }

    // The record holds something live.
    bool HasAsset() const { return asset != nullptr || static_cast<bool>(component); }
    // The address of what the record holds, for telling records of one object apart from others.
    const void* address() const {
        if (asset) return asset.get();
        return static_cast<const void*>(component.Get());
    }

    friend bool operator==(const AssetData& a, const AssetData& b) {
        return a.scene == b.scene && a.path == b.path && a.address() == b.address();
    }
};

}  // namespace vantor
