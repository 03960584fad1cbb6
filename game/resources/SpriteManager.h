#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"

namespace vantor {

// A named list of sprites, set up in its asset (a prefab under "SpriteManager/..."), so screens
// can ask for an icon by name instead of each building its own.
class SpriteManager : public engine::Behaviour {
public:
    // Set by the asset.
    std::vector<std::shared_ptr<engine::Sprite>> Sprites;

    // The first sprite of that name; none, with a warning naming this list, when there is none.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& name) const;

    // The sprite of that name from the list at `path` (fetched through the asset loader in
    // `group`), or the list's first sprite when it has none of that name; none when there is no
    // such list or it is empty.
    static std::shared_ptr<engine::Sprite> GetSprite(const std::string& group, const std::string& path,
                                                     const std::string& name);
};

}  // namespace vantor
