#pragma once

#include <string>
#include <vector>

namespace engine {

// The project's list of sorting layers, drawn in this order. The game names its layers at start
// (SetNames, before any renderer names one); the engine itself only knows the canvas layer at
// kCanvasLayer and the services' "Overlay" above it.
class SortingLayers {
public:
    static const std::vector<std::string>& Names();
    // Replaces the list. It must keep "UI" at kCanvasLayer; a list that does not is refused
    // (logged) and the current one stays.
    static bool SetNames(std::vector<std::string> names);
    // The index of a layer by name; 0 (the default layer) for an unknown name.
    static int IndexOf(const std::string& name);
    static const std::string& NameOf(int index);
    // The layer of scene canvases.
    static constexpr int kCanvasLayer = 7;
};

}  // namespace engine
