/*
 * Finds the colliders under a point and puts them in the order they are seen. HitsAt collects each
 * hit with its draw key and enable sequence, and Above compares two of them. Both public queries
 * use that one order: one picks its first element, the other sorts the whole list.
 */
#include "engine/input/Physics2D.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

struct Hit {
    BoxCollider2D* collider;
    std::optional<SortKey> drawn;  // none: no renderer, below everything drawn
    uint64_t sequence;
};

// True when `a` is seen above `b`.
bool Above(const Hit& a, const Hit& b) {
    if (a.drawn.has_value() != b.drawn.has_value()) return a.drawn.has_value();
    // Keys that compare neither way are equal, so the choice falls to the later enable sequence,
    // as it does when neither hit has a renderer.
    if (a.drawn && (*b.drawn < *a.drawn || *a.drawn < *b.drawn)) return *b.drawn < *a.drawn;
    return a.sequence > b.sequence;
}

std::vector<Hit> HitsAt(Vector2 point) {
    std::vector<Hit> hits;
    for (BoxCollider2D* c : BoxCollider2D::All()) {
        if (!c->OverlapPoint(point)) continue;
        std::optional<SortKey> key;
        if (auto* r = c->GetComponent<Renderer>()) key = r->sortKey();
        hits.push_back({c, key, c->enableSequence()});
    }
    return hits;
}

}  // namespace

BoxCollider2D* Physics2D::OverlapPoint(Vector2 worldPoint) {
    std::vector<Hit> hits = HitsAt(worldPoint);
    if (hits.empty()) return nullptr;
    // The "smallest" under Above is the topmost, found in one pass without sorting.
    return std::min_element(hits.begin(), hits.end(), Above)->collider;
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint) {
    std::vector<Hit> hits = HitsAt(worldPoint);
    std::sort(hits.begin(), hits.end(), Above);
    std::vector<BoxCollider2D*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.collider);
    return out;
}

}  // namespace engine
