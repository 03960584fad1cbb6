#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/resources/NormalTask.h"

namespace vantor {

// A task that brings an asset bundle file: the copy in the player's data folder when there is
// one, else the packaged one. A bundle the engine has loaded already from the same file is
// handed over at once; otherwise the file is read off the main thread. The result is the
// engine::AssetBundle, or none (and the queue tries again later) when the file is missing,
// refused or not a bundle.
class LocalAssetTask : public NormalTask {
public:
    // How long (unscaled seconds) one attempt waits for the file to be read before it gives up;
    // the queue then tries again.
    static inline double loadTimeout = 30.0;

    // `relativePath` is a path below the game's folders: an absolute one, or one that climbs out
    // with "..", is refused with a logged reason, and the task then never brings a bundle.
    explicit LocalAssetTask(const std::string& relativePath);

    // Where the bundle of `relativePath` is read from: the data folder's copy when it exists,
    // else the packaged one; "" (with the reason in the log) when the path is refused.
    static std::string ResolvePath(const std::string& relativePath);

private:
    struct Attempts;
    static engine::Routine LoadBundle(std::string path, Completion done, std::shared_ptr<Attempts> attempts);
};

}  // namespace vantor
