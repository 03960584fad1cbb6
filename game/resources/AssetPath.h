#pragma once

#include <string>

namespace vantor {

// A request to load one asset into a group (LoaderUtility::LoadAsync).
struct AssetPath {
    // The group the record is kept under.
    std::string scene;
    std::string path;
};

}  // namespace vantor
