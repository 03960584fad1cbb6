#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/play/PlayContext.h"
#include "game/utility/EventDispatcher.h"

class GameplayController;
class TileMovement;
namespace engine::ui {
class RectTransform;
}

// A piece waiting in the tray: a miniature of the piece that the player pulls up onto the board
// (the board piece takes over), drops back into the strip where the finger is, or ticks in the
// expanded view to drop several at once. Drags that stay over the tray scroll it.
class TileMovementUI : public engine::Behaviour,
                       public engine::ui::IPointerClickHandler,
                       public engine::ui::IInitializePotentialDragHandler,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IEndDragHandler {
public:
    static constexpr const char* kDeskTag = "Desk";
    // Entries this far from the screen's origin (in screen pixels) stop drawing and reacting.
    static constexpr float kOutSizeX = 2000.f;
    static constexpr int kMaxSelected = 20;
    // The piece's cell shows at this many reference pixels whatever the piece count.
    static constexpr float kEntryScale = 0.58f;
    // Entries farther than this many viewport widths (or heights) from the tray's viewport hide
    // their picture: of a few hundred entries only those near the view are laid out and drawn,
    // and the margin keeps a fast scroll from showing an empty slot for a frame.
    static constexpr float kShownMargin = 1.f;

    // Set by the entry template.
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Image> fakeMainImage;
    engine::Ref<engine::ui::Image> img;
    engine::Ref<engine::ui::Image> maskSpr;
    engine::Ref<engine::ui::Image> depthSprite;
    engine::Ref<engine::GameObject> checkSelected;
    engine::Ref<engine::Transform> content;
    // What the event system selects when the entry is pressed. Off while the entry is far from
    // the view: a few hundred selectables each weigh their state every frame, and a hidden entry
    // cannot be pressed anyway.
    engine::Ref<engine::ui::Selectable> selectable;

    engine::Ref<TileMovement> tileMove;
    // The board this entry serves, from its piece.
    std::shared_ptr<const PlayContext> context;
    engine::Vector2 offset{};
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    bool isOut = false;
    bool isOnDesk = true;
    bool isHolding = false;
    bool outSize = false;
    bool isSelected = false;

    // Hides a new entry before it is switched on, as if far off, until the board's first look at
    // where the strip put it; call it while the entry is inactive.
    void StartHidden();
    void initTile(TileMovement* tileMove, std::shared_ptr<const PlayContext> board, std::shared_ptr<engine::Sprite> spr, engine::Vector2 rendererSize,
                  std::shared_ptr<engine::Sprite> mask, std::shared_ptr<engine::Sprite> depth, engine::Vector2 posmain);
    void setInDesk(bool isIndesk);
    void showOutDesk(int index, int configIndex);
    void DisableImage();
    void EnableImage();
    void EndDragEntry(engine::ui::PointerEventData& eventData);
    void ClickEntry(engine::ui::PointerEventData& eventData);
    TileMovementUI* getNearestEntry() const;
    void insertToDesk(int sibIndex);
    bool isInsertPending() const { return insertPending_; }

    // Whether any UI under the pointer belongs to the tray.
    static bool IsPointerOverUIElement();
    static bool isPointerOutDesk() { return !IsPointerOverUIElement(); }
    // The board offset of a piece pulled out at `index` of the multi-select drop, for a size.
    static engine::Vector2 MultiSelectOffset(int index, int configIndex);

    std::string poolName() const;
    // `offset` turned with the piece by quarter turns counter-clockwise.
    engine::Vector2 TurnedOffset(int quarterTurns) const;

    void OnPointerClick(engine::ui::PointerEventData& data) override { ClickEntry(data); }
    void OnInitializePotentialDrag(engine::ui::PointerEventData& data) override;
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    GameplayController* Scene() const;
    engine::ui::RectTransform* CurrentContainer() const;
    bool Expanded() const;
    void DragStep();
    void OnOverSize();
    void SetAlpha(float a);
    void MoveTo(engine::Transform* parent);
    engine::Routine InsertAtEndOfFrame(int sibIndex);
    void SetContainerLayout(bool on);
    // Whether the entry lies within kShownMargin of the scroll view's viewport (true with none).
    bool NearView() const;
    // Shows or hides the picture, and lets the entry be pressed or not, with it.
    void SetShown(bool shown);

    vantor::EventDispatcher::Handle overSizeHandle_ = 0;
    engine::RoutineHandle ieSort{};
    bool insertPending_ = false;
    // Whether the scroll view is being dragged through this entry.
    bool scrollDragging_ = false;
};
