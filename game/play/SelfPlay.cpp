#include "game/play/SelfPlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Wait.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIObject.h"
#include "game/play/AdCloser.h"
#include "game/play/GameplayController.h"
#include "game/play/JigsawGame.h"
#include "game/play/TileMovement.h"
#include "game/play/TileMovementUI.h"

using engine::Vector2;
using engine::Vector3;

namespace {

bool Playing(GameplayController* scene) {
    JigsawGame* game = scene ? scene->jigsaw.Get() : nullptr;
    auto* state = game ? game->Fsm().GetCurrentState() : nullptr;
    return state && state->ID() == JigsawGameStates::PLAYING;
}

// Playing, and the cover that hides the board while it is built has gone.
bool Ready(GameplayController* scene) {
    if (!Playing(scene)) return false;
    engine::ui::Image* cover = scene->fadeEff.Get();
    return !cover || !cover->gameObject()->activeInHierarchy();
}

}  // namespace

void SelfPlay::Start() {
    StartRoutine(Run());
}

TileMovementUI* SelfPlay::PickEntry() const {
    GameplayController* s = scene.Get();
    engine::ui::RectTransform* container = s ? s->getCurPieceContainer() : nullptr;
    if (!container) return nullptr;
    const float w = static_cast<float>(engine::Screen::width);
    for (int i = 0; i < container->childCount(); ++i) {
        engine::GameObject* go = container->GetChild(i)->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto* entry = go->GetComponent<TileMovementUI>();
        if (!entry || entry->outSize || !entry->tileMove) continue;
        auto* rt = engine::ui::RectOf(go);
        if (!rt) continue;
        const engine::Rect r = rt->worldRect();
        if (r.x < 0 || r.x + r.width > w) continue;
        return entry;
    }
    return nullptr;
}

Vector2 SelfPlay::DropPoint(const TileMovementUI& entry) const {
    TileMovement* piece = entry.tileMove.Get();
    engine::Camera* cam = engine::Camera::main();
    if (!piece || !cam) return {};
    // The cell's middle rides above the finger, turned or not; the taps that set a turned piece
    // upright keep it over the same cell.
    const Vector3 world = piece->GetCorrectPosition() + Vector3{entry.offset.x, entry.offset.y, 0};
    const Vector3 screen = cam->WorldToScreenPoint(world);
    const float lift = TileMovement::kLiftPixels * static_cast<float>(engine::Screen::height) / 1920.f;
    return {screen.x, screen.y - lift};
}

bool SelfPlay::TapAdAway() {
    engine::Transform* close = AdCloser::Find();
    engine::ui::RectTransform* rt = close ? engine::ui::RectOf(close->gameObject()) : nullptr;
    if (!rt) return false;
    ++adTaps_;
    const Vector2 at = rt->worldRect().center();
    engine::Log::Debug("self-play: tapping " + close->gameObject()->name + " out of the way");
    Down(at);
    Up(at);
    return true;
}

engine::Routine SelfPlay::Frames(int count) {
    for (int i = 0; i < count; ++i) co_await engine::NextFrame();
}

namespace {
constexpr long long kFinger = 1;
}  // namespace

void SelfPlay::Down(Vector2 p) {
    if (useTouch) {
        engine::InputSimulator::TouchDown(kFinger, p);
    } else {
        engine::InputSimulator::MoveTo(p);
        engine::InputSimulator::Press(p);
    }
}

void SelfPlay::Move(Vector2 p) {
    if (useTouch)
        engine::InputSimulator::TouchMove(kFinger, p);
    else
        engine::InputSimulator::MoveTo(p);
}

void SelfPlay::Up(Vector2 p) {
    if (useTouch)
        engine::InputSimulator::TouchUp(kFinger, p);
    else
        engine::InputSimulator::Release(p);
}

engine::Routine SelfPlay::Drag(Vector2 from, Vector2 to, int frames, int holdFrames) {
    Down(from);
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Move(Vector2::Lerp(from, to, t));
        co_await engine::NextFrame();
    }
    // A piece on the board follows the finger at its own pace: wait for it before letting go.
    for (int i = 0; i < holdFrames; ++i) {
        Move(to);
        co_await engine::NextFrame();
    }
    Up(to);
    co_await engine::NextFrame();
}

