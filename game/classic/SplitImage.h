#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color32.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "game/geometry/Vec2.h"

namespace engine {
class GameObject;
class Material;
class SpriteRenderer;
class Texture2D;
class Transform;
}  // namespace engine

struct SavedJigsaw;

// Cuts a picture into 100-pixel pieces with Bézier tabs and blanks, pixel by pixel, and keeps the
// unfinished game in the saved-puzzle file (JigsawFile). Owned by the Jigsaw component.
//
// Board units are picture pixels. Every piece texture is 140 x 140: its cell plus a 20-pixel margin
// on every side for the tabs. The piece in column i, row j (from the bottom left) stands at
// (i * 100, j * 100); its cell covers i * 100 + 20 .. i * 100 + 119 because the sprite's origin is
// the margin's corner.
class SplitImage {
public:
    // The shape of one side of a piece. The plain value is a tab (the knob points out of the
    // piece), the _REVERSE value a blank (the knob points in); NONE is a straight border.
    enum class Direction {
        UP = 0,
        UP_REVERSE = 1,
        RIGHT = 2,
        RIGHT_REVERSE = 3,
        DOWN = 4,
        DOWN_REVERSE = 5,
        LEFT = 6,
        LEFT_REVERSE = 7,
        NONE = 8
    };

    static constexpr int kTileSize = 100;
    static constexpr int kMargin = 20;
    static constexpr int kTileTexture = 140;
    // The alpha of the see-through picture under the pieces.
    static constexpr float kSeeThroughAlpha = 0.4f;

    SplitImage();
    ~SplitImage();
    SplitImage(const SplitImage&) = delete;
    SplitImage& operator=(const SplitImage&) = delete;

    // Picture name under the packaged "Images/Jigsaw/".
    std::string mImageFilename;
    // Shows the see-through picture the pieces are laid on.
    engine::Ref<engine::SpriteRenderer> mSpriteRenderer;
    // Parent of the piece objects, if set.
    engine::Ref<engine::Transform> TilesParent;
    std::shared_ptr<engine::Material> mShadowMaterial;
    // The edge template for an edge from (0, 0) to (100, 0): one curve of order 17, its repeated
    // points pulling it into shape.
    std::array<Curves::Vec2, 18> mCurvyCoords;
    // The template sampled at t = 0, 0.01, ..., 0.99.
    std::vector<engine::Vector3> mBezierPoints;
    // The picture with a 20-pixel margin on every side.
    std::shared_ptr<engine::Texture2D> mBaseTexture;
    engine::Color32 trans{0, 0, 0, 0};
    // The pieces, indexed [column][row].
    std::vector<std::vector<engine::Ref<engine::GameObject>>> mTileObjects;
    int mTilesX = 0;
    int mTilesY = 0;

    // Cuts the picture into pieces standing on their places; false (logged) when the picture
    // cannot be read.
    bool CreateJigsawTiles();
    // Writes the game to the saved-puzzle file; false (logged) when it cannot.
    bool SaveGame();
    // Builds the saved game's pieces. False when there is no file; when it is refused (logged with
    // the reason, kept aside as "jigsaw.refused", and nothing is built); or when it holds another
    // picture than a set `mImageFilename` (left in place). An empty `mImageFilename` takes whatever
    // picture the file holds.
    bool LoadGame();

    void CreateBezierCurve();
    std::shared_ptr<engine::Texture2D> CreateTileTexture(int indx, int indy) const;
    void CreateTileObject(int i, int j);
    void ApplyBezierMask(engine::Texture2D& mTileTexture, Direction dir) const;
    // The curve's y at x, read between the samples around it; past the last sample, its y.
    // Throws std::out_of_range for an empty list.
    static int GetInterpolatedY(const std::vector<engine::Vector3>& mBezierPoints, float x);

    // Whether every piece stands exactly on its place (false with no pieces).
    bool AllInPlace() const;
    int PiecesInPlace() const;
    int PieceCount() const { return mTilesX * mTilesY; }
    // The place of the piece in column i, row j.
    static engine::Vector3 CorrectPosition(int i, int j) {
        return {static_cast<float>(i * kTileSize), static_cast<float>(j * kTileSize), 0.f};
    }
    // Notes where the pieces stand, so the game can still be saved once their objects are gone
    // (the world takes a scene's objects down children first). True when one moved since the
    // last call.
    bool RememberPositions();
    // The game as the file holds it.
    SavedJigsaw Snapshot() const;

private:
    struct PieceState {
        std::shared_ptr<engine::Texture2D> texture;
        engine::Rect spriteRect{0, 0, kTileTexture, kTileTexture};
        engine::Vector3 position;
    };
    void ClearPieces();
    void ShowSeeThrough();
    engine::GameObject* MakePieceObject(const std::string& name, int i, int j, engine::Vector3 position,
                                        const std::shared_ptr<engine::Texture2D>& texture, engine::Rect rect);
    // Indexed [column][row], beside mTileObjects.
    std::vector<std::vector<PieceState>> mPieceStates;
};
