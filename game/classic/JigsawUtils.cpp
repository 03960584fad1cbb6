/*
 * Draws a picture with one cell's outline and its edge curves on top. Start does all the work: it
 * loads the picture, makes an opaque copy, samples mPoints into BezCurve, and then passes each
 * direction through EdgeCurve to a line made by MakeLine. EdgeCurve reads BezCurve, so it gives no
 * points until Start has filled it. If the picture does not load, Start stops there and draws no
 * lines either.
 */
#include "game/classic/JigsawUtils.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Resources.h"
#include "game/geometry/BezierCurve.h"

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Refuses any path with two dots in a row, even inside a name such as "a..b", as well as empty and
// absolute ones.
bool IsPackagedPath(const std::string& path) {
    return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos;
}

}  // namespace

const char* JigsawUtils::Name(Direction dir) {
    static const char* const names[kDirectionCount] = {
        "UP",   "UP_REVERSE",   "RIGHT",   "RIGHT_REVERSE", "DOWN",       "DOWN_REVERSE",
        "LEFT", "LEFT_REVERSE", "UP_LEFT", "UP_RIGHT",      "DOWN_RIGHT", "DOWN_LEFT"};
    const int i = static_cast<int>(dir);
    // A value outside the enum gives an empty string instead of a read past the table.
    return i >= 0 && i < kDirectionCount ? names[i] : "";
}

JigsawUtils::JigsawUtils()
    : mPoints{{0, 0},    {35, 15},  {47, 13}, {45, 5}, {48, 0}, {25, -5}, {15, -18}, {36, -20},
              {64, -20}, {85, -18}, {75, -5}, {52, 0}, {55, 5}, {53, 13}, {65, 15},  {100, 0}} {}

// The grey set here stays on the square; Start recolours the curves.
engine::LineRenderer* JigsawUtils::MakeLine(const std::string& name) {
    auto* go = engine::GameObject::Create(name, transform());
    auto* line = go->AddComponent<engine::LineRenderer>();
    // Points around the cell in the view's own units: the view can stand anywhere.
    line->useWorldSpace = false;
    line->startColor = line->endColor = kGrey;
    line->startWidth = line->endWidth = 1;
    return line;
}

std::vector<engine::Vector3> JigsawUtils::EdgeCurve(Direction dir) const {
    // How each edge is made from the template: y inverted, then x and y swapped, then shifted.
    struct Shape {
        bool invertY, swapXY;
        float dx, dy;
    };
    // Indexed by the enum's value, so the rows must keep the order of the first eight directions.
    static const Shape shapes[8] = {
        {false, false, 20, 120},  // UP
        {true, false, 20, 120},   // UP_REVERSE
        {false, true, 120, 20},   // RIGHT
        {true, true, 120, 20},    // RIGHT_REVERSE
        {true, false, 20, 20},    // DOWN
        {false, false, 20, 20},   // DOWN_REVERSE
        {true, true, 20, 20},     // LEFT
        {false, true, 20, 20},    // LEFT_REVERSE
    };
    const int i = static_cast<int>(dir);
    // The four corner directions stop here, so their line renderers exist but hold no points.
    if (i < 0 || i >= 8) return {};
    const Shape& shape = shapes[i];
    std::vector<engine::Vector3> out;
    out.reserve(BezCurve.size());
    for (const engine::Vector2& p : BezCurve) {
        // Inverting comes before swapping; the other way round it would flip the wrong axis. For
        // RIGHT_REVERSE the point (15, -18) becomes (15, 18), then (18, 15), and shifted by (120,
        // 20) it lands on (138, 35).
        float x = p.x, y = shape.invertY ? -p.y : p.y;
        if (shape.swapXY) std::swap(x, y);
        out.emplace_back(x + shape.dx, y + shape.dy, 0.f);
    }
    return out;
}

void JigsawUtils::Start() {
    std::shared_ptr<engine::Texture2D> source =
        IsPackagedPath(ImageFilename) ? engine::Resources::Load<engine::Texture2D>(ImageFilename) : nullptr;
    if (!source || !source->WaitForPixels()) {
        engine::Log::Error("Ccould not load texture from Resources <" + ImageFilename + ">");
        return;
    }
    // An opaque copy: the packaged picture stays as it is.
    auto tex = std::make_shared<engine::Texture2D>(
        source->width(), source->height(),
        std::vector<uint8_t>(source->data().begin(), source->data().end()));
    std::span<uint8_t> px = tex->mutableData();
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    tex->Apply();
    auto* picture =
        engine::GameObject::Create(ImageFilename, transform())->AddComponent<engine::SpriteRenderer>();
    picture->sprite = engine::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0, 0},
                                             1.f, engine::SpriteMeshType::Tight);
    picture->sortingOrder = -1;

    // A copy is handed over, so mPoints keeps the template whatever the call does to its argument.
    std::vector<engine::Vector2> points = mPoints;
    BezCurve = BezierCurve::PointList2(points, 0.001f, 1.f);

    engine::LineRenderer* square = MakeLine("GameObj_LR_Square");
    // The first corner is repeated at the end to close the square.
    square->SetPositions({{20, 20, 0}, {120, 20, 0}, {120, 120, 0}, {20, 120, 0}, {20, 20, 0}});

    for (int i = 0; i < kDirectionCount; ++i) {
        const auto dir = static_cast<Direction>(i);
        engine::LineRenderer* line = MakeLine(std::string("GameObj_LR_") + Name(dir));
        // Among the sides the odd values are the _REVERSE ones, so those are drawn red and their
        // plain counterparts blue.
        line->startColor = line->endColor =
            i % 2 == 1 ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 1};
        line->SetPositions(EdgeCurve(dir));
        mLineRenderers[dir] = line;
    }
}