std::pair<float, float> SelfPlay::OpenBand() const {
    GameplayController* s = scene.Get();
    engine::ui::ScrollRect* tray = s ? s->scrollRect.Get() : nullptr;
    engine::Transform* panel = tray ? tray->transform()->parent() : nullptr;
    engine::ui::RectTransform* rt = panel ? engine::ui::RectOf(panel->gameObject()) : nullptr;
    const float h = static_cast<float>(engine::Screen::height);
    const engine::Rect r = rt ? rt->worldRect() : engine::Rect{};
    return {r.y + r.height + 0.03f * h, 0.8f * h};
}

engine::Routine SelfPlay::BringIntoView(std::function<Vector2()> point) {
    // A finger let go over the tray puts the piece back into it, and one over the top bar lands
    // on a button: a player pans the board first. The right button pans by exactly its own
    // movement and never picks up a piece.
    const float margin = 0.03f * static_cast<float>(engine::Screen::height);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto [low, high] = OpenBand();
        const Vector2 p = point();
        float shift = 0;
        if (p.y < low) shift = low - p.y + margin;
        else if (p.y > high) shift = high - p.y - margin;
        if (shift == 0) co_return;
        // One stroke stays inside the band; a longer way takes another.
        const float reach = 0.8f * (high - low);
        shift = std::clamp(shift, -reach, reach);
        // From the middle of the open band, where the board shows and no UI sits.
        const Vector2 from{static_cast<float>(engine::Screen::width) / 2, (low + high) / 2 - shift / 2};
        const Vector2 to{from.x, from.y + shift};
        engine::Log::Debug(engine::Format("self-play: panning the board by {0} pixels", shift));
        engine::InputSimulator::MoveTo(from);
        engine::InputSimulator::Press(from, 1);
        co_await Frames(2);
        for (int i = 1; i <= dragFrames; ++i) {
            engine::InputSimulator::MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(dragFrames)));
            co_await engine::NextFrame();
        }
        engine::InputSimulator::Release(to, 1);
        co_await Frames(2);
    }
}

engine::Routine SelfPlay::PlaceLoosePieces() {
    GameplayController* s = scene.Get();
    JigsawGame* game = s ? s->jigsaw.Get() : nullptr;
    if (!game) co_return;
    std::vector<engine::Ref<TileMovement>> loose;
    for (TileMovement* tm : game->gameObject()->GetComponentsInChildren<TileMovement>())
        if (tm->isOutDest && !tm->isInplace && tm->gameObject()->activeInHierarchy()) loose.emplace_back(tm);
    for (const engine::Ref<TileMovement>& ref : loose) {
        if (!ref || ref->isInplace) continue;
        // Where a finger can take it: a piece lying under the tray or the top bar is panned out
        // first. Named first: g++ 12 destroys a capturing lambda written inside a co_await twice.
        std::function<Vector2()> grip = [this, ref] { return ref ? LooseDrop(*ref).from : Vector2{}; };
        engine::Routine reveal = BringIntoView(std::move(grip));
        co_await reveal;
        if (!ref || ref->isInplace) continue;
        LooseMove move = LooseDrop(*ref);
        if (!move.valid) continue;
        if (const auto [low, high] = OpenBand(); move.to.y < low || move.to.y > high) {
            // Its place is not in view with it: carried to the middle of the board first.
            const Vector2 middle{static_cast<float>(engine::Screen::width) / 2, (low + high) / 2};
            co_await Drag(move.from, middle, dragFrames, 20);
            co_await Frames(pauseFrames);
            std::function<Vector2()> place = [this, ref] { return ref ? LooseDrop(*ref).to : Vector2{}; };
            engine::Routine pan = BringIntoView(std::move(place));
            co_await pan;
            if (!ref || ref->isInplace) continue;
            move = LooseDrop(*ref);
            if (!move.valid) continue;
        }
        engine::Log::Info("self-play: picking up " + ref->gameObject()->name + " from the board");
        co_await Drag(move.from, move.to, dragFrames, 20);
        co_await Frames(pauseFrames);
    }
}

