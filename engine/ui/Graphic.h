#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"

namespace engine::ui {

class Canvas;

// Something a canvas draws: a rectangle of the UI with a colour. Subclasses (Image, Text) make
// its quads. A graphic with `raycastTarget` catches the pointer over its rectangle.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;  // null: the default material

    RectTransform* rectTransform() const;
    // The canvas that draws this graphic (the nearest one above), or null.
    Canvas* canvas() const;

    // Whether the pointer at this screen point hits the graphic (its rectangle, by default).
    virtual bool Raycast(Vector2 screenPoint) const;
    virtual void BuildDrawCommands(const UIDrawContext& context, std::vector<DrawCommand>& out) = 0;

    // A tint applied over `color` (buttons fade it for their states).
    Color tint = Color::white();

protected:
    // A device quad for a screen-space rectangle given in this graphic's local units.
    DrawCommand QuadFor(const UIDrawContext& context, Rect local, const Texture2D* texture, Rect uvTopLeft) const;
    Color DrawColor(const UIDrawContext& context) const;
};

}  // namespace engine::ui
