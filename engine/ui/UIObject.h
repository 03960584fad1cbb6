#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// A new UI object (with a RectTransform) under `parent`.
inline GameObject* CreateUI(std::string name, Transform* parent = nullptr) {
    return GameObject::CreateWith<RectTransform>(std::move(name), parent);
}

inline RectTransform* RectOf(const GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }
inline RectTransform* RectOf(const Component* c) { return dynamic_cast<RectTransform*>(c->transform()); }

}  // namespace engine::ui
