#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

class ImageView;

// The picture tiles every home screen list is made of, so the grid, the category and collection
// panels, the calendar and the carousel all look alike. Each tile is a button whose object
// carries an ImageView with every part it fills (picture under a rounded mask, spinner, "new" and
// lock badges, progress badge and tick, optional caption).
namespace HomeTiles {

enum class Caption { None, Below, Over };

struct TileOptions {
    engine::Vector2 size{310, 310};
    // The progress badge and tick (lists of pictures; not the category or collection covers).
    bool progress = true;
    Caption caption = Caption::None;
};

// A tile under `parent`; its ImageView is unbound until `init`.
ImageView* PictureTile(const std::string& name, engine::Transform* parent, const TileOptions& options);

// Registers the tile templates as prefabs ("Scenes/Home/PictureTile", "Scenes/Home/CategoryTile",
// "Scenes/Home/CollectionTile") for the lists that instantiate copies.
void Register();

inline constexpr const char* kPictureTile = "Scenes/Home/PictureTile";
inline constexpr const char* kCategoryTile = "Scenes/Home/CategoryTile";
inline constexpr const char* kCollectionTile = "Scenes/Home/CollectionTile";

}  // namespace HomeTiles