SelfPlay::LooseMove SelfPlay::LooseDrop(TileMovement& tm) const {
    engine::Camera* cam = engine::Camera::main();
    engine::BoxCollider2D* box = tm.collider.Get();
    if (!cam || !box) return {};
    // Held by the middle of its box; the piece keeps that grip while it follows the finger.
    const Vector2 grip = box->bounds().center();
    const Vector3 gripScreen = cam->WorldToScreenPoint({grip.x, grip.y, 0});
    const Vector3 grab = tm.transform()->position() - Vector3{grip.x, grip.y, tm.transform()->position().z};
    const Vector3 place = cam->WorldToScreenPoint(tm.GetCorrectPosition() - Vector3{grab.x, grab.y, 0});
    const float lift = TileMovement::kLiftPixels * static_cast<float>(engine::Screen::height) / 1920.f;
    return {{gripScreen.x, gripScreen.y}, {place.x, place.y - lift}, true};
}

engine::Routine SelfPlay::Run() {
    auto playing = engine::WaitUntil([this] { return Ready(scene.Get()); });
    co_await playing;
    int idle = 0;
    while (Playing(scene.Get()) && (maxPieces < 0 || dropped_ < maxPieces)) {
        // An ad that came up mid-game (an expanded banner over the tray) is put away between two
        // drags, while no finger is down; a few tries, then play on around it.
        if (adTaps_ < kAdTaps && TapAdAway()) {
            co_await Frames(pauseFrames + 3);
            continue;
        }
        TileMovementUI* entry = PickEntry();
        if (!entry) {
            // Nothing in view: swipe the tray along, and give up if it stays empty.
            if (++idle > 30) break;
            const float w = static_cast<float>(engine::Screen::width);
            const Vector3 strip = scene->scrollRect ? scene->scrollRect->transform()->position() : Vector3{};
            co_await Drag({w * 0.8f, strip.y}, {w * 0.2f, strip.y}, dragFrames);
            co_await Frames(pauseFrames + 10);
            continue;
        }
        idle = 0;
        {
            engine::Ref<TileMovementUI> looked = entry;
            std::function<Vector2()> place = [this, looked] {
                TileMovementUI* e = looked.Get();
                return e ? DropPoint(*e) : Vector2{};
            };
            engine::Routine pan = BringIntoView(std::move(place));
            co_await pan;
            entry = looked.Get();
            if (!entry || !entry->gameObject()->activeInHierarchy()) continue;
        }
        const Vector3 p = entry->transform()->position();
        const Vector2 target = DropPoint(*entry);
        engine::Ref<TileMovement> piece = entry->tileMove;
        const Vector2 cellCentre = entry->offset;
        co_await Drag({p.x, p.y}, target, dragFrames);
        ++dropped_;
        // Rotation mode: tap the piece upright; the last turn snaps it.
        for (int tap = 0; tap < 4; ++tap) {
            TileMovement* tm = piece.Get();
            if (!tm || tm->isInplace || tm->rotateValue == 0) break;
            engine::Camera* cam = engine::Camera::main();
            if (!cam) break;
            const Vector3 cell = tm->GetCorrectPosition() + Vector3{cellCentre.x, cellCentre.y, 0};
            const Vector3 screen = cam->WorldToScreenPoint(cell);
            Down({screen.x, screen.y});
            Up({screen.x, screen.y});
            co_await Frames(3);
        }
        if (TileMovement* tm = piece.Get(); tm && !tm->isInplace)
            engine::Log::Warning("self-play: " + tm->gameObject()->name + " did not reach its place");
        co_await Frames(pauseFrames);
    }
    if (Playing(scene.Get()) && maxPieces < 0) co_await PlaceLoosePieces();
    finished_ = true;
    // The end of the game may bring an interstitial: close it as a player would, once it lets.
    for (int frame = 0; frame < kAdPatienceFrames && scene; frame += 15) {
        if (scene->nextGame && scene->nextGame->gameObject()->activeInHierarchy()) break;
        TapAdAway();
        co_await Frames(15);
    }
}
