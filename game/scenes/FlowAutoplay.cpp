#include "game/scenes/FlowAutoplay.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Wait.h"
#include "engine/core/World.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PagedScroll.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIObject.h"
#include "game/catalog/PieceSizes.h"
#include "game/home/DailyReward.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"
#include "game/play/AdCloser.h"
#include "game/play/GameplayController.h"
#include "game/play/JigsawGame.h"
#include "game/play/SelfPlay.h"
#include "game/play/TileMoveTut.h"
#include "game/resources/ResourceManager.h"
#include "game/utility/PlatformUtility.h"

using engine::InputSimulator;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

constexpr int kSecond = 60;

Vector2 Centre(engine::Component* c) {
    ui::RectTransform* rt = c ? ui::RectOf(c->gameObject()) : nullptr;
    return rt ? rt->worldRect().center() : Vector2{};
}

bool Shown(engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

bool Shown(engine::GameObject* g) {
    return g && g->activeInHierarchy();
}

SelectImageScene* Home() {
    return SelectImageScene::instance.Get();
}

GameplayController* Game() {
    return GameplayController::instance.Get();
}

JigsawGameStates StateOf(GameplayController* scene) {
    auto* s = scene && scene->jigsaw ? scene->jigsaw->Fsm().GetCurrentState() : nullptr;
    return s ? s->ID() : JigsawGameStates::LOADING;
}

bool PreviewOpen(SelectImageScene* home) {
    return home && home->preview && home->preview->gameObject()->activeSelf();
}

// The name of what a tap at `at` lands on first: when it is not what was aimed at, something
// covers it.
std::string TopAt(Vector2 at) {
    const std::vector<ui::RaycastResult> hits = ui::EventSystem::RaycastAll(at);
    return hits.empty() || !hits.front().gameObject ? std::string("nothing") : hits.front().gameObject->name;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

void FlowAutoplay::Start() {
    next_ = seed;
    StartRoutine(Run());
}

unsigned FlowAutoplay::Random(unsigned below) {
    // A small generator of its own, so the run does not depend on (or disturb) the game's draws.
    next_ = next_ * 1664525u + 1013904223u;
    return below ? (next_ >> 8) % below : 0;
}

void FlowAutoplay::Fail(const std::string& what) {
    if (stuck_) return;
    stuck_ = true;
    failed = true;
    engine::Log::Error(engine::Format("autoplay: {0} (frame {1}); giving up", what, frames_));
    // Whether the screen was taking input at all: a stuck step is often a tap nothing heard.
    const ui::EventSystem* input = ui::EventSystem::current();
    engine::Log::Info(input ? engine::Format("autoplay: input went to {0} ({1}, {2})", input->gameObject()->name,
                                             input->gameObject()->activeInHierarchy() ? "active" : "inactive",
                                             input->enabled() ? "enabled" : "disabled")
                            : std::string("autoplay: no event system"));
    vantor::PlatformUtility::QuitApplication();
}

engine::Routine FlowAutoplay::Frames(int count) {
    for (int i = 0; i < count; ++i) co_await engine::NextFrame();
}

engine::Routine FlowAutoplay::Tap(Vector2 at) {
    InputSimulator::MoveTo(at);
    InputSimulator::Tap(at);
    engine::Routine settle = Frames(3);
    co_await settle;
}

void FlowAutoplay::CloseAd() {
    engine::Transform* close = AdCloser::Find();
    if (!close) return;
    const Vector2 at = Centre(close);
    engine::Log::Debug(engine::Format("autoplay: tapping {0} at {1}, {2} (on top there: {3})", close->gameObject()->name,
                                      at.x, at.y, TopAt(at)));
    InputSimulator::MoveTo(at);
    InputSimulator::Tap(at);
}

engine::Routine FlowAutoplay::WaitFor(std::function<bool()> done, int frames, std::string what, bool closeAds) {
    for (int i = 0; i < frames && !done(); ++i) {
        if (closeAds && i % 15 == 14) CloseAd();
        co_await engine::NextFrame();
    }
    if (!done()) Fail(what);
}

engine::Routine FlowAutoplay::ReachHome() {
    engine::Routine home = WaitFor([] { return Home() != nullptr; }, 20 * kSecond, "the home screen never opened");
    co_await home;
    if (stuck_) co_return;
    engine::Routine settle = Frames(kSecond);
    co_await settle;
    SelectImageScene* h = Home();
    if (h && Shown(h->tutorialPopup.Get())) {
        engine::Routine tutorial = PlayTutorial();
        co_await tutorial;
    }
}

engine::Routine FlowAutoplay::PlayTutorial() {
    std::vector<engine::Ref<TileMoveTut>> pieces;
    engine::Routine board = WaitFor(
        [&pieces] {
            SelectImageScene* h = Home();
            if (!h || !h->tutorialPopup) return false;
            pieces.clear();
            for (TileMoveTut* p : h->tutorialPopup->GetComponentsInChildren<TileMoveTut>()) pieces.emplace_back(p);
            return !pieces.empty() && pieces.front()->gameObject()->activeInHierarchy();
        },
        10 * kSecond, "the tutorial board never came");
    co_await board;
    if (stuck_) co_return;
    engine::Routine settle = Frames(kSecond / 2);
    co_await settle;
    for (const engine::Ref<TileMoveTut>& piece : pieces) {
        if (!piece || !piece->palFocus) continue;
        const Vector2 from = Centre(piece.Get());
        const engine::Vector3 slot = piece->palFocus->position();
        const Vector2 to{slot.x, slot.y};
        InputSimulator::MoveTo(from);
        InputSimulator::Press(from);
        engine::Routine hold = Frames(2);
        co_await hold;
        for (int i = 1; i <= 10; ++i) {
            InputSimulator::MoveTo(from + (to - from) * (static_cast<float>(i) / 10.f));
            co_await engine::NextFrame();
        }
        InputSimulator::Release(to);
        engine::Routine drop = Frames(10);
        co_await drop;
    }
    engine::Routine done = WaitFor(
        [] {
            SelectImageScene* h = Home();
            return h && Shown(h->btnDoneTut.Get());
        },
        10 * kSecond, "the tutorial did not finish");
    co_await done;
    if (stuck_) co_return;
    engine::Routine celebrate = Frames(4 * kSecond);
    co_await celebrate;
    if (SelectImageScene* h = Home()) {
        engine::Routine tap = Tap(Centre(h->btnDoneTut.Get()));
        co_await tap;
    }
}

// The grid's unlocked, loaded pictures in full view: clear of the tab bar below and the top
// bar above.
std::vector<engine::Ref<ImageView>> VisibleTiles() {
    std::vector<engine::Ref<ImageView>> out;
    SelectImageScene* h = Home();
    ui::RectTransform* grid = h ? h->viewContainer.Get() : nullptr;
    if (!grid) return out;
    // A banner below the tabs lifts them by its height.
    const float height = static_cast<float>(engine::Screen::safeHeight());
    const float inset = static_cast<float>(engine::Screen::bottomInset);
    for (int i = 0; i < grid->childCount(); ++i) {
        auto* v = grid->GetChild(i)->gameObject()->GetComponent<ImageView>();
        if (!v || !v->isDownloaded || v->lockStatus == 1 || !Shown(v)) continue;
        ui::RectTransform* rt = ui::RectOf(v);
        const engine::Rect r = rt ? rt->worldRect() : engine::Rect{};
        if (r.y > inset + height * 0.11f && r.y + r.height < inset + height * 0.9f) out.emplace_back(v);
    }
    return out;
}

// Where the wheel turns the home screen: just above the tab bar, over the grid once it has come
// up, and clear of a banner however tall it is.
Vector2 OverGrid() {
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    float tabsTop = 0;
    if (SelectImageScene* home = Home())
        for (const engine::Ref<ui::Toggle>& tab : home->lstToggle)
            if (ui::RectTransform* rt = tab ? ui::RectOf(tab->gameObject()) : nullptr; rt && Shown(tab.Get()))
                tabsTop = std::max(tabsTop, rt->worldRect().y + rt->worldRect().height);
    return {w / 2, tabsTop > 0 ? tabsTop + 0.08f * h : 0.2f * h};
}

engine::Routine FlowAutoplay::ClearPopups() {
    engine::Routine noAd = WaitFor([] { return engine::GameObject::Find("InterstitialPage") == nullptr; },
                                   60 * kSecond, "an interstitial never closed");
    co_await noAd;
    if (stuck_) co_return;
    CloseAd();
    engine::Routine folded = Frames(3);
    co_await folded;
    // The daily reward greets a returning player now and then: take the coins.
    SelectImageScene* h = Home();
    DailyReward* reward = h ? h->dailyReward.Get() : nullptr;
    if (reward && Shown(reward) && Shown(reward->btnOK.Get())) {
        engine::Routine claim = Tap(Centre(reward->btnOK.Get()));
        co_await claim;
        engine::Routine coins = Frames(2 * kSecond);
        co_await coins;
    }
}

engine::Routine FlowAutoplay::ChooseFromGrid() {
    engine::Routine popups = ClearPopups();
    co_await popups;
    if (stuck_) co_return;
    // Down the grid by a few turns of the wheel, more while no picture is in full view, then one
    // of those in view once the grid has come to rest (it glides on after the wheel).
    const int wanted = 5 + static_cast<int>(Random(40));
    std::vector<engine::Ref<ImageView>> candidates;
    for (int turn = 0; turn < 400 && candidates.empty(); ++turn) {
        if (turn >= wanted && !VisibleTiles().empty()) {
            engine::Routine settle = Frames(kSecond / 2);
            co_await settle;
            candidates = VisibleTiles();
            if (!candidates.empty()) break;
        }
        // A banner may come back expanded over the grid at any time: fold it first.
        if (turn % 15 == 0) {
            CloseAd();
            // A tap's release comes a frame after its press: the pointer stays until then, or the
            // release lands on the grid and the arrow never hears its click.
            engine::Routine released = Frames(3);
            co_await released;
        }
        const Vector2 overGrid = OverGrid();
        if (turn % 50 == 49) {
            engine::Log::Debug(engine::Format("autoplay: turn {0} of the wheel lands on {1}", turn + 1, TopAt(overGrid)));
        }
        InputSimulator::MoveTo(overGrid);
        InputSimulator::Scroll({0, -1});
        engine::Routine wait = Frames(2);
        co_await wait;
    }
    if (candidates.empty()) {
        Fail("no unlocked picture in view on the home screen");
        co_return;
    }
    ImageView* chosen = candidates[Random(static_cast<unsigned>(candidates.size()))].Get();
    if (!chosen) co_return;
    engine::Routine tap = Tap(Centre(chosen));
    co_await tap;
}

engine::Routine FlowAutoplay::ChooseCountAndPlay() {
    engine::Routine popups = ClearPopups();
    co_await popups;
    if (stuck_) co_return;
    engine::Routine preview = WaitFor([] { return PreviewOpen(Home()); }, 5 * kSecond, "the preview did not open");
    co_await preview;
    if (stuck_) co_return;
    engine::Routine settle = Frames(kSecond / 2);
    co_await settle;
    // The piece count: the picker turns a page per swipe, as under a finger.
    const int target = sizeIndex >= 0 ? sizeIndex : static_cast<int>(Random(PieceSizes::kCount));
    for (int swipe = 0; swipe < 2 * PieceSizes::kCount; ++swipe) {
        SelectImageScene* home = Home();
        ui::PagedScroll* picker = home ? home->scrollView.Get() : nullptr;
        if (!picker || picker->currentPage() == target) break;
        ui::RectTransform* rt = ui::RectOf(picker->gameObject());
        const engine::Rect r = rt ? rt->worldRect() : engine::Rect{};
        const Vector2 middle = r.center();
        // One cell at a time, slowly, and held still before letting go: a quick flick glides on
        // to the far end of the picker.
        ui::ScrollRect* strip = picker->gameObject()->GetComponent<ui::ScrollRect>();
        engine::Transform* cells = strip && strip->content ? strip->content->transform() : nullptr;
        float cell = r.width * 0.25f;
        if (cells && cells->childCount() > 1)
            cell = std::fabs(cells->GetChild(1)->position().x - cells->GetChild(0)->position().x);
        const float reach = 0.5f * cell * (picker->currentPage() < target ? 1.f : -1.f);
        const Vector2 from{middle.x + reach, middle.y}, to{middle.x - reach, middle.y};
        engine::Log::Debug(engine::Format(
            "autoplay: swiping the piece picker from page {0} towards {1} at {2}, {3} (on top there: {4})",
            picker->currentPage(), target, from.x, from.y, TopAt(from)));
        InputSimulator::MoveTo(from);
        InputSimulator::Press(from);
        co_await engine::NextFrame();
        for (int i = 1; i <= 20; ++i) {
            InputSimulator::MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / 20.f));
            co_await engine::NextFrame();
        }
        engine::Routine still = Frames(10);
        co_await still;
        InputSimulator::Release(to);
        engine::Routine snap = Frames(kSecond / 2);
        co_await snap;
    }
    SelectImageScene* h = Home();
    if (h && h->scrollView && h->scrollView->currentPage() != target)
        engine::Log::Warning(engine::Format("autoplay: the piece picker stayed at page {0}", h->scrollView->currentPage()));
    h = Home();
    if (!h || !Shown(h->btnPlay.Get())) {
        Fail("the preview has no Play button");
        co_return;
    }
    // A player whose tap did nothing taps again: give a tap a few seconds (an interstitial may
    // come first and is closed meanwhile), then try once or twice more while the preview shows.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) engine::Log::Warning("autoplay: Play opened nothing yet; tapping it again");
        engine::Routine play = Tap(Centre(h->btnPlay.Get()));
        co_await play;
        // Time under an interstitial does not count: the tap did something.
        for (int i = 0, shown = 0; i < 5 * kSecond && shown < 60 * kSecond && !Game(); ++shown) {
            if (shown % 15 == 14) CloseAd();
            if (!engine::GameObject::Find("InterstitialPage")) ++i;
            co_await engine::NextFrame();
        }
        h = Home();
        if (Game() || !h || !Shown(h->btnPlay.Get())) break;
    }
}

