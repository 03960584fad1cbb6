#include "game/home/PictureSource.h"

#include "engine/render/Texture2D.h"
#include "engine/storage/Resources.h"
#include "game/resources/PhotoLibrary.h"
#include "game/services/OnlineServices.h"
#include "game/shell/ApplicationApp.h"
#include "sdk/content/ContentLoader.h"

namespace PictureSource {

namespace {

const std::string kThumbSuffix = "_thumb";

}  // namespace

std::shared_ptr<engine::Sprite> LoadPackaged(const std::string& path) {
    if (!engine::Resources::Resolve(path)) return nullptr;
    auto tex = engine::Resources::Load<engine::Texture2D>(path);
    if (!tex) return nullptr;
    return engine::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0.5f, 0.5f}, 1.f);
}

std::shared_ptr<engine::Sprite> LoadPackagedPicture(const ImageData& picture, bool thumbnail) {
    // The player's photos have no small copy: the board is cut from what the tile shows.
    if (PhotoLibrary::IsPhoto(picture)) return PhotoLibrary::Shared().LoadSprite(PhotoLibrary::IdOfUrl(picture.url));
    if (picture.fileName.empty()) return nullptr;
    if (thumbnail)
        if (auto small = LoadPackaged("Thumbs/" + picture.fileName)) return small;
    if (auto sprite = LoadPackaged("Sprites/" + picture.fileName)) return sprite;
    // Without a content service at all (a tool, a test) the server's pictures are read where the
    // local server keeps them; offline runs keep them out, as a real server would be out of reach.
    const bool offline = ApplicationApp::Instance && ApplicationApp::Instance->cantLoadServer;
    if (!picture.isFileLocal && !offline && !OnlineServices::services().content) {
        if (thumbnail)
            if (auto small = LoadPackaged("content/" + picture.fileName + kThumbSuffix)) return small;
        return LoadPackaged("content/" + picture.fileName);
    }
    return nullptr;
}

bool IsPackaged(const ImageData& picture) {
    if (PhotoLibrary::IsPhoto(picture)) return true;
    const bool offline = ApplicationApp::Instance && ApplicationApp::Instance->cantLoadServer;
    return picture.isFileLocal || offline || !OnlineServices::services().content;
}

std::uint64_t LoadRemote(const ImageData& picture, bool thumbnail, Done done) {
    const auto& content = OnlineServices::services().content;
    if (!content || picture.fileName.empty()) {
        if (done) done(nullptr);
        return 0;
    }
    if (!thumbnail)
        return content->LoadSprite(picture.fileName,
                                   [done](std::uint64_t, std::shared_ptr<engine::Sprite> s) {
                                       if (done) done(std::move(s));
                                   });
    // The small copy first; a server without one still serves the whole picture.
    const std::string key = picture.fileName + kThumbSuffix;
    const std::string whole = picture.fileName;
    return content->LoadSprite(key, [done, whole](std::uint64_t, std::shared_ptr<engine::Sprite> s) {
        if (s || !done) {
            if (done) done(std::move(s));
            return;
        }
        // The whole picture's request is let go as soon as it has arrived: the tile holds the
        // sprite itself, and the loader's cache need not keep a full picture for a thumbnail.
        const auto& loader = OnlineServices::services().content;
        if (!loader) {
            done(nullptr);
            return;
        }
        auto handle = std::make_shared<std::uint64_t>(0);
        *handle = loader->LoadSprite(whole, [done, handle](std::uint64_t, std::shared_ptr<engine::Sprite> full) {
            done(std::move(full));
            if (const auto& l = OnlineServices::services().content) l->Release(*handle);
        });
    });
}

void Release(std::uint64_t& handle) {
    if (handle == 0) return;
    if (const auto& content = OnlineServices::services().content) content->Release(handle);
    handle = 0;
}

}  // namespace PictureSource
