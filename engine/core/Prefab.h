#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A template for an object tree: a builder function registered under a resource path, so that
// `Resources::Load<Prefab>("Scenes/GameplayController")` finds it and `Instantiate` makes a
// fresh copy each time.
class Prefab {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    Prefab(std::string path, Builder builder) : path_(std::move(path)), builder_(std::move(builder)) {}
    const std::string& path() const { return path_; }
    GameObject* Build(Transform* parent) const { return builder_ ? builder_(parent) : nullptr; }

    // Registers a builder under `path` (the extension is ignored, as for every resource path).
    static void Register(const std::string& path, Builder builder);

private:
    std::string path_;
    Builder builder_;
};

// A fresh copy of the prefab under `parent` (a root when null); null for a null prefab.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
inline GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr) {
    return Instantiate(prefab.get(), parent);
}

}  // namespace engine
