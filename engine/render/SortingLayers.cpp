/*
 * Holds one list of layer names and translates between a name and its index. Renderers store the
 * index, so replacing the list changes which names existing indices stand for.
 */
#include "engine/render/SortingLayers.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
std::vector<std::string>& List() {
    static std::vector<std::string> names = {"Default", "Layer1", "Layer2", "Layer3", "Layer4",
                                             "Layer5",  "Layer6", "UI",     "Overlay"};
    return names;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return List(); }

bool SortingLayers::SetNames(std::vector<std::string> names) {
    // The size test comes first so that the lookup at kCanvasLayer stays in range.
    if (names.size() <= static_cast<size_t>(kCanvasLayer) || names[static_cast<size_t>(kCanvasLayer)] != "UI") {
        Log::Error("sorting layers: the canvas layer \"UI\" must stay at index " + std::to_string(kCanvasLayer));
        return false;
    }
    List() = std::move(names);
    return true;
}

int SortingLayers::IndexOf(const std::string& name) {
    const auto& n = Names();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return 0;
}

const std::string& SortingLayers::NameOf(int index) {
    const auto& n = Names();
    // An index out of range gives the first name, which exists because SetNames refuses lists too
    // short to reach kCanvasLayer.
    return (index >= 0 && index < static_cast<int>(n.size())) ? n[static_cast<size_t>(index)] : n[0];
}

}  // namespace engine
