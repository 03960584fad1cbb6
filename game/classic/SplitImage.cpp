/*
 * Cuts a picture into interlocking pieces, tracks where they lie, and saves and resumes the board.
 * A board comes either from CreateJigsawTiles, which cuts a new one, or from LoadGame, which
 * rebuilds a saved one; both clear the old pieces, size the grids and go through MakePieceObject.
 * mTileObjects and mPieceStates are parallel grids indexed [column][row], the second keeping what
 * is needed to save a piece whose object is gone. mBaseTexture serves twice: opaque as the source
 * of the cuts, then faded as the see-through picture that is shown and saved.
 */
#include "game/classic/SplitImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Resources.h"
#include "game/classic/ClassicPictures.h"
#include "game/classic/JigsawFile.h"
#include "game/classic/SplitTile.h"
#include "game/geometry/Bezier.h"

using engine::Color32;
using engine::GameObject;
using engine::Texture2D;
using engine::Vector3;

namespace {

constexpr Color32 kGrey{128, 128, 128, 255};

// Texture pixels are stored top row first; (x, y) counts from the lower left.
uint8_t* PixelAt(Texture2D& tex, int x, int y) {
    // Nothing is checked here: x and y must lie inside the texture. In a 140 x 140 texture (20, 0)
    // is in the last stored row, at byte (139 * 140 + 20) * 4 = 77920.
    return tex.mutableData().data() + (static_cast<size_t>(tex.height() - 1 - y) * tex.width() + x) * 4;
}

void Put(Texture2D& tex, int x, int y, Color32 c) {
    uint8_t* p = PixelAt(tex, x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace

// The template for one side of a piece: x runs along the 100 pixels of the side and y is the
// distance from its straight line, starting and ending at 0. A Bezier curve stays within the span
// of its control points, here -20 to 15, so a tab never needs more than the margin of 20.
SplitImage::SplitImage()
    : mCurvyCoords{{{0, 0},
                    {35, 15},
                    {37, 5},
                    {37, 5},
                    {40, 0},
                    {38, -5},
                    {38, -5},
                    {20, -20},
                    {50, -20},
                    {50, -20},
                    {80, -20},
                    {62, -5},
                    {62, -5},
                    {60, 0},
                    {63, 5},
                    {63, 5},
                    {65, 15},
                    {100, 0}}} {}

SplitImage::~SplitImage() = default;

// Must run before any piece is masked, because GetInterpolatedY throws on an empty list. The
// samples run from 0 to 0.99 of the curve; its very end is not among them, and GetInterpolatedY
// covers the gap with the last sample. Even steps along the curve are not even steps in x, hence
// the lookup by x.
void SplitImage::CreateBezierCurve() {
    mBezierPoints.clear();
    const Curves::Bezier curve(std::vector<Curves::Vec2>(mCurvyCoords.begin(), mCurvyCoords.end()));
    for (int i = 0; i < 100; ++i) {
        const Curves::Vec2 p = curve.ValueAt(static_cast<float>(i) / 100.f);
        mBezierPoints.emplace_back(p.x, p.y, 0.f);
    }
}

// Takes the first segment whose right end reaches x and interpolates along it, so each x has one y
// even if the curve turns back. Between (10, 4) and (20, 9), x = 15 gives 6.5 and returns 6. The
// cast cuts towards zero, so -6.5 gives -6.
int SplitImage::GetInterpolatedY(const std::vector<Vector3>& points, float x) {
    if (points.empty()) throw std::out_of_range("SplitImage::GetInterpolatedY: no points");
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3& a = points[i];
        const Vector3& b = points[i + 1];
        if (x <= b.x) {
            const float dx = b.x - a.x;
            // Two samples on one x: the curve stands still there.
            if (dx == 0.f) return static_cast<int>(a.y);
            return static_cast<int>(a.y + (x - a.x) * (b.y - a.y) / dx);
        }
    }
    return static_cast<int>(points.back().y);
}

// Copies the cell with 20 pixels around it, the room for tabs. The base texture has its own
// margin, so starting at indx * 100 is already 20 pixels before the cell: tile (1, 0) takes
// columns 100 to 239 and its cell is 120 to 219. Neighbouring copies overlap by 40 pixels, and the
// masks then decide which piece keeps what.
std::shared_ptr<Texture2D> SplitImage::CreateTileTexture(int indx, int indy) const {
    auto tex = std::make_shared<Texture2D>(kTileTexture, kTileTexture);
    const int baseX = indx * kTileSize, baseY = indy * kTileSize;
    for (int y = 0; y < kTileTexture; ++y) {
        const uint8_t* src = PixelAt(*mBaseTexture, baseX, baseY + y);
        std::memcpy(PixelAt(*tex, 0, y), src, kTileTexture * 4);
    }
    // The margin's corners never hold any part of a piece.
    for (int y = 0; y < kTileTexture; ++y) {
        // Rows level with the cell are skipped, which leaves just the four 20 x 20 corners to
        // clear.
        if (y >= kMargin && y < kTileTexture - kMargin) continue;
        for (int x = 0; x < kTileTexture; ++x)
            if (x < kMargin || x >= kTileTexture - kMargin) Put(*tex, x, y, trans);
    }
    return tex;
}

// Clears what lies beyond the curve on one side, one line of pixels for each of the 100 positions
// along it. `c` is the place along the side, a column for top and bottom and a row for left and
// right; Y is how far the curve strays there. The _REVERSE form flips the sign of Y, turning a tab
// into a blank.
void SplitImage::ApplyBezierMask(Texture2D& tex, Direction dir) const {
    for (int x = 0; x < kTileSize; ++x) {
        const int Y = GetInterpolatedY(mBezierPoints, static_cast<float>(x));
        const int c = x + kMargin;
        // The template keeps every range inside the texture; the clamps keep a changed one there.
        auto inside = [](int v) { return std::clamp(v, 0, kTileTexture - 1); };
        // `from <= to` is tested on the raw values: a range of 145 to 139 would otherwise clamp to
        // 139 to 139 and clear a pixel row that was not asked for.
        auto column = [&](int from, int to) {
            for (int y = inside(from); y <= inside(to) && from <= to; ++y) Put(tex, c, y, trans);
        };
        auto row = [&](int from, int to) {
            for (int xx = inside(from); xx <= inside(to) && from <= to; ++xx) Put(tex, xx, c, trans);
        };
        // Drawn after the clearing, since its pixel lies in the range just cleared. One that falls
        // off the texture is dropped, not moved to the edge.
        auto outline = [&](int y) {
            if (y == inside(y)) Put(tex, c, y, kGrey);
        };
        switch (dir) {
            // With Y = -10, UP clears from 130 upwards and keeps a tab of 10 pixels above the
            // cell's edge at 120, while UP_REVERSE clears from 110 and leaves a blank.
            case Direction::UP:
                column(120 - Y, 139);
                outline(120 - Y);
                break;
            case Direction::UP_REVERSE:
                column(Y + 120, 139);
                outline(Y + 120);
                break;
            // The left and right sides mirror the top and bottom ones exactly, so side-by-side
            // pieces meet as stacked ones do, with no clear seam between them.
            case Direction::RIGHT:
                row(120 - Y, 139);
                break;
            case Direction::RIGHT_REVERSE:
                row(Y + 120, 139);
                break;
            // 18, not 20, makes neighbours overlap slightly. With Y = -10 an UP piece keeps its
            // rows up to 129; the DOWN_REVERSE piece above clears its rows 0 to 28 and starts at
            // 29, which is row 129 of the lower piece. With 20 a clear line would open between
            // them.
            case Direction::DOWN:
                column(0, Y + 18);
                break;
            case Direction::DOWN_REVERSE:
                column(0, 18 - Y);
                break;
            case Direction::LEFT:
                row(0, Y + 18);
                break;
            case Direction::LEFT_REVERSE:
                row(0, 18 - Y);
                break;
            case Direction::NONE:
                return;
        }
    }
}

// Shared by new and resumed boards. Both grids must already be sized to hold [i][j], because the
// object and its saved state are stored there without a check.
GameObject* SplitImage::MakePieceObject(const std::string& name, int i, int j, Vector3 position,
                                        const std::shared_ptr<Texture2D>& texture, engine::Rect rect) {
    GameObject* go = GameObject::Create(name, TilesParent.Get());
    auto* tile = go->AddComponent<SplitTile>();
    tile->ShadowMaterial = mShadowMaterial;
    tile->mIndex = {i, j};
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::Create(texture, rect, {0, 0}, 1.f, engine::SpriteMeshType::Tight);
    renderer->SetSortingLayerName("Tiles");
    tile->mSpriteRenderer = renderer;
    go->transform()->SetLocalPosition(position);
    // Added after the sprite, so the box takes the sprite's bounds.
    go->AddComponent<engine::BoxCollider2D>();
    mTileObjects[static_cast<size_t>(i)][static_cast<size_t>(j)] = go;
    PieceState& state = mPieceStates[static_cast<size_t>(i)][static_cast<size_t>(j)];
    state.texture = texture;
    state.spriteRect = rect;
    // The starting position counts as known, so RememberPositions reports a move only once the
    // piece lies elsewhere.
    state.position = position;
    return go;
}

// Depends on the order of the loop in CreateJigsawTiles: the pieces below and to the left must
// exist, with their mDirections set, before this one is cut.
void SplitImage::CreateTileObject(int i, int j) {
    std::shared_ptr<Texture2D> tex = CreateTileTexture(i, j);
    using D = Direction;
    // Every piece takes four random draws, wherever it lies; the sides settled by a neighbour or
    // by the border are overwritten below.
    D top = engine::Random::value() < 0.5f ? D::UP : D::UP_REVERSE;
    D right = engine::Random::value() < 0.5f ? D::RIGHT : D::RIGHT_REVERSE;
    D bottom = engine::Random::value() < 0.5f ? D::DOWN : D::DOWN_REVERSE;
    D left = engine::Random::value() < 0.5f ? D::LEFT : D::LEFT_REVERSE;
    // A tab faces a blank: the neighbours below and to the left are already cut.
    auto tileAt = [this](int x, int y) -> SplitTile* {
        GameObject* go = mTileObjects[static_cast<size_t>(x)][static_cast<size_t>(y)].Get();
        return go ? go->GetComponent<SplitTile>() : nullptr;
    };
    // mDirections holds top, right, bottom, left, so index 0 is the lower piece's top and index 1
    // the left piece's right side. An UP below needs DOWN_REVERSE here, a RIGHT to the left needs
    // LEFT_REVERSE. Neither can be NONE, as a piece with a neighbour on that side is not on that
    // border.
    if (j > 0)
        if (SplitTile* below = tileAt(i, j - 1))
            bottom = below->mDirections[0] == D::UP ? D::DOWN_REVERSE : D::DOWN;
    if (i > 0)
        if (SplitTile* before = tileAt(i - 1, j))
            left = before->mDirections[1] == D::RIGHT ? D::LEFT_REVERSE : D::LEFT;
    // The border has the last word over both the random and the matched choice. On a board one
    // column wide, left and right are both NONE.
    if (i == 0) left = D::NONE;
    if (i == mTilesX - 1) right = D::NONE;
    if (j == 0) bottom = D::NONE;
    if (j == mTilesY - 1) top = D::NONE;
    for (D side : {top, right, bottom, left})
        if (side != D::NONE) ApplyBezierMask(*tex, side);
    tex->Apply();
    GameObject* go = MakePieceObject("Tile_" + std::to_string(i) + "_" + std::to_string(j), i, j,
                                     CorrectPosition(i, j), tex, {0, 0, kTileTexture, kTileTexture});
    // Recorded for the pieces above and to the right, which are cut later and shape their sides to
    // fit these.
    go->GetComponent<SplitTile>()->mDirections = {top, right, bottom, left};
}

// Objects that are already gone are skipped. mBaseTexture and the picture's name stay as they
// were.
void SplitImage::ClearPieces() {
    for (auto& column : mTileObjects)
        for (auto& ref : column)
            if (GameObject* go = ref.Get()) engine::Destroy(go);
    mTileObjects.clear();
    mPieceStates.clear();
    mTilesX = mTilesY = 0;
}

// The old board is cleared first, so a false return leaves no pieces at all.
bool SplitImage::CreateJigsawTiles() {
    ClearPieces();
    std::shared_ptr<Texture2D> picture;
    if (ClassicPictures::IsSafeName(mImageFilename))
        picture = engine::Resources::Load<Texture2D>(ClassicPictures::PathOf(mImageFilename));
    if (!picture || !picture->WaitForPixels()) {
        engine::Log::Error("Texture is not readable");
        return false;
    }
    const int width = picture->width(), height = picture->height();
    // Whole tiles only: 450 x 330 gives 4 x 3, with 50 pixels over on the right and 30 at the top.
    // The limits that follow are the ones Decode applies to a saved board.
    const int tilesX = width / kTileSize, tilesY = height / kTileSize;
    if (tilesX < 1 || tilesY < 1 || tilesX > JigsawFile::kMaxTilesPerSide ||
        tilesY > JigsawFile::kMaxTilesPerSide || tilesX * tilesY > JigsawFile::kMaxPieces) {
        engine::Log::Error(engine::Format("the picture {0} ({1} x {2}) cannot be cut into {3}-pixel pieces",
                                          mImageFilename, width, height, kTileSize));
        return false;
    }
    mTilesX = tilesX;
    mTilesY = tilesY;

    // The margin lets a border piece copy its full 140 x 140 without reading outside the texture.
    mBaseTexture = std::make_shared<Texture2D>(width + 2 * kMargin, height + 2 * kMargin);
    for (int y = 0; y < height; ++y) {
        // y counts from the bottom while the picture's rows are stored from the top, hence height
        // - 1 - y.
        std::memcpy(PixelAt(*mBaseTexture, kMargin, y + kMargin),
                    picture->data().data() + static_cast<size_t>(height - 1 - y) * width * 4,
                    static_cast<size_t>(width) * 4);
        uint8_t* p = PixelAt(*mBaseTexture, kMargin, y + kMargin);
        // Pieces are copied from here, so the picture is made opaque before the cutting starts.
        for (int x = 0; x < width; ++x) p[x * 4 + 3] = 255;
    }
    mBaseTexture->Apply();
    CreateBezierCurve();

    mTileObjects.assign(static_cast<size_t>(mTilesX),
                        std::vector<engine::Ref<GameObject>>(static_cast<size_t>(mTilesY)));
    mPieceStates.assign(static_cast<size_t>(mTilesX), std::vector<PieceState>(static_cast<size_t>(mTilesY)));
    // Column by column and upwards in each, the order CreateTileObject needs to find its
    // neighbours. It is also the order in which Snapshot lists the pieces.
    for (int i = 0; i < mTilesX; ++i)
        for (int j = 0; j < mTilesY; ++j) CreateTileObject(i, j);

    // Fading has to wait until every piece has been cut, or the pieces would be see-through too.
    // The rounding makes an alpha of 0.5, for example, 128. The margin's pixels are left alone.
    const auto seeThrough = static_cast<uint8_t>(std::lround(kSeeThroughAlpha * 255.f));
    for (int y = 0; y < height; ++y) {
        uint8_t* p = PixelAt(*mBaseTexture, kMargin, y + kMargin);
        for (int x = 0; x < width; ++x) p[x * 4 + 3] = seeThrough;
    }
    mBaseTexture->Apply();
    ShowSeeThrough();
    return true;
}

// Does nothing without a renderer or a picture, so a board can be cut or resumed with no backdrop
// on show.
void SplitImage::ShowSeeThrough() {
    engine::SpriteRenderer* renderer = mSpriteRenderer.Get();
    if (!renderer || !mBaseTexture) return;
    renderer->sprite = engine::Sprite::Create(
        mBaseTexture,
        {0, 0, static_cast<float>(mBaseTexture->width()), static_cast<float>(mBaseTexture->height())}, {0, 0},
        1.f, engine::SpriteMeshType::Tight);
}

// Copies the live positions into the saved states and tells whether any differed. It goes on after
// the first difference, so that every state is brought up to date. Exact comparison is enough,
// since the known value is a plain copy of an earlier one.
bool SplitImage::RememberPositions() {
    bool moved = false;
    for (size_t i = 0; i < mTileObjects.size(); ++i)
        for (size_t j = 0; j < mTileObjects[i].size(); ++j)
            if (GameObject* go = mTileObjects[i][j].Get()) {
                const Vector3 p = go->transform()->localPosition();
                Vector3& known = mPieceStates[i][j].position;
                if (p.x != known.x || p.y != known.y || p.z != known.z) {
                    known = p;
                    moved = true;
                }
            }
    return moved;
}

// A piece counts only when its x and y equal the correct place exactly, so whatever puts it down
// must set that very position; z is ignored. A piece whose object is gone is judged by its last
// known position.
int SplitImage::PiecesInPlace() const {
    int count = 0;
    for (size_t i = 0; i < mTileObjects.size(); ++i)
        for (size_t j = 0; j < mTileObjects[i].size(); ++j) {
            const GameObject* go = mTileObjects[i][j].Get();
            const Vector3 p = go ? go->transform()->localPosition() : mPieceStates[i][j].position;
            const Vector3 place = CorrectPosition(static_cast<int>(i), static_cast<int>(j));
            if (p.x == place.x && p.y == place.y) ++count;
        }
    return count;
}

// Without the first test an empty board would count as finished, 0 of 0.
bool SplitImage::AllInPlace() const {
    return PieceCount() > 0 && PiecesInPlace() == PieceCount();
}

// Lists the pieces column by column, as Encode and Decode require, and rebuilds the names from the
// indices in the form Decode expects. The textures are shared with the board, not copied.
SavedJigsaw SplitImage::Snapshot() const {
    SavedJigsaw game;
    game.pictureName = mImageFilename;
    game.tilesX = mTilesX;
    game.tilesY = mTilesY;
    game.seeThrough = mBaseTexture;
    for (size_t i = 0; i < mPieceStates.size(); ++i)
        for (size_t j = 0; j < mPieceStates[i].size(); ++j) {
            const PieceState& state = mPieceStates[i][j];
            SavedJigsawPiece piece;
            piece.name = "Tile_" + std::to_string(i) + "_" + std::to_string(j);
            piece.x = static_cast<int>(i);
            piece.y = static_cast<int>(j);
            const GameObject* go = mTileObjects[i][j].Get();
            piece.position = go ? go->transform()->localPosition() : state.position;
            piece.spriteRect = state.spriteRect;
            piece.texture = state.texture;
            game.pieces.push_back(std::move(piece));
        }
    return game;
}

bool SplitImage::SaveGame() {
    // Nothing is written without pieces and a see-through picture, so the last saved game is not
    // replaced by an empty one.
    if (PieceCount() == 0 || !mBaseTexture) return false;
    std::string error;
    if (!JigsawFile::Write(Snapshot(), error)) {
        engine::Log::Error("Failed to save jigsaw game. Reason: " + error);
        return false;
    }
    engine::Log::Info(engine::Format("saved the classic game of {0} ({1} of {2} pieces in place)",
                                     mImageFilename, PiecesInPlace(), PieceCount()));
    return true;
}

// The present board is touched only once the file has been accepted and found to be of the right
// picture; each false return before that leaves it as it was.
bool SplitImage::LoadGame() {
    bool absent = false;
    std::string error;
    std::optional<SavedJigsaw> saved = JigsawFile::Read(absent, error);
    if (!saved) {
        if (absent) return false;
        // Kept aside rather than read again at every start; a new game replaces it.
        const std::string path = JigsawFile::Path();
        engine::FileSystem::Rename(path, path + ".refused");
        engine::Log::Error("Failed to load jigsaw game. Reason: " + error +
                           "; a new game starts (the file is kept as " + std::string(JigsawFile::kFileName) +
                           ".refused)");
        return false;
    }
    // An empty mImageFilename takes whatever game is saved. A game of another picture is left in
    // its file.
    if (!mImageFilename.empty() && saved->pictureName != mImageFilename) {
        engine::Log::Info("the saved classic game is of " + saved->pictureName + ", not " + mImageFilename +
                          ": a new game starts");
        return false;
    }
    ClearPieces();
    mImageFilename = saved->pictureName;
    mTilesX = saved->tilesX;
    mTilesY = saved->tilesY;
    // Both grids are sized before any piece is made. Decode has checked that x and y stay within
    // these columns and rows.
    mTileObjects.assign(static_cast<size_t>(mTilesX),
                        std::vector<engine::Ref<GameObject>>(static_cast<size_t>(mTilesY)));
    mPieceStates.assign(static_cast<size_t>(mTilesX), std::vector<PieceState>(static_cast<size_t>(mTilesY)));
    for (SavedJigsawPiece& piece : saved->pieces) {
        // Brings the rectangle to whole pixels: a width of 139.6 becomes 139. Decode's minimum of
        // 1 keeps it from shrinking to nothing.
        const engine::Rect rect{std::trunc(piece.spriteRect.x), std::trunc(piece.spriteRect.y),
                                std::trunc(piece.spriteRect.width), std::trunc(piece.spriteRect.height)};
        // The saved textures already carry their cut, so no mask is applied and no directions are
        // set.
        MakePieceObject(piece.name, piece.x, piece.y, piece.position, piece.texture, rect);
    }
    // This picture was saved after fading, so its alpha is used as it comes.
    mBaseTexture = saved->seeThrough;
    ShowSeeThrough();
    engine::Log::Info(engine::Format("resumed the classic game of {0} ({1} of {2} pieces in place)",
                                     mImageFilename, PiecesInPlace(), PieceCount()));
    return true;
}
