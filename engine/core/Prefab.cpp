/*
 * Publishes builder functions as virtual resources and runs them to make new object trees.
 */
#include "engine/core/Prefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace engine {

void Prefab::Register(const std::string& path, Builder builder) {
    auto prefab = std::make_shared<Prefab>(path, std::move(builder));
    // The lambda holds the shared_ptr, so the prefab lives as long as its registration and each
    // call hands back the same one.
    Resources::RegisterVirtual<Prefab>(path, [prefab] { return prefab; });
}

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the prefab is null");
        return nullptr;
    }
    GameObject* go = prefab->Build(parent);
    // A builder may ignore the parent it was given, so the result is moved under it here if
    // needed.
    if (go && parent && go->transform()->parent() != parent) go->transform()->SetParent(parent, false);
    return go;
}

}  // namespace engine