engine::Routine FlowAutoplay::PlayGame() {
    engine::Routine open = WaitFor([] { return Game() != nullptr; }, 15 * kSecond, "Play opened no game");
    co_await open;
    if (stuck_) co_return;
    GameplayController* game = Game();
    gameStartFrame_ = frames_;
    gameStartEngineMs_ = engineMilliseconds ? engineMilliseconds() : 0;
    // The picture's own name, the last part of its address.
    std::string picture = ResourceManager::Get()->urlImage;
    picture = picture.substr(picture.find_last_of('/') + 1);
    picture = picture.substr(0, picture.find('.'));
    const int pieces = PieceSizes::At(ResourceManager::curTileSizeIndex).pieces;
    engine::Ref<GameplayController> ref = game;
    // A piece that misses its place goes back to the tray, and a fresh pass picks it up again.
    // Self-play has the pointer meanwhile and gets ads out of its way itself: a tap from here
    // would land in the middle of one of its drags.
    for (int pass = 0; pass < 3 && ref && StateOf(ref.Get()) != JigsawGameStates::COMPLETED; ++pass) {
        engine::Ref<SelfPlay> bot = ref->gameObject()->AddComponent<SelfPlay>();
        bot->scene = ref;
        engine::Routine played = WaitFor(
            [ref, bot] { return !ref || !bot || bot->finished() || StateOf(ref.Get()) == JigsawGameStates::COMPLETED; },
            600 * kSecond, "the game of " + picture + " never ended", false);
        co_await played;
        if (stuck_) co_return;
        engine::Routine end = Frames(2 * kSecond);
        co_await end;
        if (SelfPlay* done = bot.Get()) engine::Destroy(done);
    }
    if (!ref || StateOf(ref.Get()) != JigsawGameStates::COMPLETED) {
        Fail("the game of " + picture + " did not end: a piece was left off its place");
        co_return;
    }
    engine::Routine popup = WaitFor([ref] { return ref && Shown(ref->winPopup.Get()); }, 30 * kSecond,
                                    "no end-of-game popup");
    co_await popup;
    if (stuck_) co_return;
    engine::Routine look = Frames(kSecond / 2);
    co_await look;
    if (ref && Shown(ref->claimbtn.Get())) {
        engine::Routine claim = Tap(Centre(ref->claimbtn.Get()));
        co_await claim;
    }
    engine::Routine next = WaitFor([ref] { return ref && Shown(ref->btnNext1.Get()); }, 30 * kSecond,
                                   "the next pictures never came up");
    co_await next;
    if (stuck_) co_return;
    Report(picture, pieces);
}

