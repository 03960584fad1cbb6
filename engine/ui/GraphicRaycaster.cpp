/*
 * Hit-tests canvases by walking their transform trees in drawing order and collecting the graphics
 * under a point. RaycastAll picks the canvases that draw for themselves, runs Raycast on each and
 * sorts the joined hits top first. Raycast sets up a Walk with what lies above the canvas root
 * (its world matrix, group blocking, whether it is within the wanted object), and Visit then
 * carries these down the tree.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Affine2D.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Whether `p` (world) falls inside `r` (local to `world`); false for a collapsed transform.
bool Contains(const Affine2D& world, const Rect& r, Vector2 p) {
    // A zero determinant, as from a scale of 0 on one axis, has no inverse to bring the point into
    // local space.
    if (std::fabs(world.a * world.d - world.b * world.c) < 1e-12f) return false;
    Vector2 local = world.Inverse().Apply(p);
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Affine2D LocalMatrix(const Transform& t) {
    Vector3 p = t.localPosition(), s = t.localScale();
    return Affine2D::TRS({p.x, p.y}, t.localRotation(), {s.x, s.y});
}

// State of one walk over one canvas. The members are shared by the whole recursion, with depth
// counting up across it, while the matrix, blocks and inside travel as arguments so that one
// branch cannot affect its siblings.
struct Walk {
    Vector2 point;
    const Canvas* canvas = nullptr;
    const Transform* root = nullptr;
    const GameObject* within = nullptr;
    std::vector<RaycastResult>* out = nullptr;
    SortKey key;
    int depth = 0;

    // The same order and the same skips as the canvas's drawing walk, minus the ones about looks.
    void Visit(Transform* t, const Affine2D& parentWorld, bool blocks, bool inside) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy() || go->IsDestroying()) return;
        inside = inside || go == within;

        Graphic* graphic = nullptr;
        Mask* mask = nullptr;
        bool rectMask = false;
        bool groupsBlock = true, ignoreAbove = false;
        for (auto& c : go->components()) {
            Component* comp = c.get();
            if (comp->IsDestroying()) continue;
            if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
                if (!g->isActiveAndEnabled()) continue;
                groupsBlock = groupsBlock && g->blocksRaycasts;
                // One group that ignores its parents is enough to cut the object off from the
                // groups above it.
                ignoreAbove = ignoreAbove || g->ignoreParentGroups;
            } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
                // A nested canvas with its own sorting is hit-tested as a canvas of its own.
                if (t != root && cv->isActiveAndEnabled() && cv->overrideSorting) return;
            } else if (auto* m = dynamic_cast<Mask*>(comp)) {
                if (!mask) mask = m;
            } else if (auto* r = dynamic_cast<RectMask2D*>(comp)) {
                rectMask = rectMask || r->isActiveAndEnabled();
            } else if (auto* gr = dynamic_cast<Graphic*>(comp)) {
                if (!graphic) graphic = gr;
            }
        }
        // Under a parent group that does not block, a group with ignoreParentGroups and
        // blocksRaycasts makes its subtree catch the pointer again; without ignoreParentGroups the
        // false from above stays.
        blocks = ignoreAbove ? groupsBlock : blocks && groupsBlock;

        // Built step by step from the parent's matrix, so no object has to climb back to the root
        // for its own.
        Affine2D world = parentWorld * LocalMatrix(*t);
        auto* rt = dynamic_cast<RectTransform*>(t);

        if (graphic && inside && blocks && rt && graphic->raycastTarget && graphic->isActiveAndEnabled() &&
            Contains(world, rt->rect(), point) && graphic->Raycast(point)) {
            RaycastResult hit;
            hit.gameObject = go;
            hit.graphic = graphic;
            hit.canvas = canvas;
            hit.screenPosition = point;
            hit.sortKey = key;
            // Counts hits, not objects. A graphic visited later is drawn over earlier ones and so
            // gets the larger depth.
            hit.depth = depth++;
            out->push_back(hit);
        }

        bool clips = rectMask || (mask && mask->isActiveAndEnabled() && mask->graphic());
        // Ends the branch when the point is outside a clipping rectangle. Without a clip the
        // children are still visited, since they may reach beyond their parent's rectangle.
        if (clips && rt && !Contains(world, rt->rect(), point)) return;
        for (Transform* child : t->children()) Visit(child, world, blocks, inside);
    }
};

}  // namespace

bool GraphicRaycaster::IsRaycastEnabled(const Canvas& canvas) {
    // A canvas without a raycaster counts as enabled.
    auto* raycaster = canvas.GetComponent<GraphicRaycaster>();
    return !raycaster || raycaster->enabled();
}

void GraphicRaycaster::Raycast(const Canvas& canvas, Vector2 screenPoint, std::vector<RaycastResult>& out,
                               const GameObject* within) {
    Transform* root = canvas.transform();
    Walk walk;
    walk.point = screenPoint;
    walk.canvas = &canvas;
    walk.root = root;
    walk.within = within;
    walk.out = &out;
    walk.key = canvas.sortKey();
    bool inside = !within;
    // When `within` is an ancestor of the canvas, the whole canvas counts, so the search climbs
    // from the root's parent; Visit itself finds `within` at or below the root.
    for (const Transform* t = root->parent(); t && !inside; t = t->parent()) inside = t->gameObject() == within;
    Affine2D above = root->parent() ? root->parent()->localToWorld() : Affine2D{};
    // Groups on the root itself are left to Visit; just those above it are combined here.
    walk.Visit(root, above, CanvasGroup::Combined(root->parent()).blocksRaycasts, inside);
}

std::vector<RaycastResult> GraphicRaycaster::RaycastAll(Vector2 screenPoint, const GameObject* within) {
    std::vector<RaycastResult> hits;
    for (Canvas* canvas : Canvas::All()) {
        // A canvas drawn as part of another is already covered by that one's walk, and testing it
        // again would report its graphics twice.
        if (!canvas->isActiveAndEnabled() || canvas->drawingCanvas() != canvas) continue;
        if (!IsRaycastEnabled(*canvas)) continue;
        Raycast(*canvas, screenPoint, hits, within);
    }
    // Higher sort keys come first, then greater depths. Hits equal in both keep the order in which
    // their canvases were walked.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (b.sortKey < a.sortKey) return true;
        if (a.sortKey < b.sortKey) return false;
        return a.depth > b.depth;
    });
    return hits;
}

}  // namespace engine::ui
