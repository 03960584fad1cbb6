#pragma once

#include <memory>

namespace engine {
class Prefab;
class Transform;
}  // namespace engine

class MyPhotosPanel;
class SelectImageScene;

// The home screen's "My photos": a banner card in the library list (under the mystery and
// classic banners) that slides in the panel of the player's own photos, the panel itself in the
// pages area, and the file drops that add photos.
namespace MyPhotosPrefabs {

// A photo tile: the shared picture tile with its title below and a delete button in its corner.
std::shared_ptr<engine::Prefab> PhotoTilePrefab();
// Builds the banner and the panel (hidden) in `pages`; returns the panel.
MyPhotosPanel* Build(SelectImageScene* scene, engine::Transform* pages);

}  // namespace MyPhotosPrefabs
