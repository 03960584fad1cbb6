/*
 * Runs a tray entry from set-up to drop. initTile dresses it with a piece's sprites, Update
 * watches press and release, and DragStep decides each held frame whether the strip or the board
 * has the piece. While it is out, the entry waits invisibly under the container's parent and the
 * board piece follows the finger. It comes back through insertToDesk, which suspends the strip's
 * layout, waits for the end of the frame, slides the neighbours aside and restores the layout. The
 * outSize flag makes dragging, clicking and inserting return at once, so it has to be current
 * before they are called.
 */
#include "game/play/TileMovementUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Wait.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/geometry/Tile.h"
#include "game/play/GameplayController.h"
#include "game/play/TileMovement.h"
#include "game/resources/AudioUtility.h"
#include "game/resources/PiecePools.h"
#include "game/resources/PoolObject.h"
#include "game/resources/ResourceManager.h"

using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

namespace {

ui::RectTransform* Rect(engine::Component* c) {
    return c ? dynamic_cast<ui::RectTransform*>(c->transform()) : nullptr;
}

// The sprite's size in its own pixels (the UI would otherwise scale it by its pixels per unit).
Vector2 PixelSize(const std::shared_ptr<engine::Sprite>& s) {
    // No sprite gives a zero size, so an entry without a mask or depth picture gets an empty
    // rectangle.
    if (!s) return {};
    return {s->rect().width, s->rect().height};
}

}  // namespace

// Null without a context or once the scene is gone. CurrentContainer then gives null and Expanded
// false, so callers test the container before they use it.
GameplayController* TileMovementUI::Scene() const {
    return context ? context->scene.Get() : nullptr;
}

ui::RectTransform* TileMovementUI::CurrentContainer() const {
    GameplayController* scene = Scene();
    return scene ? scene->getCurPieceContainer() : nullptr;
}

bool TileMovementUI::Expanded() const {
    GameplayController* scene = Scene();
    return scene && scene->multible;
}

// The pool the object carries wins. Without a PoolObject the name comes from the board's size, or
// from the current global size when there is no board yet.
std::string TileMovementUI::poolName() const {
    if (auto* po = gameObject()->GetComponent<PoolObject>()) return po->poolName;
    return PiecePools::Entries(context ? context->sizeIndex : ResourceManager::curTileSizeIndex);
}

// Looks at every hit, not just the topmost, so the tray still counts when another element lies
// over it. DragStep uses the answer to choose between strip and board.
bool TileMovementUI::IsPointerOverUIElement() {
    const Vector3 p = engine::Input::mousePosition();
    for (const ui::RaycastResult& hit : ui::EventSystem::RaycastAll({p.x, p.y}))
        if (hit.gameObject && hit.gameObject->CompareTag(kDeskTag)) return true;
    return false;
}

// Fills a grid outwards from its middle. For configIndex 0 the row is 0, 1, -1, 2, -2, so n is 5
// and index 7 gives column row[2] = -1 and line row[1] = 1. The index must not be negative, and
// lines past the last reuse the last one.
Vector2 TileMovementUI::MultiSelectOffset(int index, int configIndex) {
    std::vector<int> row{0};
    for (int i = 1; i <= configIndex + 2; ++i) {
        row.push_back(i);
        row.push_back(-i);
    }
    const int n = static_cast<int>(row.size());
    const int column = row[static_cast<size_t>(index % n)];
    const int line = row[static_cast<size_t>(std::min(index / n, n - 1))];
    return {static_cast<float>(column), static_cast<float>(line)};
}

