#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/audio/AudioResources.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageResources.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/scenes/StartScenes.h"
#include "game/shell/ApplicationApp.h"
#include "game/shell/MySceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIObject.h"
#include "game/catalog/ImageData.h"
#include "game/play/CameraMovement.h"
#include "game/play/GameplayController.h"
#include "game/play/JigsawGame.h"
#include "game/play/Menu.h"
#include "game/play/TileMovement.h"
#include "game/play/TileMovementUI.h"
#include "game/progress/JigsawGameData.h"
#include "game/progress/LevelData.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataStore.h"
#include "game/resources/ResourceManager.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/home/HomeScene.h"
#include "support/WorldFixture.h"

namespace testing_support {

// The development play scene in a world of its own, with a fresh user folder: opens a picture
// with the given options, steps it to PLAYING, and finds pieces, their tray entries and their
// places on screen. What the game keeps for the whole run (the piece size, the running game's
// counters) is put back after each test; the flags of play are reset by each new scene.
class PlaySceneFixture : public WorldTest {
protected:
    storage_test::TempFolder folder;
    // Everything logged during the test; the sound manager writes every clip it plays here.
    storage_test::LogCapture log;
    GameplayController* scene = nullptr;
    JigsawGame* game = nullptr;

    void SetUp() override {
        // The sound manager says which clip it plays at the info level.
        previousLogLevel_ = engine::Log::MinLevel();
        engine::Log::SetMinLevel(engine::LogLevel::Info);
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        engine::Input::Reset();
        engine::ColliderPointer::Reset();
        engine::Random::InitState(7);
        engine::sdl::InstallSdlImageCodec();
        engine::RegisterImageResources();
        engine::RegisterAudioResources();
        engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
        engine::Paths::SetPersistentDataPath(folder.path());
        engine::PlayerPrefs::Open(folder.path());
        PlayerDataStore::Unload();
        PlayerDataStore::SetFlushDelay(0.1);
        ResetStatics();
        PlayScene::Register();
        HomeScene::Register();
        StartScenes::Register();
        MySceneManager::Get().Reset();
        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        ApplicationApp::currentEventSystem = es->AddComponent<engine::ui::EventSystem>();
        world.endOfFrameServices.push_back([] { PlayerDataStore::Tick(); });
        world.endOfFrameServices.push_back([] { engine::PlayerPrefs::Tick(); });
    }

    void TearDown() override {
        engine::Input::Reset();
        engine::ColliderPointer::Reset();
        world.endOfFrameServices.clear();
        PlayerDataStore::Unload();
        PlayerDataStore::SetFlushDelay(PlayerDataStore::kDefaultFlushDelay);
        MySceneManager::Get().Reset();
        engine::PlayerPrefs::Close();
        engine::Paths::SetDataPath("");
        ResetStatics();
        engine::Log::SetMinLevel(previousLogLevel_);
    }

    static void ResetStatics() {
        ResourceManager::curTileSizeIndex = 0;
        JigsawGameData::Instance()->mTotalTilesInCorrectPosition = 0;
        JigsawGameData::Instance()->mSecondsSinceStart = 0;
    }

    // Builds the scene; the board itself comes 0.55 s of frames later.
    void Open(const PlayOptions& options) {
        ASSERT_NE(PlayScene::Open(options), nullptr);
        Bind();
    }

    // Loads the registered play scene again over the current one (the first scene's objects die,
    // the pools and the player's record stay).
    void Reopen(const PlayOptions& options) {
        ASSERT_NE(PlayScene::Open(options), nullptr);
        Bind();
    }

    void Bind() {
        scene = GameplayController::instance.Get();
        ASSERT_NE(scene, nullptr);
        game = scene->jigsaw.Get();
        ASSERT_NE(game, nullptr);
    }

    // Steps until the board plays and the cover that hides it while it is built has gone.
    bool StepToPlaying(int maxFrames = 180) {
        for (int i = 0; i < maxFrames; ++i) {
            if (State() == JigsawGameStates::PLAYING && CoverGone()) return true;
            Step();
        }
        return State() == JigsawGameStates::PLAYING && CoverGone();
    }

    void OpenAndPlay(const PlayOptions& options) {
        ASSERT_NO_FATAL_FAILURE(Open(options));
        ASSERT_TRUE(StepToPlaying()) << "the board never reached PLAYING";
    }

    bool CoverGone() const {
        engine::ui::Image* cover = scene ? scene->fadeEff.Get() : nullptr;
        return !cover || !cover->gameObject()->activeInHierarchy();
    }

    JigsawGameStates State() const {
        auto* s = game ? game->Fsm().GetCurrentState() : nullptr;
        return s ? s->ID() : JigsawGameStates::LOADING;
    }

