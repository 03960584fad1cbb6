#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/utility/SingletonBehaviour.h"

namespace vantor {

// What the packaged-assets folder (engine::Paths::dataPath()) holds. Where the assets sit inside
// the application package (a location with "://", as on a phone) the folder cannot be listed, so
// the answer comes from the index the asset build writes; elsewhere the folder is asked directly.
//
// The index is the text file "StreamingAssets.txt" at the top of the packaged assets: the
// relative path of every packaged file, "/"-separated, one per line, sorted, each line ended by a
// line feed. It leaves out itself, hidden names (a leading "."), leftovers of cut-short writes and
// links. `tools/assetindex` writes it after every other generator.
class StreamingAssetsPathUtility : public SingletonBehaviour<StreamingAssetsPathUtility> {
public:
    static constexpr const char* kIndexFile = "StreamingAssets.txt";

    // The entries of the index, read when the component is created.
    std::vector<std::string> paths;

    void Awake() override;

    // Whether the packaged assets have the file (a path with an extension) or the folder (without
    // one). A path that is absolute or climbs with ".." is refused with a warning.
    bool Exists(const std::string& path) const;

    // The index lines of a text: split at line feeds; empty lines and carriage returns are dropped.
    static std::vector<std::string> ReadIndex(std::string_view text);
    // The index of the packaged-assets folder `folder` as it is now, and its text.
    static std::vector<std::string> ListPackagedAssets(const std::string& folder);
    static std::string IndexText(const std::vector<std::string>& entries);
};

}  // namespace vantor