void TileMovementUI::initTile(TileMovement* piece, std::shared_ptr<const PlayContext> board,
                              std::shared_ptr<engine::Sprite> spr, Vector2 /*rendererSize*/,
                              std::shared_ptr<engine::Sprite> mask, std::shared_ptr<engine::Sprite> depth,
                              Vector2 posmain) {
    tileMove = piece;
    context = std::move(board);
    gameObject()->name = piece->gameObject()->name + "_UI";
    // The tray hands its scroll view over when it makes the entry; looked up only without one.
    if (!scrollRect) scrollRect = gameObject()->GetComponentInParent<ui::ScrollRect>();
    const float T = static_cast<float>(Puzzle::Tile::TileSize());
    // The piece is pulled out with its cell's centre under the lifted finger.
    offset = {T / 2, T / 2};

    // Entries can be set up again for another board, so the state of the last drag is cleared.
    // outSize is not touched here: StartHidden, OnOverSize and setInDesk set it.
    isOut = false;
    isOnDesk = true;
    isHolding = false;
    isSelected = false;
    scrollDragging_ = false;
    SetAlpha(1);

    if (auto* picture = img.Get()) picture->sprite = std::move(spr);
    if (auto* m = maskSpr.Get()) m->sprite = mask;
    if (auto* d = depthSprite.Get()) d->sprite = depth;

    // The mask and the shading are centred on the content; the picture sits so that the cell
    // shows through the mask: the cell's corner lies at (pivot - 0.5) * size from the centre.
    const Vector2 maskSize = PixelSize(mask);
    const Vector2 pivot = mask ? mask->pivot() : Vector2{0.5f, 0.5f};
    // A centred pivot gives (0, 0). A pivot x of 0.25 on a mask 200 wide gives -50, so the picture
    // shifts left by that much before posmain is added.
    const Vector2 corner{(pivot.x - 0.5f) * maskSize.x, (pivot.y - 0.5f) * maskSize.y};
    if (auto* r = Rect(maskSpr.Get())) r->SetSizeDelta(maskSize);
    if (auto* r = Rect(depthSprite.Get())) r->SetSizeDelta(PixelSize(depth));
    if (auto* r = Rect(img.Get())) {
        // The size is read back from the image because spr was moved into it above and is empty by
        // now.
        r->SetSizeDelta(PixelSize(img->sprite));
        r->SetAnchoredPosition(corner + posmain);
    }
    if (auto* hit = fakeMainImage.Get()) hit->sprite = depth;
    if (engine::Transform* c = content.Get()) {
        // Dividing by the board's UI rate cancels the cell size out: a rate of 0.5 gives a scale
        // of 1.16, a rate of 1 gives 0.58.
        const float s = kEntryScale / Puzzle::Tile::rateUI();
        c->SetLocalScale({s, s, 1});
        c->SetLocalRotation(0);
    }
    if (auto* check = checkSelected.Get()) check->SetActive(false);
}

void TileMovementUI::StartHidden() {
    // Only the few entries in view show: the first look at where the strip put them (the
    // overSize pass after the build) shows those, and hundreds of pictures are never switched on
    // to be switched off again.
    outSize = true;
    SetShown(false);
}

// The double modulo brings negative turns into 0 to 3, so -1 counts as 3. With offset (50, 50),
// one turn gives (-50, 50) and two give (-50, -50).
Vector2 TileMovementUI::TurnedOffset(int quarterTurns) const {
    switch (((quarterTurns % 4) + 4) % 4) {
        case 1: return {-offset.y, offset.x};
        case 2: return {-offset.x, -offset.y};
        case 3: return {offset.y, -offset.x};
        default: return offset;
    }
}

void TileMovementUI::SetAlpha(float a) {
    if (auto* cg = canvasGroup.Get()) cg->alpha = a;
}

// A null parent or the present one is left alone, so DragStep can call this on every held frame.
void TileMovementUI::MoveTo(engine::Transform* parent) {
    if (parent && transform()->parent() != parent) transform()->SetParent(parent, true);
}

// Switches the content's object and not the entry's own, so LateUpdate keeps running and can show
// the picture again.
void TileMovementUI::SetShown(bool shown) {
    if (engine::Transform* c = content.Get()) c->gameObject()->SetActive(shown);
    if (ui::Selectable* s = selectable.Get(); s && s->enabled() != shown) s->SetEnabled(shown);
}

void TileMovementUI::DisableImage() {
    SetShown(false);
}

void TileMovementUI::EnableImage() {
    SetShown(true);
}

// A handle of 0 means not registered. The registration survives OnDisable and ends only in
// OnDestroy, while the hold and scroll flags start afresh at each switch-on.
void TileMovementUI::OnEnable() {
    // Once per entry: an entry goes on and off every time its piece changes sides.
    if (overSizeHandle_ == 0)
        overSizeHandle_ = vantor::EventDispatcherExtension::RegisterListener(
            this, vantor::EventID::overSize,
            [this](engine::Object*, const std::vector<std::any>&) { OnOverSize(); });
    isHolding = false;
    scrollDragging_ = false;
}

void TileMovementUI::OnDisable() {
    // An insertion cut short must not leave the tray's layout switched off.
    if (insertPending_) {
        insertPending_ = false;
        SetContainerLayout(true);
        SetAlpha(1);
    }
    isHolding = false;
}

void TileMovementUI::OnDestroy() {
    if (overSizeHandle_ != 0) vantor::EventDispatcherExtension::RemoveListener(this, vantor::EventID::overSize, overSizeHandle_);
    overSizeHandle_ = 0;
}

