#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Sprite;
}

namespace sdk::content {

// One request for a sprite. Every request gets a handle of its own, never 0; handing it back with
// Release says the sprite is no longer needed by whoever asked.
using Handle = std::uint64_t;
inline constexpr Handle kNoHandle = 0;

// The platform's keyed content loader, as the game calls it: a sprite by key ("1_1", a remote
// picture's "T_N"), loaded asynchronously and shared between everyone who asks for the same key.
//
// All methods are main-thread calls. A completion always runs on the main thread at a later frame,
// never inside LoadSprite, with the sprite or with none when the key could not be loaded (the reason
// is in the log). A handle released before its completion ran never gets it.
//
// A successful request holds a reference to its key until Release(handle); when the last reference
// goes, the loader lets go of the sprite (it stays alive only as long as the game holds it). A failed
// request holds nothing, so releasing it is harmless, as is releasing 0 or a handle twice.
class ContentLoader {
public:
    using Completion = std::function<void(Handle, std::shared_ptr<engine::Sprite>)>;

    virtual ~ContentLoader() = default;

    // `onDone` may be empty (a preload that only warms the loader).
    virtual Handle LoadSprite(const std::string& key, Completion onDone) = 0;
    virtual void Release(Handle handle) = 0;

    // Whether the sprite of `key` is in memory now.
    virtual bool IsLoaded(const std::string& key) const = 0;
    // Requests for `key` that have not been released, waiting ones included.
    virtual int ReferenceCount(const std::string& key) const = 0;

    // Keys name files and addresses, so they are kept to a harmless alphabet: 1 to 100 letters,
    // digits, '_' and '-'.
    static constexpr std::size_t kMaxKeyLength = 100;
    static bool IsValidKey(std::string_view key) {
        if (key.empty() || key.size() > kMaxKeyLength) return false;
        for (char c : key) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '_' || c == '-';
            if (!ok) return false;
        }
        return true;
    }
};

}  // namespace sdk::content
