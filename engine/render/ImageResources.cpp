/*
 * Provides the functions that Resources calls to load a Texture2D or a Sprite. The sprite loader
 * asks Resources for the texture in turn, so it depends on both being registered. Either returns
 * null on failure.
 */
#include "engine/render/ImageResources.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Resources.h"

namespace engine {

namespace {

std::shared_ptr<Texture2D> LoadTexture(const std::string& file, const std::string& asked) {
    auto bytes = FileSystem::ReadBytes(file);
    if (!bytes) {
        Log::Warning(Format("Resources.Load: \"{0}\" could not be read", asked));
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(2, 2);
    std::string error;
    if (!texture->LoadImage(*bytes, &error)) {
        Log::Warning(Format("Resources.Load: \"{0}\" is not a usable picture: {1}", asked, error));
        return nullptr;
    }
    // For "art/button.png" DropExtension receives "button.png". Without a slash, npos + 1 wraps to
    // 0 and the whole string is used.
    texture->name = Resources::DropExtension(file.substr(file.find_last_of('/') + 1));
    return texture;
}

std::shared_ptr<Sprite> LoadSprite(const std::string&, const std::string& asked) {
    // Through the texture cache, so a picture loaded both ways is decoded and uploaded once.
    auto texture = Resources::Load<Texture2D>(asked);
    // No warning here, as LoadTexture logs its own failures.
    if (!texture) return nullptr;
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Sprite::Create(texture, whole, {0.5f, 0.5f}, 100.f);
}

}  // namespace

void RegisterImageResources() {
    Resources::Register<Texture2D>(LoadTexture);
    Resources::Register<Sprite>(LoadSprite);
}

}  // namespace engine