void TileMovementUI::OnOverSize() {
    // A distance of exactly kOutSizeX already counts as far. Only a change of side goes further,
    // so repeated overSize events do not toggle the picture again; after StartHidden, a near entry
    // counts as such a change and is shown.
    const bool far = std::fabs(transform()->position().x) >= kOutSizeX;
    if (far == outSize) return;
    outSize = far;
    if (far)
        DisableImage();
    else
        EnableImage();
}

void TileMovementUI::Update() {
    if (outSize) return;
    const bool pressed = engine::Input::GetMouseButtonDown(0), released = engine::Input::GetMouseButtonUp(0);
    // Most frames nothing touches the tray: a few hundred entries then cost a look each.
    if (!pressed && !released && !isHolding) return;
    ui::EventSystem* es = ui::EventSystem::current();
    const bool selectedHere = es && es->currentSelectedGameObject() == gameObject();
    if (pressed && selectedHere) {
        if (context) context->PieceHeld();
        isHolding = true;
    }
    // isHolding is tested as well because the selection may have moved elsewhere during the hold,
    // and the release must still reach PieceLetGo.
    if (released && (selectedHere || isHolding)) {
        if (context) context->PieceLetGo();
        isHolding = false;
        // Still out at release means the finger let go over the board: the piece is dropped there
        // and the entry goes off. isOut is cleared first, so the same drop is not handled twice
        // here.
        if (isOut) {
            isOut = false;
            if (TileMovement* piece = tileMove.Get()) piece->checkDrop(true);
            gameObject()->SetActive(false);
            return;
        }
    }
    if (isHolding) DragStep();
}

// With no viewport to measure against, or an inactive one, the entry counts as near and stays
// visible.
bool TileMovementUI::NearView() const {
    ui::ScrollRect* sr = scrollRect.Get();
    ui::RectTransform* viewport = sr ? sr->viewport.Get() : nullptr;
    ui::RectTransform* self = Rect(const_cast<TileMovementUI*>(this));
    if (!viewport || !self || !viewport->gameObject()->activeInHierarchy()) return true;
    const engine::Rect v = viewport->worldRect();
    // Grows the viewport by the margin on each side. At margin 1, a viewport from x 0 to 1000
    // becomes -1000 to 2000, three times as wide.
    const engine::Rect near{v.x - v.width * kShownMargin, v.y - v.height * kShownMargin,
                            v.width * (1 + 2 * kShownMargin), v.height * (1 + 2 * kShownMargin)};
    return self->worldRect().Overlaps(near);
}

void TileMovementUI::LateUpdate() {
    // Far off (outSize) the picture stays as OnOverSize left it.
    if (outSize) return;
    engine::Transform* c = content.Get();
    if (!c) return;
    const bool shown = NearView();
    // Compares with the content's actual state, so SetShown runs only when the entry crosses the
    // margin.
    if (c->gameObject()->activeSelf() != shown) SetShown(shown);
}

void TileMovementUI::DragStep() {
    // Posted before the test below, since OnOverSize is what updates outSize.
    vantor::EventDispatcherExtension::PostEvent(this, vantor::EventID::overSize);
    if (outSize || Expanded()) return;
    TileMovement* piece = tileMove.Get();
    if (!piece) return;
    ui::RectTransform* container = CurrentContainer();
    if (IsPointerOverUIElement()) {
        isOnDesk = true;
        if (auto* sr = scrollRect.Get()) sr->SetEnabled(true);
        piece->isOutDest = false;
        piece->setActiveWorldScene(false);
        // Runs once per return to the strip. The entry is still under the container's parent here,
        // so getNearestEntry cannot find the entry itself. Children whose names lack "Tile" are
        // not used as a place to insert; the entry then simply joins the container.
        if (isOut) {
            isOut = false;
            TileMovementUI* nearest = getNearestEntry();
            if (nearest && nearest->gameObject()->name.find("Tile") != std::string::npos)
                insertToDesk(nearest->transform()->GetSiblingIndex());
            else if (container) {
                MoveTo(container);
                SetAlpha(1);
            }
        }
    } else {
        // With the scroll view off, OnDrag stops forwarding and the strip stays still while the
        // piece is over the board.
        if (auto* sr = scrollRect.Get()) sr->SetEnabled(false);
        scrollDragging_ = false;
        isOnDesk = false;
        piece->setActiveWorldScene(true);
        // The cell's middle rides above the finger, however the piece is turned about its corner.
        Vector3 p = TileMovement::PointerWorld(true);
        const Vector2 o = TurnedOffset(piece->rotateValue);
        // Subtracting the turned offset puts the cell's middle on the lifted point. With offset
        // (50, 50) and one quarter turn, the piece's corner goes to (p.x + 50, p.y - 50).
        piece->transform()->SetPosition({p.x - o.x, p.y - o.y, -0.1f});
        SetAlpha(0);
        // Taking the entry out of the container lets the strip close the gap, and the object stays
        // active so that Update keeps following the finger.
        if (container && container->parent()) MoveTo(container->parent());
        isOut = true;
        piece->isOutDest = true;
    }
}