    // The piece of the cell, or null.
    TileMovement* Piece(int x, int y) const {
        if (!game) return nullptr;
        for (TileMovement* tm : game->Pieces())
            if (tm->tile && tm->tile->xIndex == x && tm->tile->yIndex == y) return tm;
        return nullptr;
    }
    static TileMovementUI* Entry(TileMovement* tm) { return tm ? tm->tileUI.Get() : nullptr; }

    int InPlace() const {
        int n = 0;
        if (game)
            for (TileMovement* tm : game->Pieces()) n += tm->isInplace ? 1 : 0;
        return n;
    }
    static int Counter() { return JigsawGameData::Instance()->mTotalTilesInCorrectPosition; }
    static float TileSize() { return static_cast<float>(Puzzle::Tile::TileSize()); }

    // The player's record of the open picture at the open piece count (made when missing).
    static LevelData& Record() {
        ResourceManager* rm = ResourceManager::Get();
        return rm->playerData().getCurLevel(
            ImageData("", rm->urlImage, false, ImageData::getFileName(rm->urlImage)));
    }

    // Board and screen points (screen pixels from the lower left).
    static engine::Vector2 ScreenOf(engine::Vector3 board) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(board);
        return {s.x, s.y};
    }
    static engine::Vector3 BoardOf(engine::Vector2 screen) {
        engine::Vector3 w = engine::Camera::main()->ScreenToWorldPoint(engine::Vector3{screen.x, screen.y, 0});
        w.z = 0;
        return w;
    }
    // The board point under the middle of the piece's picture, however it is turned.
    static engine::Vector3 CellCentre(TileMovement* tm) {
        const float h = TileSize() / 2;
        engine::Vector3 c = tm->transform()->TransformPoint({h, h, 0});
        c.z = 0;
        return c;
    }
    static engine::Vector2 EntryCentre(TileMovementUI* entry) { return engine::ui::RectOf(entry)->worldRect().center(); }
    // How far above the finger a dragged piece rides, in screen pixels.
    static float LiftPixels() {
        return TileMovement::kLiftPixels * static_cast<float>(engine::Screen::height) / 1920.f;
    }
    static bool OverUI(engine::Vector2 screen) { return !engine::ui::EventSystem::RaycastAll(screen).empty(); }

    // Takes the piece out of the tray and lets it go at `position` on the board, as a drag out of
    // the tray does (the drop test included).
    static void DropOnBoard(TileMovement* tm, engine::Vector3 position) {
        tm->setActiveWorldScene(true);
        tm->transform()->SetPosition(position);
        tm->setInDesk(true);
        tm->checkDrop(true);
    }

    // The finger, through the same input path as the window.
    void MoveFinger(engine::Vector2 from, engine::Vector2 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            engine::InputSimulator::MoveTo(engine::Vector2::Lerp(from, to, static_cast<float>(i) / frames));
            Step();
        }
    }
    void Press(engine::Vector2 at) {
        engine::InputSimulator::MoveTo(at);
        engine::InputSimulator::Press(at);
        Step();
    }
    void Release(engine::Vector2 at) {
        engine::InputSimulator::Release(at);
        Step();
    }
    // A press and release one frame apart at the middle of the piece.
    void TapPiece(TileMovement* tm) {
        const engine::Vector2 at = ScreenOf(CellCentre(tm));
        ASSERT_FALSE(OverUI(at)) << "the piece lies under the UI";
        engine::InputSimulator::MoveTo(at);
        engine::InputSimulator::Tap(at);
        Step(3);
    }
    // Picks the piece up by its middle and moves it `by` on the board, held longer than a tap,
    // then lets go. The finger moves down by the lift so the piece lands exactly `by` away.
    void DragPieceBy(TileMovement* tm, engine::Vector3 by) {
        const engine::Vector3 grip = CellCentre(tm);
        const engine::Vector2 from = ScreenOf(grip);
        engine::Vector2 to = ScreenOf(grip + by);
        to.y -= LiftPixels();
        ASSERT_FALSE(OverUI(from)) << "the piece lies under the UI";
        ASSERT_FALSE(OverUI(to)) << "the drop point lies under the UI";
        Press(from);
        MoveFinger(from, to, 10);
        // Pieces follow at a limited speed: let it catch up, well past a tap's length.
        Step(20);
        Release(to);
        Step();
    }

    // How many times the sound manager has started the clip so far.
    int Played(const std::string& clip) const {
        const std::string all = log.All();
        const std::string line = "play soundddd " + clip;
        int n = 0;
        for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + line.size())) ++n;
        return n;
    }

private:
    engine::LogLevel previousLogLevel_ = engine::LogLevel::Warning;
};

}  // namespace testing_support
