#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/UIDrawContext.h"

namespace engine::ui {

class Graphic;
class RectTransform;

// The root of a piece of screen-space UI. It covers the screen (scaled by a CanvasScaler on the
// same object), lays its tree out before drawing, and draws its graphics in hierarchy order as
// one item of the frame's draw list, at its sorting layer and order. A nested canvas draws with
// its parent unless it overrides the sorting.
class Canvas : public Renderer {
public:
    Canvas();

    bool overrideSorting = false;
    // A root canvas covers the screen above Screen::bottomInset; a full-screen one covers it all.
    bool fullScreen = false;
    // Screen pixels per canvas unit (from the scaler).
    float scaleFactor() const { return scaleFactor_; }
    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // The canvas whose draw item this canvas's graphics are part of.
    const Canvas* drawingCanvas() const;

    bool isScreenSpace() const override { return true; }
    void PrepareFrame() override;
    Rect worldBounds() const override;
    void BuildDrawCommands(const Camera&, RenderContext&, std::vector<DrawCommand>&) override {}
    void BuildScreenCommands(RenderContext& context, std::vector<DrawCommand>& out) override;

    // Lays the canvas out now (the frame does it before drawing; input may want it sooner).
    void ForceUpdateLayout();

    // Graphics of this canvas's draw item in drawing order (back to front), as last drawn.
    const std::vector<Graphic*>& drawOrder() const { return drawOrder_; }

    static const std::vector<Canvas*>& All();
    void OnEnable() override;
    void OnDisable() override;

private:
    void Traverse(Transform* t, UIDrawContext context, RenderContext& render, std::vector<DrawCommand>& out);
    float scaleFactor_ = 1.f;
    std::vector<Graphic*> drawOrder_;
};

}  // namespace engine::ui
