/*
 * Loads sprites from the web or from disk one at a time. A request either takes the slot and
 * starts a routine on the caller, or is stored in the queue as a function that repeats the
 * request. The routine's frame owns a SlotLease, and giving that back runs the next stored
 * function, which takes the slot in turn. The count and the queue are shared static state without
 * a lock, so all of this has to stay on one thread.
 */
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Wait.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/ui/Graphic.h"
#include "game/utility/ObjectUtility.h"

namespace vantor {

std::deque<ObjectUtility::PendingLoad> ObjectUtility::queue;
int32_t ObjectUtility::downLoadCount = 0;

namespace {

// The sprite-load slot, held by one load. It travels into the load routine's frame as a parameter,
// so the slot is given back however the routine ends: at its last line, stopped because its owner
// was disabled or destroyed, or dropped without ever starting. Giving it back starts the next
// waiting load.
class SlotLease {
public:
    static SlotLease Take() {
        ++ObjectUtility::downLoadCount;
        return SlotLease();
    }
    // Moving empties the source, so the slot is given back once however often the lease is handed
    // on, as it is on its way into a routine's frame.
    SlotLease(SlotLease&& other) noexcept : held_(std::exchange(other.held_, false)) {}
    SlotLease& operator=(SlotLease&&) = delete;
    ~SlotLease() { Return(); }

    // The order matters because the last line re-enters this code. The count must drop first, or
    // the next load would find the slot taken and queue itself again. The entry leaves the queue
    // before it runs, and `next` keeps it alive during the call. Clearing held_ makes a second
    // call, such as the destructor's, do nothing.
    void Return() {
        if (!held_) return;
        held_ = false;
        --ObjectUtility::downLoadCount;
        if (ObjectUtility::queue.empty()) return;
        ObjectUtility::PendingLoad next = std::move(ObjectUtility::queue.front());
        ObjectUtility::queue.pop_front();
        if (next && *next) (*next)();
    }

private:
    SlotLease() = default;
    bool held_ = true;
};

std::shared_ptr<engine::Sprite> WholeSprite(std::shared_ptr<engine::Texture2D> texture) {
    // The size is read before the texture pointer is moved away on the next line.
    const engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height()));
    return engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f});
}

std::shared_ptr<engine::Texture2D> Decode(std::span<const uint8_t> bytes, std::string& error) {
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    if (!texture->LoadImage(bytes, &error)) return nullptr;
    return texture;
}

// Routines take everything by value: their frames outlive the call that made them.
engine::Routine DownloadRoutine(SlotLease lease, std::string url, ObjectUtility::SpriteCallback callback) {
    std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
    engine::Wait sent = request->SendWebRequest();
    co_await sent;
    std::string error;
    std::shared_ptr<engine::Texture2D> texture;
    if (request->result() == engine::WebRequestResult::Success)
        texture = Decode(request->downloadHandler().data(), error);
    else
        error = request->error();
    if (texture) {
        // The callback runs while the slot is still held, so a sprite load requested inside it is
        // queued and starts after this one.
        if (callback) callback(WholeSprite(std::move(texture)));
    } else {
        engine::Log::Info("cannot download  sprite " + url);
        engine::Log::Debug(engine::Format("{0}: {1}", url, error));
    }
    lease.Return();
}

engine::Routine FileRoutine(SlotLease lease, std::string path, ObjectUtility::SpriteCallback callback) {
    std::string error = "the file could not be read";
    std::shared_ptr<engine::Texture2D> texture;
    if (auto bytes = engine::FileSystem::ReadBytes(path)) texture = Decode(*bytes, error);
    if (texture) {
        if (callback) callback(WholeSprite(std::move(texture)));
    } else {
        engine::Log::Warning(engine::Format("cannot load sprite {0}: {1}", path, error));
    }
    // The slot stays taken during this pause, after a failed load too, so queued loads start at
    // least 0.03 seconds apart.
    engine::Wait pause = engine::WaitForSeconds(0.03);
    co_await pause;
    lease.Return();
}

// Without a caller there is nothing to run the routine on: it is dropped, and its lease with it.
void Run(engine::Behaviour* caller, engine::Routine routine) {
    if (caller) caller->StartRoutine(std::move(routine));
}

template <class Start>
ObjectUtility::PendingLoad Queue(engine::Behaviour* caller, Start again) {
    // The owner is looked up through the Ref when the entry runs, not when it is queued. If that
    // yields null, the repeated request takes the slot, Run drops the routine, and the returned
    // lease moves on to the next entry.
    auto entry = std::make_shared<std::function<void()>>(
        [owner = engine::Ref<engine::Behaviour>(caller), again = std::move(again)] { again(owner.Get()); });
    ObjectUtility::queue.push_back(entry);
    return entry;
}

}  // namespace

ObjectUtility::PendingLoad ObjectUtility::downloadSprite(engine::Behaviour* caller, const std::string& url,
                                                         SpriteCallback callback) {
    // A null result means the load was not queued, so there is nothing to cancel. Entries run by
    // SlotLease::Return find the count already lowered and take this branch.
    if (downLoadCount <= 0) {
        Run(caller, DownloadRoutine(SlotLease::Take(), url, std::move(callback)));
        return nullptr;
    }
    return Queue(caller, [url, callback = std::move(callback)](engine::Behaviour* owner) {
        downloadSprite(owner, url, callback);
    });
}

ObjectUtility::PendingLoad ObjectUtility::loadSprite(engine::Behaviour* caller, const std::string& path,
                                                     SpriteCallback callback) {
    if (downLoadCount <= 0) {
        Run(caller, FileRoutine(SlotLease::Take(), path, std::move(callback)));
        return nullptr;
    }
    return Queue(caller, [path, callback = std::move(callback)](engine::Behaviour* owner) {
        loadSprite(owner, path, callback);
    });
}

void ObjectUtility::removeActionQueue(const PendingLoad& entry) {
    // Entries match by pointer identity. One that has already left the queue is not found, so a
    // started load carries on.
    if (entry) std::erase(queue, entry);
}

std::shared_ptr<engine::Material> ObjectUtility::Clone(const engine::Material& material) {
    return material.Clone();
}

void ObjectUtility::SetGrayShader(engine::ui::Graphic* graphic) {
    if (graphic) graphic->material = engine::Material::FromShader("Custom/GreyNormal");
}

}  // namespace vantor
