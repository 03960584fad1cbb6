/*
 * Puts one packaged picture on this object and builds a single piece model for looking at its edge
 * curves. The constructor samples the edge template, Start pairs that template with the loaded
 * picture in mTile, and TestTileCurves draws through mTile. Drawing does not depend on the
 * picture: without a tile from Start, a tile with no texture is made instead.
 */
#include "game/classic/TilesGen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Resources.h"
#include "game/geometry/Tile.h"

namespace {

// Development views still read only inside the packaged assets.
bool IsPackagedPath(const std::string& path) {
    // The empty test must come first, since front() on an empty string is undefined. Two dots are
    // refused anywhere, so "Images/a..b" fails too.
    return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos;
}

}  // namespace

TilesGen::TilesGen() : BezCurve(Puzzle::Tile::SampleControlPoints(Puzzle::Tile::rate())) {}

void TilesGen::Start() {
    std::shared_ptr<engine::Texture2D> tex =
        IsPackagedPath(ImageFilename) ? engine::Resources::Load<engine::Texture2D>(ImageFilename) : nullptr;
    // Returning here leaves mTile as it was.
    if (!tex || !tex->WaitForPixels()) {
        engine::Log::Error("Texture is not readable");
        return;
    }
    auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, {0, 0},
                                              1.f, engine::SpriteMeshType::Tight);
    // Under the edge lines.
    renderer->sortingOrder = -2;
    // The tile gets its own copy of BezCurve; later changes to the member do not reach it.
    mTile =
        std::make_shared<Puzzle::Tile>(tex, std::make_shared<const std::vector<engine::Vector2>>(BezCurve));
}

void TilesGen::TestTileCurves() {
    using Puzzle::Tile;
    if (!mTile)
        mTile =
            std::make_shared<Tile>(nullptr, std::make_shared<const std::vector<engine::Vector2>>(BezCurve));
    for (Tile::Direction dir :
         {Tile::Direction::UP, Tile::Direction::RIGHT, Tile::Direction::DOWN, Tile::Direction::LEFT}) {
        mTile->DrawCurve(dir, Tile::PosNegType::POS, engine::Color{1, 0, 0, 1});
        mTile->DrawCurve(dir, Tile::PosNegType::NEG, engine::Color{0, 1, 0, 1});
        mTile->DrawCurve(dir, Tile::PosNegType::NONE, engine::Color{1, 1, 1, 1});
    }
}