void FlowAutoplay::Report(const std::string& picture, int pieces) {
    ++played_;
    const long long frames = frames_ - gameStartFrame_;
    std::string engineTime;
    if (engineMilliseconds && frames > 0)
        engineTime = engine::Format(", engine {0} ms a frame",
                                    (engineMilliseconds() - gameStartEngineMs_) / static_cast<double>(frames));
    std::printf("autoplay: game %d of %d: %s, %d pieces, %lld frames%s, peak memory %.0f MB, %zu objects\n", played_,
                games, picture.c_str(), pieces, frames, engineTime.c_str(), PeakMegabytes(),
                engine::World::Current().objectCount());
    std::fflush(stdout);
}

engine::Routine FlowAutoplay::Run() {
    engine::Routine home = ReachHome();
    co_await home;
    while (!stuck_ && played_ < games) {
        // Every other game takes the picture the last one suggested, as a player often does.
        if (!(fromSuggestion_ && PreviewOpen(Home()))) {
            engine::Routine pick = ChooseFromGrid();
            co_await pick;
            if (stuck_) break;
        }
        engine::Routine start = ChooseCountAndPlay();
        co_await start;
        if (stuck_) break;
        engine::Routine play = PlayGame();
        co_await play;
        if (stuck_ || played_ >= games) break;

        engine::Routine look = Frames(2 * kSecond);
        co_await look;
        fromSuggestion_ = Random(2) == 0;
        GameplayController* game = Game();
        if (!game) {
            Fail("the game closed before its end panel was used");
            break;
        }
        // The suggestion opens its preview at home; "more puzzles" the home screen as it was.
        ui::Button* leave = fromSuggestion_ ? game->btnNext1.Get() : game->btnMorePuzzle.Get();
        if (!Shown(leave)) {
            leave = game->btnNext1.Get();
            fromSuggestion_ = true;
        }
        engine::Routine tap = Tap(Centre(leave));
        co_await tap;
        engine::Routine back = WaitFor([] { return Home() != nullptr && Game() == nullptr; }, 20 * kSecond,
                                       "the home screen did not come back");
        co_await back;
        engine::Routine settle = Frames(kSecond);
        co_await settle;
    }
    if (!stuck_) vantor::PlatformUtility::QuitApplication();
}
