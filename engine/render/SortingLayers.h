#pragma once

#include <string>
#include <vector>

namespace engine {

// The project's list of sorting layers, drawn in this order.
class SortingLayers {
public:
    static const std::vector<std::string>& Names();
    // The index of a layer by name; 0 (the default layer) for an unknown name.
    static int IndexOf(const std::string& name);
    static const std::string& NameOf(int index);
    // The layer of scene canvases.
    static constexpr int kCanvasLayer = 7;
};

}  // namespace engine
