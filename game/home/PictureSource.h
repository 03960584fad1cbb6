#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "game/catalog/ImageData.h"

// Where a picture's sprite comes from: the packaged "Sprites/" folder for a packaged picture (or
// any picture while offline), the player's photo library for their own photos (they count as
// packaged: read from disk at once), the keyed content loader for the others. Tiles ask for the small
// copy ("Thumbs/<fileName>" packaged, "<fileName>_thumb" remote) and fall back to the whole
// picture when there is none.
namespace PictureSource {

using Done = std::function<void(std::shared_ptr<engine::Sprite>)>;

// The packaged sprite at `path` ("Sprites/1_1"), or none.
std::shared_ptr<engine::Sprite> LoadPackaged(const std::string& path);
// A packaged picture now: the whole one, or its thumbnail (the whole one when it has none).
std::shared_ptr<engine::Sprite> LoadPackagedPicture(const ImageData& picture, bool thumbnail);
// Whether the picture comes from the packaged folder on this run.
bool IsPackaged(const ImageData& picture);
// A remote picture through the content loader; `done` runs on the main thread (none on
// failure). Returns the request's handle (0 when nothing was asked); release it with Release.
std::uint64_t LoadRemote(const ImageData& picture, bool thumbnail, Done done);
void Release(std::uint64_t& handle);

}  // namespace PictureSource