void TileMovementUI::EndDragEntry(ui::PointerEventData& /*eventData*/) {
    if (outSize) return;
    ui::RectTransform* container = CurrentContainer();
    // isOnDesk holds the side DragStep last saw. A pending insertion already looks after parent
    // and alpha, so showing the entry here would reveal it before it is in its slot.
    if (isOnDesk) {
        if (!insertPending_ && container) MoveTo(container);
        if (!insertPending_) SetAlpha(1);
    } else {
        if (container && container->parent()) MoveTo(container->parent());
        SetAlpha(0);
    }
    gameObject()->SetActive(isOnDesk);
    TileMovement* piece = tileMove.Get();
    if (piece && piece->gameObject()->activeSelf()) {
        // Cleared before the release, so that a later Update does not call checkDrop for the same
        // drop.
        isOut = false;
        piece->ReleasePiece();
    }
}

// Works only in the expanded view, where DragStep does nothing, so an entry is either ticked or
// dragged, never both. The scene is told after the flag has flipped.
void TileMovementUI::ClickEntry(ui::PointerEventData& /*eventData*/) {
    if (outSize || !Expanded()) return;
    GameplayController* scene = Scene();
    // Unticking is always allowed; a 21st tick is not.
    if (!isSelected && scene && static_cast<int>(scene->selected.size()) >= kMaxSelected) return;
    isSelected = !isSelected;
    vantor::AudioUtility::GetSound()->Play(vantor::SoundPaths::kSelectPiece);
    if (auto* check = checkSelected.Get()) check->SetActive(isSelected);
    if (scene) scene->onSelectedTile(this, isSelected);
}

void TileMovementUI::showOutDesk(int index, int configIndex) {
    if (outSize) return;
    TileMovement* piece = tileMove.Get();
    if (!piece) return;
    isSelected = false;
    if (auto* check = checkSelected.Get()) check->SetActive(false);
    // With a tile size of 100 the step is 130, so index 7 at configIndex 0, cell (-1, 1), lands at
    // (420, 580).
    const Vector2 cell = MultiSelectOffset(index, configIndex);
    const float step = static_cast<float>(Puzzle::Tile::TileSize()) * 1.3f;
    piece->setInDesk(true);
    piece->transform()->SetPosition({cell.x * step + 550.f, cell.y * step + 450.f, 0});
    piece->gameObject()->SetActive(true);
}

// Compares horizontal distance only, and on a tie the earlier child wins. The result is null for
// an empty container, and also when the closest child is not an entry, so callers must check it.
TileMovementUI* TileMovementUI::getNearestEntry() const {
    if (outSize) return nullptr;
    ui::RectTransform* container = CurrentContainer();
    if (!container) return nullptr;
    const float px = engine::Input::mousePosition().x;
    TileMovementUI* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < container->childCount(); ++i) {
        engine::Transform* child = container->GetChild(i);
        const float d = std::fabs(child->position().x - px);
        if (d < bestDistance) {
            bestDistance = d;
            best = child->gameObject()->GetComponent<TileMovementUI>();
        }
    }
    return best;
}

// The layout group and the fitter would overwrite positions that the insertion animates, so both
// go off for its length. They belong to the container, so this affects all its entries.
void TileMovementUI::SetContainerLayout(bool on) {
    ui::RectTransform* container = CurrentContainer();
    if (!container) return;
    if (auto* group = container->gameObject()->GetComponent<ui::HorizontalLayoutGroup>()) group->SetEnabled(on);
    if (auto* fitter = container->gameObject()->GetComponent<ui::ContentSizeFitter>()) fitter->SetEnabled(on);
}

// The entry's alpha is left as it is until the slide ends. A second call replaces an insertion
// that is still waiting.
void TileMovementUI::insertToDesk(int sibIndex) {
    if (outSize) return;
    if (insertPending_) StopRoutine(ieSort);
    insertPending_ = false;
    SetContainerLayout(false);
    if (ui::RectTransform* container = CurrentContainer()) MoveTo(container);
    ieSort = StartRoutine(InsertAtEndOfFrame(sibIndex));
    insertPending_ = static_cast<bool>(ieSort);
    // No routine started, so nothing later would restore the layout or the alpha; it is done here.
    if (!insertPending_) {
        SetContainerLayout(true);
        SetAlpha(1);
    }
}

