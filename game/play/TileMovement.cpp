/*
 * Runs one puzzle piece on the board together with its tray entry. init binds a cell, resets
 * pooled state and creates the entry; PressPiece, DragPiece and ReleasePiece then carry the piece,
 * with setInDesk switching which of the two is seen. A release over the board goes through
 * checkDrop, which either leaves the piece loose or has setInDestinationPos lock and bake it.
 * isOutDest, isSelected and isInplace are shared by all these steps and decide visibility, draw
 * order and whether input still counts. init comes first, since it supplies the tile and context
 * the others read.
 */
#include "game/play/TileMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteTweens.h"
#include "engine/ui/EventSystem.h"
#include "game/play/GameplayController.h"
#include "game/play/JigsawGame.h"
#include "game/play/TileMovementUI.h"
#include "game/resources/AudioUtility.h"
#include "game/resources/PoolObject.h"
#include "game/resources/PiecePools.h"
#include "game/resources/ResourceManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

bool PointerOverUI() {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    return es && es->IsPointerOverGameObject();
}

void PlaySound(const char* path) {
    vantor::AudioUtility::GetSound()->Play(path);
}

// Angle between two vectors in degrees; 0 when either is (nearly) zero.
float AngleBetween(Vector2 a, Vector2 b) {
    const double denom = std::sqrt(static_cast<double>(a.sqrMagnitude()) * static_cast<double>(b.sqrMagnitude()));
    if (denom < 1e-15) return 0.f;
    // Rounding can push the quotient slightly past 1, where acos returns NaN; the clamp prevents
    // that.
    const double cosine = std::clamp(static_cast<double>(Vector2::Dot(a, b)) / denom, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

}  // namespace

// The lift is scaled from a screen 1920 high, so on one 960 high the piece rides half of
// kLiftPixels above the pointer. Without a main camera the result stays in screen units.
Vector3 TileMovement::PointerWorld(bool lifted) {
    Vector3 screen = engine::Input::mousePosition();
    if (lifted) screen.y += kLiftPixels * static_cast<float>(engine::Screen::height) / 1920.f;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return screen;
    Vector3 world = cam->ScreenToWorldPoint(screen);
    world.z = 0;
    return world;
}

GameplayController* TileMovement::Scene() const {
    return context ? context->scene.Get() : nullptr;
}

// A pool object names its own pool. Without one the name is derived from the board's size index,
// or from the current size setting when there is no context.
std::string TileMovement::poolName() const {
    if (auto* po = gameObject()->GetComponent<PoolObject>()) return po->poolName;
    return PiecePools::Pieces(context ? context->sizeIndex : ResourceManager::curTileSizeIndex);
}

// Cell (2, 3) gives 215. Steps of 5 keep the span from order - 1 to order + 1, which setSibIndex
// uses for one piece, clear of the next cell's, and columns stay apart as long as yIndex is below
// 20.
int TileMovement::baseOrder() const {
    return tile ? tile->xIndex * 100 + tile->yIndex * 5 : 0;
}

int TileMovement::drawOrder() const {
    return mSpriteRenderer ? mSpriteRenderer->sortingOrder : 0;
}

// The origin corner of the cell, with cell (0, 0) at the world origin: at a tile size of 200, cell
// (2, 1) lies at (400, 200).
Vector3 TileMovement::GetCorrectPosition() const {
    const float T = static_cast<float>(Puzzle::Tile::TileSize());
    return tile ? Vector3{tile->xIndex * T, tile->yIndex * T, 0} : Vector3{};
}

engine::Transform* TileMovement::getFarestObject() const {
    TileMovementUI* ui = tileUI.Get();
    return ui ? ui->transform() : nullptr;
}

// Undoes what placement switched off or set: collider, mask, mask interaction, cutout and backdrop
// flags. It has to run before setSibIndex, because an isInplace left over from the last game would
// force the order to 0.
void TileMovement::ResetForNewBoard() {
    // A piece taken from a pool may carry the state of the game it was last used in.
    isInplace = false;
    isSelected = false;
    isOutDest = false;
    rotateValue = 0;
    heldCamera_ = false;
    mOffset = {0, 10, 0};
    // Listeners of an earlier game must not hear of this one's placement. It also means that
    // subscribing has to happen after init.
    OnTileInPlace.RemoveAllListeners();
    SetEnabled(true);
    transform()->SetLocalRotation(0);
    if (auto* c = collider.Get()) c->SetEnabled(true);
    if (auto* r = mSpriteRenderer.Get()) {
        r->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
        // As the template has it: init lifts the order from here.
        r->sortingOrder = 0;
        r->backdrop = false;
        r->cutout = nullptr;
    }
    if (auto* d = sprDepth.Get()) d->backdrop = false;
    if (auto* m = sprMask.Get()) m->SetEnabled(true);
    if (auto* root = gameObject()->GetComponent<engine::SpriteRenderer>()) root->SetSortingLayerName("Tiles");
}

// `piece` must not be null, as its indices are read unchecked. A null `board` is accepted: the
// piece then gets no tray entry and no mask sprites.
void TileMovement::init(std::shared_ptr<Puzzle::Tile> piece, std::shared_ptr<const PlayContext> board) {
    tile = std::move(piece);
    context = std::move(board);
    ResetForNewBoard();
    isRotateMode = context && context->rotateMode;
    // References that are already set are kept, so a reused piece does not search for its parts
    // again.
    if (!sprMask) sprMask = gameObject()->GetComponentInChildren<engine::SpriteMask>(true);
    if (!mSpriteRenderer && transform()->childCount() > 0)
        mSpriteRenderer = transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>();
    if (!collider) collider = gameObject()->GetComponent<engine::BoxCollider2D>();

    GameplayController* scene = Scene();
    TileMovementUI* entry = scene ? scene->createTileUI() : nullptr;
    tileUI = entry;
    gameObject()->SetActive(false);
    if (entry) {
        engine::Transform* container = entry->transform()->parent();
        const int count = container ? container->childCount() : 1;
        // A random sibling position shuffles the tray as it fills. The upper bound is held at 1 or
        // more for a container with a single entry.
        entry->transform()->SetSiblingIndex(engine::Random::Range(0, std::max(1, count - 1)));
    }

    const int T = Puzzle::Tile::TileSize();
    // The picture is shifted back by the cell's position, so that the part belonging to this cell
    // lies over the piece's origin. At a tile size of 200, cell (2, 1) puts it at (200, 400).
    if (mSpriteRenderer)
        mSpriteRenderer->transform()->SetLocalPosition(
            {600.f - static_cast<float>(tile->xIndex * T), 600.f - static_cast<float>(tile->yIndex * T), -0.1f});
    // After the reset drawOrder is 0, so the piece starts at kLooseLift alone; with the old order
    // kept, a reused piece would climb at every init.
    setSibIndex(drawOrder());

    std::shared_ptr<engine::Sprite> maskSprite, depthSprite;
    const int k = context ? context->sizeIndex : -1;
    if (scene && k >= 0 && k < static_cast<int>(scene->peiceConfig.size())) {
        const PeiceData& data = scene->peiceConfig[static_cast<size_t>(k)];
        // Sprites are listed column by column: with numTile at 6, cell (2, 3) reads index 15. A
        // list that is too short leaves the sprite null.
        const size_t index = static_cast<size_t>(tile->xIndex * Puzzle::Tile::numTile() + tile->yIndex);
        if (index < data.lstSpr.size()) maskSprite = data.lstSpr[index];
        if (index < data.depth.size()) depthSprite = data.depth[index];
    }
    if (!maskSprite) engine::Log::Warning(gameObject()->name + ": no mask sprite for its cell");
    if (auto* m = sprMaskMain.Get()) m->sprite = maskSprite;
    if (auto* d = sprDepth.Get()) d->sprite = depthSprite;
    if (auto* e = sprEff.Get()) {
        e->sprite = maskSprite;
        // Its own material, so the flash of one piece never shows on another.
        e->material = std::make_shared<engine::Material>();
    }

    // Done after the picture has been positioned above, because that offset is handed to the entry
    // along with the sprites.
    if (entry && mSpriteRenderer) {
        const Vector3 pos = mSpriteRenderer->transform()->localPosition();
        entry->initTile(this, context, mSpriteRenderer->sprite, mSpriteRenderer->localBounds().size(), maskSprite, depthSprite,
                        {pos.x, pos.y});
    }
    if (auto* e = sprEff.Get()) {
        e->color = {1, 1, 1, 0};
        e->gameObject()->SetActive(false);
    }
}

void TileMovement::initCompleted() {
    // The value is not negative, so setRotate sets the turn outright and does not shift the piece.
    if (isRotateMode && !isInplace) setRotate(engine::Random::Range(0, 3));
}

// Placed pieces sink to 0, loose ones are raised by kLooseLift and a held one by kHeldLift.
// isInplace and isSelected are read here, so callers must change them before the call.
void TileMovement::setSibIndex(int sibIdex) {
    const int order = isInplace ? 0 : sibIdex + (isSelected ? kHeldLift : kLooseLift);
    if (auto* r = mSpriteRenderer.Get()) r->sortingOrder = order;
    // The collider's hit order follows the renderer on the piece's own object.
    if (auto* root = gameObject()->GetComponent<engine::SpriteRenderer>()) root->sortingOrder = order;
    // The mask's range is centred on the picture's order. Two unplaced pieces given the same order
    // would therefore be drawn through each other's masks.
    if (auto* m = sprMask.Get()) {
        m->isCustomRangeActive = true;
        const int layer = mSpriteRenderer ? mSpriteRenderer->sortingLayerID : m->sortingLayerID;
        m->backSortingLayerID = m->frontSortingLayerID = layer;
        m->backSortingOrder = order - 1;
        m->frontSortingOrder = order + 1;
    }
    if (auto* d = sprDepth.Get()) d->sortingOrder = order + 1;
    if (auto* e = sprEff.Get()) e->sortingOrder = order + 1;
}

void TileMovement::SetPictureAlpha(float a) {
    if (auto* r = mSpriteRenderer.Get()) r->color.a = a;
}

void TileMovement::PressPiece() {
    // Stamped before the guards, so ReleasePiece measures from the latest press even when that
    // press did not pick the piece up.
    timeMouseDownn = static_cast<float>(engine::Time::realtimeSinceStartup);
    if (isInplace || PointerOverUI() || !TileMovementEnabled()) return;
    if (context) context->PieceHeld();
    heldCamera_ = true;
    isSelected = true;
    setSibIndex(kHeldBase);
    // The grip is measured without the lift, while DragPiece adds the lift to its target; the
    // piece therefore rises above the pointer once dragging begins.
    mOffset = transform()->position() - PointerWorld(false);
}

// While isPointerOutDesk holds, the piece is shown and chases the pointer. Otherwise its tray
// entry takes over and the board position stays as it was.
void TileMovement::DragPiece() {
    if (isInplace) return;
    if (TileMovementUI::isPointerOutDesk()) {
        setInDesk(true);
        if (TileMovementEnabled()) {
            Vector3 target = PointerWorld(true) + mOffset;
            Vector3 pos = transform()->position();
            // Keeps the piece's depth and leaves z out of the distance to travel.
            target.z = pos.z;
            const Vector3 delta = target - pos;
            const float step = speed * engine::Time::deltaTime;
            const float dist = delta.magnitude();
            // Moves at most one step along the line and lands on the target when it is within
            // reach, so it cannot overshoot: with a step of 2 and a distance of 8 it covers a
            // quarter of the way.
            transform()->SetPosition(dist <= step || dist == 0.f ? target : pos + delta * (step / dist));
        }
    } else {
        setInDesk(false);
    }
}

// Acts only after a press that was accepted; clearing the flag makes a repeated call do nothing.
void TileMovement::StopHolding() {
    if (!heldCamera_) return;
    heldCamera_ = false;
    if (context) context->PieceLetGo();
}

void TileMovement::ReleasePiece() {
    bool playSoundDrop = true;
    // In rotation mode a release within kTapSeconds is a tap. The turn comes before the drop test,
    // so the tap that sets a piece upright near its place also puts it there.
    if (isRotateMode && !isInplace &&
        static_cast<float>(engine::Time::realtimeSinceStartup) - timeMouseDownn < kTapSeconds) {
        setRotate(-1);
        playSoundDrop = false;
    }
    // Applies the side the piece was last on again, which brings picture, entry and draw order
    // into line before the release is judged.
    setInDesk(isOutDest);
    if (isInplace || PointerOverUI() || !TileMovementEnabled()) {
        if (!isInplace) {
            // Let go over the UI: no drop test, but the piece is no longer held, so it must not
            // keep the held order (the next held piece would share its masks).
            isSelected = false;
            setSibIndex(baseOrder());
            // Let go over the tray: the piece is back in it, so its invisible board object must
            // not catch presses where it was left.
            if (!isOutDest) gameObject()->SetActive(false);
        }
        StopHolding();
        return;
    }
    checkDrop(playSoundDrop);
    heldCamera_ = false;
    if (context) context->PieceLetGo();
}

// A turned piece is never placed, however close it lies. An upright one within the tolerance is
// locked in; one farther off stays loose and is compared with the other pieces just to choose the
// sound.
void TileMovement::checkDrop(bool playSoundDrop) {
    const Vector3 correct = GetCorrectPosition();
    const Vector3 here = transform()->position();
    const float d = (Vector3{here.x, here.y, here.z} - correct).magnitude();

    float tolerance = static_cast<float>(Puzzle::Tile::TileSize());
    GameplayController* scene = Scene();
    // With two or more cells listed, the distance between the first two replaces the tile size. At
    // a tile size of 200, cells (0, 0) and (0, 1) give 200, while (0, 0) and (1, 1) give about
    // 283.
    if (scene && scene->listTileInMap.size() >= 2) {
        const auto& a = scene->listTileInMap[0];
        const auto& b = scene->listTileInMap[1];
        const float T = static_cast<float>(Puzzle::Tile::TileSize());
        tolerance = Vector2::Distance({a->xIndex * T, a->yIndex * T}, {b->xIndex * T, b->yIndex * T});
    }

    isSelected = false;
    setSibIndex(baseOrder());

    if (rotateValue != 0) {
        if (playSoundDrop) PlaySound(vantor::SoundPaths::kMatchedPieces);
        return;
    }
    if (d <= tolerance) {
        setInDestinationPos();
        PlaySound(vantor::SoundPaths::kMatchedPieces);
        return;
    }

    bool matched = false;
    // Compares how two pieces lie to each other with how their cells do: the distance must agree
    // within the tolerance and the direction within 10 degrees. With a tolerance of 200, cells 200
    // apart match pieces 250 apart in the same direction. A match only plays the sound; neither
    // piece is moved or joined.
    auto matches = [&](TileMovement* tm) {
        if (tm == this || tm->isInplace || !tm->gameObject()->activeSelf()) return;
        const Vector3 oc = tm->GetCorrectPosition();
        const Vector3 op = tm->transform()->position();
        const Vector2 c{correct.x - oc.x, correct.y - oc.y};
        const Vector2 v{here.x - op.x, here.y - op.y};
        const float lc = c.magnitude(), lv = v.magnitude();
        if (lc - tolerance < lv && lv < lc + tolerance && AngleBetween(c, v) < 10.f) {
            PlaySound(vantor::SoundPaths::kMatchedPieces);
            matched = true;
        }
    };
    // The game's own list is preferred; the parent's children are scanned when there is no game or
    // its list is empty.
    if (engine::Transform* parent = transform()->parent()) {
        auto* game = parent->gameObject()->GetComponent<JigsawGame>();
        if (game && !game->PieceList().empty()) {
            for (const auto& piece : game->PieceList())
                if (TileMovement* tm = piece.Get()) matches(tm);
        } else {
            for (int i = 0; i < parent->childCount(); ++i)
                if (auto* tm = parent->GetChild(i)->gameObject()->GetComponent<TileMovement>()) matches(tm);
        }
    }
    // `matched` keeps the plain drop sound from being added to that of a match.
    if (!matched && playSoundDrop) PlaySound(vantor::SoundPaths::kMatchedPieces);
}

// A value of 0 or more sets the turn directly and leaves the position alone. A negative value
// turns the piece one step back from where it is and corrects its position.
void TileMovement::setRotate(int value) {
    const float T = static_cast<float>(Puzzle::Tile::TileSize());
    // Going from upright to 270 degrees swings the cell below its origin, to y from -T to 0, so it
    // is moved up by T. The four shifts add up to zero: four taps bring the piece back to where it
    // started.
    Vector3 shift{};
    if (value >= 0) {
        rotateValue = value % 4;
    } else {
        // The piece turns about its origin, a corner of its cell: shift it back over its place.
        switch (rotateValue) {
            case 0: shift = {0, T, 0}; break;
            case 1: shift = {-T, 0, 0}; break;
            case 2: shift = {0, -T, 0}; break;
            default: shift = {T, 0, 0}; break;
        }
        // Adding 3 steps down by one without going negative: 0 becomes 3 and 1 becomes 0.
        rotateValue = (rotateValue + 3) % 4;
    }
    const float degrees = static_cast<float>(rotateValue) * 90.f;
    transform()->SetLocalRotation(degrees);
    if (TileMovementUI* ui = tileUI.Get())
        if (engine::Transform* content = ui->content.Get()) content->SetLocalRotation(degrees);
    transform()->SetPosition(transform()->position() + shift);
}

// The guard lets a piece be placed once per game, so listeners hear of it a single time. The
// rotation is cleared before the position is set, and isInplace is set before the final
// setSibIndex, which then yields 0.
void TileMovement::setInDestinationPos() {
    if (isInplace) return;
    setRotate(0);
    engine::Log::Info(gameObject()->name + " set in destination");
    setInDesk(true);
    isInplace = true;
    transform()->SetPosition(GetCorrectPosition());
    // Listeners find the piece marked and in position, but not yet baked and with its collider
    // still on.
    OnTileInPlace.Invoke(this);
    gameObject()->SetActive(true);

    if (auto* e = sprEff.Get()) {
        e->color = {1, 1, 1, 0.3f};
        e->gameObject()->SetActive(true);
        // The piece may be gone when the tween ends, so the callback holds a reference it can test
        // instead of the raw pointer.
        engine::Ref<engine::SpriteRenderer> eff = e;
        engine::tween::DOColor(e, {1, 1, 1, 0}, 0.35f)->OnComplete([eff] {
            if (auto* r = eff.Get()) r->gameObject()->SetActive(false);
        });
    }
    BakeInPlace();
    // No more pointer calls; switched off rather than removed so a pooled piece gets it back.
    if (auto* c = collider.Get()) c->SetEnabled(false);
    isSelected = false;
    setSibIndex(baseOrder());
    if (GameplayController* scene = Scene()) scene->CheckCornor();
}

void TileMovement::BakeInPlace() {
    // Placed pieces all share one draw order, so each would be drawn through the masks of every
    // other placed piece: the whole placed area once per piece, recomposed at every placement.
    // A piece at rest shows its own cut of the picture instead: a cutout through its cell's mask,
    // which the renderer makes at the size it shows at and keeps no copy of.
    engine::SpriteRenderer* r = mSpriteRenderer.Get();
    engine::SpriteMask* m = sprMaskMain.Get();
    // With any of these parts absent the piece simply goes on being drawn through its mask.
    if (!r || !m || !r->sprite || !m->sprite || !r->sprite->texture() || !tile) return;
    const engine::Sprite& picture = *r->sprite;
    const Vector3 local = r->transform()->localPosition();
    // The picture pixel under the cell's corner: the renderer's pivot sits at `local`.
    const Vector2 pivotPx{picture.pivot().x * picture.rect().width, picture.pivot().y * picture.rect().height};
    r->cutout = m->sprite;
    // Finds the picture pixel at the piece's origin, counting one local unit as one pixel. For a
    // 1200 by 1200 picture with a centred pivot, its rect at (0, 0) and `local` at (200, 400),
    // that is (400, 200), the corner of cell (2, 1) at a tile size of 200.
    r->cutoutPivotAt = {picture.rect().x + pivotPx.x - local.x, picture.rect().y + pivotPx.y - local.y};
    r->maskInteraction = engine::SpriteMaskInteraction::None;
    // The cutout already selects the right part, so the offset goes; `local` had to be read before
    // this. init sets the offset again when the piece is reused.
    r->transform()->SetLocalPosition({0, 0, local.z});
    if (auto* own = sprMask.Get()) own->SetEnabled(false);
    // At rest for good: drawn with the board into the frame's backdrop, which the renderer keeps
    // as long as nothing on the board changes.
    r->backdrop = true;
    if (auto* d = sprDepth.Get()) d->backdrop = true;
}

// True puts the piece out on the board: picture opaque, depth sprite on, and the entry told the
// opposite. Over the tray the picture is only made transparent; the piece's own object is not
// deactivated here.
void TileMovement::setInDesk(bool isOutDesk) {
    SetPictureAlpha(isOutDesk ? 1.f : 0.f);
    if (auto* d = sprDepth.Get()) d->gameObject()->SetActive(isOutDesk);
    if (TileMovementUI* ui = tileUI.Get()) ui->setInDesk(!isOutDesk);
    isOutDest = isOutDesk;
    // A held piece keeps its lift, so it never slides under the loose pieces while dragged.
    setSibIndex(isSelected ? kHeldBase : baseOrder());
}

// Puts the piece into the held state with the order and grip PressPiece would give it. It is
// selected even when isActive is false.
void TileMovement::setActiveWorldScene(bool isActive) {
    gameObject()->SetActive(isActive);
    isSelected = true;
    setSibIndex(kHeldBase);
    mOffset = transform()->position() - PointerWorld(false);
    isOutDest = isActive;
    SetPictureAlpha(isActive ? 1.f : 0.f);
}

// Hiding switches off both the piece and its tray entry but leaves isOutDest alone, so showing
// again brings back just the one that was in use.
void TileMovement::setVisible(bool visible) {
    if (visible) {
        engine::Log::Info(gameObject()->name + "   " + (isOutDest ? "True" : "False"));
        if (TileMovementUI* ui = tileUI.Get()) ui->gameObject()->SetActive(!isOutDest);
        gameObject()->SetActive(isOutDest);
    } else {
        engine::Log::Info(gameObject()->name + "  visible = false  " + (isOutDest ? "True" : "False"));
        if (TileMovementUI* ui = tileUI.Get()) ui->gameObject()->SetActive(false);
        gameObject()->SetActive(false);
    }
}
