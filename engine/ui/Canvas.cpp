/*
 * Lays out a canvas and turns the objects under it into screen draw commands. A root canvas is
 * sized to the screen area and runs the layout pass for everything below it. Drawing then walks
 * the tree depth first, parents before children, handing alpha, clip and mask downwards and noting
 * the graphics met in drawOrder_. A nested canvas is drawn as part of that walk unless it
 * overrides sorting, in which case it runs its own.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> all;
    return all;
}

// With no clip so far, b is the clip. Rectangles that don't meet give a zero size, never a
// negative one: x ranges 0 to 100 and 150 to 200 give width max(0, 100 - 150) = 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

Canvas::Canvas() { sortingLayerID = SortingLayers::kCanvasLayer; }

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// The search starts at the parent, so the canvas does not find itself.
bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

// Climbs to the nearest canvas, this one included, that is a root or overrides sorting.
const Canvas* Canvas::drawingCanvas() const {
    const Canvas* c = this;
    while (!c->isRootCanvas() && !c->overrideSorting) c = c->transform()->parent()->gameObject()->GetComponentInParent<Canvas>();
    return c;
}

void Canvas::OnEnable() {
    Renderer::OnEnable();
    Canvases().push_back(this);
}

void Canvas::OnDisable() {
    Renderer::OnDisable();
    std::erase(Canvases(), this);
}

const std::vector<Canvas*>& Canvas::All() { return Canvases(); }

Rect Canvas::worldBounds() const {
    // World y runs upwards, so the area left out is at the bottom: height 2000 with safe height
    // 1900 gives bottom 100.
    const float bottom = fullScreen ? 0.f : static_cast<float>(Screen::height - Screen::safeHeight());
    return {0, bottom, static_cast<float>(Screen::width), static_cast<float>(Screen::height) - bottom};
}

void Canvas::ForceUpdateLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (isRootCanvas()) {
        const Rect area = worldBounds();
        const float w = area.width, h = area.height;
        auto* scaler = GetComponent<CanvasScaler>();
        scaleFactor_ = scaler && scaler->isActiveAndEnabled() ? scaler->ScaleFor(w, h) : 1.f;
        // The factor is a divisor below, so it must be positive.
        if (scaleFactor_ <= 0) scaleFactor_ = 1.f;
        // The root covers the screen; its world units are screen pixels.
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        // Size and scale cancel out: 1920 x 1080 at factor 2 gives a 960 x 540 layout, scaled back
        // to 1920 x 1080 pixels.
        rt->SetSizeDelta({w / scaleFactor_, h / scaleFactor_});
        rt->SetLocalScale({scaleFactor_, scaleFactor_, 1});
        rt->SetLocalRotation(0);
        rt->SetLocalPosition({area.x + w / 2, area.y + h / 2, 0});
    } else {
        const Canvas* parent = transform()->parent()->gameObject()->GetComponentInParent<Canvas>();
        // Copied from the parent canvas, so it is only as current as the parent's last layout.
        scaleFactor_ = parent ? parent->scaleFactor() : 1.f;
    }
    RunLayoutPass(*rt);
}

void Canvas::PrepareFrame() {
    // A nested canvas is laid out by the root above it.
    if (isRootCanvas()) ForceUpdateLayout();
}

void Canvas::BuildScreenCommands(RenderContext& render, std::vector<DrawCommand>& out) {
    // Cleared before the early return, so a canvas drawn by another one keeps no old entries.
    drawOrder_.clear();
    if (drawingCanvas() != this) return;  // drawn inline by the canvas above
    UIDrawContext context;
    // Flips y, as device y runs downwards: at height 1080, world y 100 becomes 980.
    context.worldToDevice = {1, 0, 0, -1, 0, static_cast<float>(Screen::height)};
    context.screenHeight = Screen::height;
    context.render = &render;
    // The walk begins at this object, so the alpha of groups above it has to be brought in here.
    context.alpha = CanvasGroup::Combined(transform()->parent()).alpha;
    Traverse(transform(), context, render, out);
}

// The context is passed by value, so what one subtree changes never reaches its siblings.
void Canvas::Traverse(Transform* t, UIDrawContext context, RenderContext& render, std::vector<DrawCommand>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (t != transform()) {
        if (auto* nested = go->GetComponent<Canvas>(); nested && nested->isActiveAndEnabled() && nested->overrideSorting)
            return;  // draws itself
    }
    for (auto* g : go->GetComponents<CanvasGroup>()) {
        if (!g->isActiveAndEnabled()) continue;
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
        context.alpha = g->ignoreParentGroups ? g->alpha : context.alpha * g->alpha;
    }
    // Ends the whole subtree, so even a group below with ignoreParentGroups stays hidden.
    if (context.alpha <= 0.f) return;

    auto* rt = dynamic_cast<RectTransform*>(t);
    Mask* mask = go->GetComponent<Mask>();
    bool masking = mask && mask->isActiveAndEnabled() && mask->graphic();
    Graphic* graphic = go->GetComponent<Graphic>();
    if (graphic && graphic->isActiveAndEnabled() && !(masking && !mask->showMaskGraphic)) {
        if (!context.clip || (context.clip->width > 0 && context.clip->height > 0)) {
            graphic->BuildDrawCommands(context, out);
            drawOrder_.push_back(graphic);
        }
    } else if (graphic && graphic->isActiveAndEnabled()) {
        drawOrder_.push_back(graphic);  // hidden mask graphics still catch the pointer
    }

    // Done after the object's own graphic, so its clip and mask apply only to its children.
    if (rt) {
        auto* rectMask = go->GetComponent<RectMask2D>();
        if ((rectMask && rectMask->isActiveAndEnabled()) || masking) context.clip = Intersect(context.clip, rt->worldRect());
        if (masking) context.mask = mask;
    }
    if (context.clip && (context.clip->width <= 0 || context.clip->height <= 0)) return;
    for (Transform* c : t->children()) Traverse(c, context, render, out);
}

}  // namespace engine::ui
