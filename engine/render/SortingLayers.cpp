#include "engine/render/SortingLayers.h"

namespace engine {

const std::vector<std::string>& SortingLayers::Names() {
    static const std::vector<std::string> names = {"Default",     "Background", "Board",  "Tiles",
                                                   "TilesInPlace", "Transparent", "Effects", "UI",
                                                   "Overlay"};
    return names;
}

int SortingLayers::IndexOf(const std::string& name) {
    const auto& n = Names();
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return 0;
}

const std::string& SortingLayers::NameOf(int index) {
    const auto& n = Names();
    return (index >= 0 && index < static_cast<int>(n.size())) ? n[static_cast<size_t>(index)] : n[0];
}

}  // namespace engine