engine::Routine TileMovementUI::InsertAtEndOfFrame(int sibIndex) {
    co_await engine::WaitForEndOfFrame();
    ui::RectTransform* container = CurrentContainer();
    if (!container) {
        insertPending_ = false;
        co_return;
    }
    const int count = container->childCount();
    // The clamp needs at least one child, or its upper bound would be -1.
    if (count > 0) {
        // Starts the entry on its left neighbour. For sibIndex 3 among 6 children it takes the
        // position of child 2, then slides right by its own width together with the children after
        // it.
        const int from = std::clamp(sibIndex - 1, 0, count - 1);
        transform()->SetPosition(container->GetChild(from)->position());
    }
    transform()->SetSiblingIndex(std::max(0, sibIndex));
    auto seq = engine::tween::Sequence();
    for (int i = std::max(0, sibIndex); i < container->childCount(); ++i) {
        auto* rt = dynamic_cast<ui::RectTransform*>(container->GetChild(i));
        if (!rt) continue;
        seq->Join(engine::tween::DOAnchorPosX(rt, rt->anchoredPosition().x + rt->rect().width, 0.2f));
    }
    // The slide can outlast the entry, so the callback holds a reference it can test and stops
    // when the entry is gone.
    engine::Ref<TileMovementUI> self = this;
    seq->OnComplete([self] {
        TileMovementUI* entry = self.Get();
        if (!entry) return;
        entry->SetContainerLayout(true);
        if (ui::RectTransform* c = entry->CurrentContainer()) entry->MoveTo(c);
        entry->SetAlpha(1);
    });
    // The flag covers only the wait. From here the sequence's completion restores the layout and
    // the alpha, and OnDisable no longer does.
    insertPending_ = false;
}

void TileMovementUI::setInDesk(bool isIndesk) {
    // Out of the tray is out, near the view or far along the strip: a far entry left on would
    // show its placed piece again once scrolled to.
    if (!isIndesk) {
        gameObject()->SetActive(false);
        return;
    }
    if (gameObject()->activeSelf()) return;
    // Back into the tray, beside the entry nearest to where the piece comes in: in view, so
    // shown, whatever the strip last thought of where the entry was.
    outSize = false;
    SetShown(true);
    // Relies on outSize being cleared above: while it is set, getNearestEntry returns null and
    // insertToDesk does nothing.
    TileMovementUI* nearest = getNearestEntry();
    gameObject()->SetActive(true);
    if (nearest && nearest != this && nearest->gameObject()->name.find("Tile") != std::string::npos)
        insertToDesk(nearest->transform()->GetSiblingIndex());
    else {
        if (ui::RectTransform* c = CurrentContainer()) MoveTo(c);
        SetAlpha(1);
    }
}

// The entry receives the drag events itself, so this and the handlers below pass them on to let
// the tray scroll under the finger.
void TileMovementUI::OnInitializePotentialDrag(ui::PointerEventData& data) {
    if (auto* sr = scrollRect.Get(); sr && sr->isActiveAndEnabled()) sr->OnInitializePotentialDrag(data);
}

void TileMovementUI::OnBeginDrag(ui::PointerEventData& data) {
    scrollDragging_ = false;
    if (auto* sr = scrollRect.Get(); sr && sr->isActiveAndEnabled()) {
        sr->OnBeginDrag(data);
        scrollDragging_ = true;
    }
}

void TileMovementUI::OnDrag(ui::PointerEventData& data) {
    auto* sr = scrollRect.Get();
    if (!sr || !sr->isActiveAndEnabled()) {
        scrollDragging_ = false;
        return;
    }
    // Back over the tray after leaving it: the scroll view starts a fresh drag from here.
    if (!scrollDragging_) {
        sr->OnBeginDrag(data);
        scrollDragging_ = true;
    }
    sr->OnDrag(data);
}

void TileMovementUI::OnEndDrag(ui::PointerEventData& data) {
    // The scroll view gets an end only for a drag it was given a beginning for. EndDragEntry runs
    // in either case, because the piece has to be settled wherever the finger lifts.
    if (auto* sr = scrollRect.Get(); sr && scrollDragging_ && sr->isActiveAndEnabled()) sr->OnEndDrag(data);
    scrollDragging_ = false;
    EndDragEntry(data);
}
