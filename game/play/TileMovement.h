#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/geometry/Tile.h"
#include "game/play/PlayContext.h"

class GameplayController;
class TileMovementUI;

// A piece on the board: shows the picture through its cell's mask, follows the finger, snaps
// into its place when dropped close enough, turns by quarter turns in rotation mode, and raises
// OnTileInPlace once when it is placed. It lives in the tray (object hidden, its entry showing)
// or on the board.
class TileMovement : public engine::Behaviour {
public:
    using DelegateOnTileInPlace = engine::Event<TileMovement*>;

    // Draw-order bases: loose pieces, held pieces, and the lift of each.
    static constexpr int kHeldBase = 10000;
    static constexpr int kLooseLift = 450;
    static constexpr int kHeldLift = 1450;
    // A release this soon after the press is a tap (real seconds).
    static constexpr float kTapSeconds = 0.2f;
    // The piece is held this far above the finger, in pixels of the 1080 x 1920 reference screen.
    static constexpr float kLiftPixels = 100.f;

    std::shared_ptr<Puzzle::Tile> tile;
    std::shared_ptr<const PlayContext> context;
    engine::Ref<engine::SpriteRenderer> mSpriteRenderer;
    engine::Vector3 mOffset{0, 10, 0};
    DelegateOnTileInPlace OnTileInPlace;
    engine::Ref<TileMovementUI> tileUI;
    engine::Ref<engine::SpriteMask> sprMask;
    // Set by the template.
    engine::Ref<engine::SpriteMask> sprMaskMain;
    engine::Ref<engine::SpriteRenderer> sprDepth;
    engine::Ref<engine::SpriteRenderer> sprEff;
    engine::Ref<engine::BoxCollider2D> collider;

    bool isRotateMode = false;
    bool isSelected = false;
    float timeMouseDownn = 0;
    float speed = 6000;
    bool isInplace = false;
    int rotateValue = 0;
    // On the board (true) or in the tray (false).
    bool isOutDest = false;

    static bool TileMovementEnabled() { return tileMovementEnabled_; }
    static void SetTileMovementEnabled(bool on) { tileMovementEnabled_ = on; }

    // Takes the piece of a new board: its cell, and what the board hands every piece.
    void init(std::shared_ptr<Puzzle::Tile> piece, std::shared_ptr<const PlayContext> board);
    void initCompleted();

    void PressPiece();
    void DragPiece();
    void ReleasePiece();
    void OnMouseDown() override { PressPiece(); }
    void OnMouseDrag() override { DragPiece(); }
    void OnMouseUp() override { ReleasePiece(); }

    void checkDrop(bool playSoundDrop);
    void setInDestinationPos();
    void setRotate(int value);
    void setInDesk(bool isOutDesk);
    void setActiveWorldScene(bool isActive);
    void setSibIndex(int sibIdex);
    void setVisible(bool visible);
    engine::Vector3 GetCorrectPosition() const;
    engine::Transform* getFarestObject() const;

    // The loose draw-order base of this piece: columns 100 apart, rows 5.
    int baseOrder() const;
    // The picture renderer's order now.
    int drawOrder() const;
    // The piece's pool (also the resource path of its template).
    std::string poolName() const;

    // The pointer's world point, optionally lifted above the finger.
    static engine::Vector3 PointerWorld(bool lifted);

private:
    GameplayController* Scene() const;
    void SetPictureAlpha(float a);
    void BakeInPlace();
    void ResetForNewBoard();
    void StopHolding();

    static inline bool tileMovementEnabled_ = true;
    // Whether this press switched the camera gestures off.
    bool heldCamera_ = false;
};
