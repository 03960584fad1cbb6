/*
 * Keeps one shared list of enabled renderers and builds the key each is sorted by. Enabling
 * appends a renderer and notes its index, which lets disabling remove it without a search.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/SortingLayers.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
uint64_t nextSequence = 0;
}  // namespace

void Renderer::SetSortingLayerName(const std::string& name) { sortingLayerID = SortingLayers::IndexOf(name); }
const std::string& Renderer::sortingLayerName() const { return SortingLayers::NameOf(sortingLayerID); }

SortKey Renderer::sortKey() const { return {sortingLayerID, sortingOrder, transform()->position().z, sequence_}; }

void Renderer::OnEnable() {
    auto& all = Registry();
    if (registryIndex_ < 0) {
        registryIndex_ = static_cast<long>(all.size());
        all.push_back(this);
    }
    // Given once and kept through later disabling, so re-enabling leaves ties in the sort as they
    // were. Counting starts at 1 because 0 means no number yet.
    if (sequence_ == 0) sequence_ = ++nextSequence;
}

void Renderer::OnDisable() {
    auto& all = Registry();
    if (registryIndex_ < 0) return;
    // Swap-remove: draw order comes from the sort key, not from this list.
    size_t i = static_cast<size_t>(registryIndex_);
    all[i] = all.back();
    // The moved renderer must learn its new slot. If this one was last, it writes to itself, so
    // the reset to -1 comes afterwards.
    all[i]->registryIndex_ = static_cast<long>(i);
    all.pop_back();
    registryIndex_ = -1;
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

}  // namespace engine
