/*
 * Turns one sampled edge template into the sides of a square cell, joins them into a piece
 * outline, and answers size questions for the board. SampleControlPoints makes the template for a
 * given scale; CreateCurve mirrors, swaps and shifts a copy of it for one side, and CreateOutline
 * calls that for the four sides in turn. The template has to be scaled for the same tile size that
 * is passed with it, or the edges miss the corners. The lookups without an index read
 * ResourceManager::curTileSizeIndex on each call, so their results follow the current size.
 */
#include "game/geometry/Tile.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "game/geometry/BezierCurve.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/resources/ResourceManager.h"

namespace Puzzle {

using engine::Vector2;

// Both end points lie on y = 0, so the edge starts and ends on the cell's side whether or not it
// is mirrored.
const std::vector<Vector2> Tile::ControlPoints = {
    {0, 0},        {34.6f, 15},    {53, 13},        {54.3f, 4.1f},    {60.9f, 0},      {29.2f, -5},
    {15, -18},     {-17.3f, -20},  {47.2f, -32.4f}, {112.4f, -21.8f}, {72.4f, -15.5f}, {54.9f, -2.5f},
    {36.8f, 5.7f}, {56.2f, 13.3f}, {69.8f, 15.6f},  {100, 0},
};

int Tile::TileSizeAt(int sizeIndex) {
    if (sizeIndex < 0 || sizeIndex >= static_cast<int>(size.size()))
        throw std::out_of_range("Tile: size index outside the size table");
    return size[static_cast<std::size_t>(sizeIndex)];
}

// The division drops any remainder, and a zero entry in the table gives 0 pieces instead of a
// division by zero.
int Tile::NumTileAt(int sizeIndex) {
    const int tileSize = TileSizeAt(sizeIndex);
    return tileSize == 0 ? 0 : BGSize / tileSize;
}

float Tile::RateAt(int sizeIndex) {
    return static_cast<float>(TileSizeAt(sizeIndex)) / 100.0f;
}

std::vector<Vector2> Tile::SampleControlPoints(float rate) {
    std::vector<Vector2> controlPoints = ControlPoints;
    return BezierCurve::PointList2(controlPoints, CurveInterval, rate);
}

std::vector<Vector2> Tile::CreateCurve(Direction dir, PosNegType type, const std::vector<Vector2>& bezCurve,
                                       int tileSize) {
    std::vector<Vector2> points = bezCurve;
    const float t = static_cast<float>(tileSize);
    const bool knownDir =
        dir == Direction::UP || dir == Direction::RIGHT || dir == Direction::DOWN || dir == Direction::LEFT;
    if (!knownDir) return points;

    // A straight edge lies on the cell line itself: at size 100 the UP edge runs from (0, 100) to
    // (99, 100), one row past the last pixel row, 99.
    if (type == PosNegType::NONE) {
        points.clear();
        for (int i = 0; i < tileSize; ++i) {
            const float f = static_cast<float>(i);
            switch (dir) {
                case Direction::UP:
                    points.push_back({f, t});
                    break;
                case Direction::RIGHT:
                    points.push_back({t, f});
                    break;
                case Direction::DOWN:
                    points.push_back({f, 0});
                    break;
                case Direction::LEFT:
                    points.push_back({0, f});
                    break;
            }
        }
        return points;
    }
    if (type != PosNegType::POS && type != PosNegType::NEG) return points;

    // The template's knob has negative y, which points into the cell from its top side but out of
    // it from its bottom side. So UP and RIGHT mirror a NEG edge, DOWN and LEFT a POS edge. At
    // size 100 the point (47, -32) becomes (47, 68) for UP POS, (47, 132) for UP NEG and (32, 47)
    // for LEFT POS. Mirroring comes before the swap, because afterwards y runs along the edge.
    const bool neg = type == PosNegType::NEG;
    switch (dir) {
        case Direction::UP:
            if (neg) InvertY(points);
            TranslatePoints(points, {0, t});
            break;
        case Direction::RIGHT:
            if (neg) InvertY(points);
            SwapXY(points);
            TranslatePoints(points, {t, 0});
            break;
        case Direction::DOWN:
            if (!neg) InvertY(points);
            break;
        case Direction::LEFT:
            if (!neg) InvertY(points);
            SwapXY(points);
            break;
    }
    return points;
}

std::vector<Vector2> Tile::CreateOutline(const std::array<PosNegType, 4>& posNeg,
                                         const std::vector<Vector2>& bezCurve, int tileSize) {
    const float t = static_cast<float>(tileSize);
    // The sampling steps a little past the curve's end (t slightly over 1), and there the curve
    // runs on beyond the cell corner; those points would poke a spike out of the corner.
    std::vector<Vector2> curve;
    curve.reserve(bezCurve.size());
    for (const Vector2& p : bezCurve)
        if (p.x >= 0 && p.x <= t) curve.push_back(p);
    std::vector<Vector2> outline;
    // Only neighbours are compared, so the closing point stays: four straight edges at size 100
    // give 401 points, the last equal to the first, (0, 0).
    auto append = [&outline](Vector2 p) {
        if (outline.empty() || !(outline.back() == p)) outline.push_back(p);
    };
    // Each edge is preceded by the exact corner it starts from: a straight edge stops one pixel
    // short of its end, and a sampled curve ends only about at the corner.
    auto walk = [&](Direction dir, Vector2 corner, bool backwards) {
        const std::vector<Vector2> edge =
            CreateCurve(dir, posNeg[static_cast<std::size_t>(dir)], curve, tileSize);
        append(corner);
        if (backwards)
            std::for_each(edge.rbegin(), edge.rend(), append);
        else
            std::for_each(edge.begin(), edge.end(), append);
    };
    walk(Direction::DOWN, {0, 0}, false);
    walk(Direction::RIGHT, {t, 0}, false);
    walk(Direction::UP, {t, t}, true);
    walk(Direction::LEFT, {0, t}, true);
    return outline;
}

void Tile::TranslatePoints(std::vector<Vector2>& iList, Vector2 offset) {
    for (Vector2& p : iList) p += offset;
}

void Tile::InvertY(std::vector<Vector2>& iList) {
    for (Vector2& p : iList) p.y = -p.y;
}

void Tile::SwapXY(std::vector<Vector2>& iList) {
    for (Vector2& p : iList) std::swap(p.x, p.y);
}

}  // namespace Puzzle

namespace Puzzle {

int Tile::TileSize() {
    return TileSizeAt(ResourceManager::curTileSizeIndex);
}

int Tile::numTile() {
    return NumTileAt(ResourceManager::curTileSizeIndex);
}

float Tile::rate() {
    return static_cast<float>(TileSize()) / 100.0f;
}

float Tile::rateUI() {
    return static_cast<float>(TileSize()) / static_cast<float>(size[0]);
}

// FinalCut is declared before mOriginalTex and so is initialised first; it copies the pointer
// before the move empties it. Swapping the two members would leave FinalCut null.
Tile::Tile(std::shared_ptr<engine::Texture2D> tex, std::shared_ptr<const std::vector<Vector2>> bezCurve)
    : FinalCut(tex), mOriginalTex(std::move(tex)), BezCurve(std::move(bezCurve)) {}

Tile::~Tile() = default;

// True along the whole border. The remainder brings an index beyond one board back into 0..n-1,
// and the test on n keeps it from dividing by zero.
bool Tile::isCornor() const {
    const int n = numTile();
    if (n <= 0) return false;
    const int x = xIndex % n, y = yIndex % n;
    return x == 0 || x == n - 1 || y == 0 || y == n - 1;
}

}  // namespace Puzzle
