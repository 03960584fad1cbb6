/*
 * Drives one puzzle from building the board to the closing animation. loadGamePLay registers the
 * five states and enters LOADING, whose Enter builds the board through LoadLevel and whose Tick
 * calls OnFinishedLoading once the board is ready. The play button then leads through SCRAMBLING
 * to PLAYING, where the clock runs. Each piece that reports its place goes through OnTileOnPlace,
 * which saves it, counts it and ends the game on the last one. The count and the seconds live in
 * the shared JigsawGameData, the saved progress in the player data.
 */
#include "game/play/JigsawGame.h"

#include "game/catalog/PieceSizes.h"
#include "game/services/AdmobManager.h"
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraTweens.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/catalog/CatalogLookups.h"
#include "game/play/CameraMovement.h"
#include "game/play/GameplayController.h"
#include "game/play/Menu.h"
#include "game/play/StateCompleted.h"
#include "game/play/StateLoading.h"
#include "game/play/StatePlaying.h"
#include "game/play/StateScrambling.h"
#include "game/play/StateWaiting.h"
#include "game/play/TileMovement.h"
#include "game/play/TileMovementUI.h"
#include "game/progress/JigsawGameData.h"
#include "game/resources/AudioUtility.h"
#include "game/resources/PiecePools.h"
#include "game/resources/ResourceManager.h"

using namespace engine::tween;
using engine::Vector3;

namespace {

// Null without a main camera or when that camera has no CameraMovement, so callers test the
// result.
vantor::CameraMovement* Framing() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->gameObject()->GetComponent<vantor::CameraMovement>() : nullptr;
}

}  // namespace

// Takes a snapshot of the children, so callers may move or reparent pieces while they loop over
// the result. Children without a TileMovement are left out, which makes the reserved size an upper
// bound.
std::vector<TileMovement*> JigsawGame::Pieces() const {
    std::vector<TileMovement*> out;
    engine::Transform* t = transform();
    out.reserve(static_cast<size_t>(t->childCount()));
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* tm = t->GetChild(i)->gameObject()->GetComponent<TileMovement>()) out.push_back(tm);
    return out;
}

// Reads the shared counter that OnTileOnPlace raises; it does not inspect the pieces.
int JigsawGame::placedCount() const {
    return JigsawGameData::Instance()->mTotalTilesInCorrectPosition;
}

void JigsawGame::ClearBoardPieceList(size_t capacity) {
    if (GameplayController* s = scene.Get()) {
        s->listTileInMap.clear();
        s->listTileInMap.reserve(capacity);
    }
}

void JigsawGame::AddToBoardPieceList(const std::shared_ptr<Puzzle::Tile>& tile) {
    if (GameplayController* s = scene.Get()) s->listTileInMap.push_back(tile);
}

// The piece gets its tile and the scene's shared options here; without a scene the context passed
// on is null.
void JigsawGame::OnPieceCreated(const std::shared_ptr<Puzzle::Tile>& tile, engine::GameObject& piece) {
    GameplayController* s = scene.Get();
    if (auto* tm = piece.GetComponent<TileMovement>()) tm->init(tile, s ? s->context : nullptr);
}

// ResourceManager's curImage must already be the chosen picture: the board source, the finished
// image and the hint image are all taken from it here.
void JigsawGame::loadGamePLay() {
    ResourceManager* rm = ResourceManager::Get();
    mBaseSpriteOpaque = rm->curImage;
    if (auto* f = finishImg.Get()) f->sprite = rm->curImage;
    if (auto* h = hintImge.Get()) h->sprite = rm->curImage;

    // All states are registered before the first one is selected, because the machine can only
    // enter a state it holds.
    fsm_.Add(std::make_unique<StateLoading>(this));
    fsm_.Add(std::make_unique<StateWaiting>(this));
    fsm_.Add(std::make_unique<StateScrambling>(this));
    fsm_.Add(std::make_unique<StatePlaying>(this));
    fsm_.Add(std::make_unique<StateCompleted>(this));
    fsm_.SetCurrentState(JigsawGameStates::LOADING);

    if (Menu* m = menu.Get()) m->OnClickPlay.AddListener(this, [this] { OnClickBtnScramble(); });

    const float T = static_cast<float>(Puzzle::Tile::TileSize());
    if (auto* bg = sprBg.Get()) {
        // The back of every frame, with the pieces put in place over it.
        bg->backdrop = true;
        bg->drawMode = engine::SpriteDrawMode::Sliced;
        // Sized in whole tiles: a board of 10 by 8 with T = 100 would give 1000 by 800. The shift
        // by Padding below is the same on both axes.
        bg->size = {NumTilesX() * T, NumTilesY() * T};
        bg->transform()->SetLocalPosition({static_cast<float>(Puzzle::Tile::Padding),
                                           static_cast<float>(Puzzle::Tile::Padding), 0});
    }
    if (auto* border = sprBorder.Get()) {
        // Border and finished image start see-through, and the border 5% too large;
        // BuildClosingAnimation brings them to full colour and normal scale.
        border->color = Puzzle::Tile::TransparentColor;
        border->transform()->SetLocalScale({1.05f, 1.05f, 1.05f});
    }
    if (auto* f = finishImg.Get()) f->color = {1, 1, 1, 0};
}

void JigsawGame::OnClickBtnScramble() {
    fsm_.SetCurrentState(JigsawGameStates::SCRAMBLING);
}

// Called on entering LOADING. The sorting list and the placed count are shared between boards, so
// both are emptied before any new piece exists.
void JigsawGame::LoadLevel() {
    buildStartedMs_ = engine::RenderPipeline::MsSinceStart();
    Puzzle::Tile::TilesSorting.Clear();
    JigsawGameData& data = *JigsawGameData::Instance();
    ImageFilename = data.mFilename;
    data.mTotalTilesInCorrectPosition = 0;
    // The board knows how many copies it takes: pools made to size, instead of doubling up to
    // 512 for a board of 400.
    const int pieces = Puzzle::Tile::numTile() * Puzzle::Tile::numTile();
    const int k = ResourceManager::curTileSizeIndex;
    PiecePools::KeepOnly(k);
    ResourceManager::Get()->InitPool(PiecePools::Pieces(k), pieces, PoolInflationType::INCREMENT);
    ResourceManager::Get()->InitPool(PiecePools::Entries(k), pieces, PoolInflationType::INCREMENT);
    BuildJigsawBoard();
    // Framing comes after the build and uses the board's tile counts.
    if (auto* framing = Framing()) framing->RePositionCamera(NumTilesX(), NumTilesY(), 200);
}

void JigsawGame::FetchCurLevel() {
    // Re-fetched on every use: the record's list of levels may move when a level is added.
    ResourceManager* rm = ResourceManager::Get();
    // A picture that the catalogue does not know still gets a record, made from its URL and the
    // file name taken from it, so its progress can be kept as well.
    std::optional<ImageData> img = CatalogLookups::getImageDataByURL(rm->urlImage);
    ImageData record = img ? *img : ImageData("", rm->urlImage, false, ImageData::getFileName(rm->urlImage));
    curLevel = &rm->playerData().getCurLevel(record);
}

// Reached from StateLoading::Tick. Moving on to WAITING here takes the machine out of LOADING, so
// the tick stops asking and a board is finished once.
void JigsawGame::OnFinishedLoading() {
    engine::Log::Info(engine::Format("board of {0} pieces built {1} ms after start",
                                     NumTilesX() * NumTilesY(),
                                     static_cast<int>(engine::RenderPipeline::MsSinceStart())));
    StartRoutine(ReportBoardDrawn());
    fsm_.SetCurrentState(JigsawGameStates::WAITING);
    pieceList_.clear();
    for (auto& column : mTileObjects)
        for (auto& go : column)
            if (auto* tm = go ? go->GetComponent<TileMovement>() : nullptr) {
                // Listeners are attached before the saved pieces are restored below, so a piece
                // that reports its place during the restore is counted by OnTileOnPlace too.
                tm->OnTileInPlace.AddListener(this, [this](TileMovement* piece) { OnTileOnPlace(piece); });
                pieceList_.emplace_back(tm);
            }

    JigsawGameData& data = *JigsawGameData::Instance();
    if (Menu* m = menu.Get()) {
        m->SetTotalTiles(NumTilesX() * NumTilesY());
        m->SetTilesInPlace(data.mTotalTilesInCorrectPosition);
        m->SetTimeInSeconds(data.mSecondsSinceStart);
    }
    vantor::CameraMovement::SetCameraPanning(true);

    FetchCurLevel();
    // A picture already at 100% starts over. The reset has to come before the list is copied, or
    // the old names would put every piece straight back.
    if (curLevel->getPercent() >= 1.f) ResourceManager::Get()->playerData().resetLevel(*curLevel);
    // A copy: putting a piece in place appends to the record's list.
    const std::vector<std::string> saved = curLevel->tiledInPlace;
    for (TileMovement* tm : Pieces()) {
        if (tm->isInplace) continue;
        // Pieces are matched by object name, the same key OnTileOnPlace saves, so changing how
        // pieces are named would lose the progress of existing saves.
        if (std::find(saved.begin(), saved.end(), tm->gameObject()->name) != saved.end()) tm->setInDestinationPos();
        tm->initCompleted();
    }
    // Names the record the board reads and writes, for whoever checks a log against a save.
    engine::Log::Info(engine::Format("playing {0} at {1} pieces, {2} in place from before", curLevel->url,
                                     NumTilesX() * NumTilesY(), saved.size()));

    GameplayController* scene = this->scene.Get();
    if (engine::ui::Image* cover = scene ? scene->fadeEff.Get() : nullptr) {
        // The callback runs about 0.3 s later (0.1 delay plus 0.2 fade), so it holds a Ref and
        // checks it rather than keeping the raw pointer.
        engine::Ref<engine::ui::Image> coverRef = cover;
        DOFade(cover, 0.f, 0.2f)->SetDelay(0.1f)->OnComplete([coverRef] {
            if (AdmobManager* ads = AdmobManager::Instance.Get()) ads->ShowAdaptiveBanner();
            if (auto* c = coverRef.Get()) c->gameObject()->SetActive(false);
        });
    }
}

engine::Routine JigsawGame::ReportBoardDrawn() {
    // The frame the board was built in has been drawn: what a player waits for, less the scene's
    // own pause before it builds.
    co_await engine::WaitForEndOfFrame();
    // With a build begun at 2000 ms and a frame drawn at 2350 ms, the line reports 2350 and 350.
    const double now = engine::RenderPipeline::MsSinceStart();
    engine::Log::Info(engine::Format(
        "board of {0} pieces drawn {1} ms after start, {2} ms after its build began",
        NumTilesX() * NumTilesY(), static_cast<int>(now), static_cast<int>(now - buildStartedMs_)));
}

// Moves no pieces; it only starts the routine that switches to PLAYING.
void JigsawGame::Shuffle() {
    StartRoutine(DelayedPlay());
}

engine::Routine JigsawGame::DelayedPlay() {
    // Shuffle is called from inside StateScrambling::Enter. The wait keeps the next state change
    // out of that call instead of nesting one change in another.
    co_await engine::WaitForSeconds(0);
    fsm_.SetCurrentState(JigsawGameStates::PLAYING);
}

// Stops a running clock first, so two Timer routines never add seconds side by side. The count
// itself is not reset, and a restarted clock carries on from it.
void JigsawGame::StartTimer() {
    if (timerRunning_) StopRoutine(timer_);
    timer_ = StartRoutine(Timer());
    timerRunning_ = static_cast<bool>(timer_);
}

void JigsawGame::StopTimer() {
    if (timerRunning_) StopRoutine(timer_);
    timerRunning_ = false;
}

// Waits before it counts, so the first second is added after a full second of play. The loop has
// no end of its own; StopTimer ends it.
engine::Routine JigsawGame::Timer() {
    for (;;) {
        co_await engine::WaitForSeconds(1);
        JigsawGameData& data = *JigsawGameData::Instance();
        data.mSecondsSinceStart += 1;
        if (Menu* m = menu.Get()) m->SetTimeInSeconds(data.mSecondsSinceStart);
    }
}

// Must run once for each piece, since the win test compares a plain counter with the board size.
// The piece is saved before anything else happens to it.
void JigsawGame::OnTileOnPlace(TileMovement* tm) {
    FetchCurLevel();
    ResourceManager::Get()->playerData().placePiece(*curLevel, tm->gameObject()->name);

    JigsawGameData& data = *JigsawGameData::Instance();
    data.mTotalTilesInCorrectPosition += 1;

    // A placed piece stops acting as a movable one and leaves the shared sorting list for the
    // layer of placed pieces.
    tm->SetEnabled(false);
    if (auto* ren = tm->gameObject()->GetComponent<engine::SpriteRenderer>()) {
        Puzzle::Tile::TilesSorting.Remove(ren);
        ren->SetSortingLayerName("TilesInPlace");
    }

    // On a 10 by 10 board the 100th call gets here. Entering COMPLETED leaves PLAYING, and that
    // exit stops the clock.
    if (data.mTotalTilesInCorrectPosition == NumTilesX() * NumTilesY()) {
        GameplayController* scene = this->scene.Get();
        if (scene) scene->PrepareToWin();
        ResourceManager* rm = ResourceManager::Get();
        rm->playerData().onLevelCompleted(rm->urlImage, ResourceManager::curTileSizeIndex);
        fsm_.SetCurrentState(JigsawGameStates::COMPLETED);
        vantor::AudioUtility::GetSound()->Play(vantor::SoundPaths::kCompleted);
        vantor::CameraMovement::SetCameraPanning(false);
        if (auto* framing = Framing()) framing->RePositionCamera(NumTilesX(), NumTilesY(), 200);
        if (scene) scene->onGameConpleted(1);
        BuildClosingAnimation();
    }
    // Comes after the win branch, so the counter also shows the last piece.
    if (Menu* m = menu.Get()) m->SetTilesInPlace(data.mTotalTilesInCorrectPosition);
}

void JigsawGame::BuildClosingAnimation() {
    auto seq = Sequence();
    // The target is fixed when the sequence is built: a camera size of 500 widens to 550.
    if (engine::Camera* cam = engine::Camera::main()) seq->Append(DOOrthoSize(cam, cam->orthographicSize * 1.1f, 1.f));
    seq->SetDelay(0.5f);
    if (auto* border = sprBorder.Get()) {
        seq->Append(DOColor(border, engine::Color::white(), 0.7f));
        // Joined to the colour change, so the border appears and shrinks from 1.05 to 1 over the
        // same 0.7 s.
        seq->Join(DOScale(border->transform(), Vector3{1, 1, 1}, 0.7f));
    }
    seq->SetDelay(0.7f);
    if (auto* f = finishImg.Get()) seq->Append(DOColor(f, engine::Color::white(), 0.7f));
    seq->AppendCallback([] {});
    seq->SetDelay(0.5f);
    engine::Ref<JigsawGame> self = this;
    // The board may be gone when the sequence gets here, so it is looked up again through the Ref
    // before it moves and the next-game panel is called.
    seq->AppendCallback([self] {
        JigsawGame* game = self.Get();
        if (!game) return;
        DOMoveY(game->transform(), 400.f, 1.f);
        if (GameplayController* scene = game->scene.Get()) scene->showNextGame(1);
    });
    seq->SetTarget(this);
}

// Places the first loose piece in child order, then hides its tray entry, paired by name: piece A
// belongs to entry A_UI. With no loose piece left the name stays empty and nothing changes.
void JigsawGame::hint() {
    std::string name;
    for (TileMovement* tm : Pieces()) {
        if (tm->isInplace) continue;
        name = tm->gameObject()->name;
        tm->setInDestinationPos();
        break;
    }
    GameplayController* scene = this->scene.Get();
    engine::ui::RectTransform* strip = scene ? scene->tileContainer.Get() : nullptr;
    if (name.empty() || !strip) return;
    const std::string entryName = name + "_UI";
    for (int i = 0; i < strip->childCount(); ++i) {
        engine::GameObject* entry = strip->GetChild(i)->gameObject();
        if (entry->activeSelf() && entry->name == entryName) {
            entry->SetActive(false);
            break;
        }
    }
}

// One loose border piece is enough for false; a board without any such piece gives true.
bool JigsawGame::isOutOfCornor() const {
    for (TileMovement* tm : Pieces())
        if (tm->tile && tm->tile->isCornor() && !tm->isInplace) return false;
    return true;
}

void JigsawGame::showCornor(bool isShowCornor) {
    engine::Log::Info("showCornor");
    for (TileMovement* tm : Pieces()) {
        if (tm->isInplace || !tm->tile) continue;
        // With the filter off every loose piece is shown; with it on only border pieces are.
        // Placed pieces are skipped above and keep their look.
        tm->setVisible(!isShowCornor || tm->tile->isCornor());
    }
}

void JigsawGame::setInDock() {
    engine::Transform* target = nullptr;
    for (TileMovement* tm : Pieces()) {
        if (tm->isInplace || !tm->isOutDest || !tm->gameObject()->activeSelf()) continue;
        // Looked up once, from the first piece that qualifies, so all pieces fly to the same spot.
        // Without a target nothing moves.
        if (!target) target = tm->getFarestObject();
        if (!target) return;
        engine::Ref<TileMovement> piece = tm;
        // The tray entry's screen point seen on the board.
        Vector3 to = tm->transform()->position();
        if (engine::Camera* cam = engine::Camera::main()) {
            Vector3 screen = target->position();
            // The target's position is read as a screen point and turned into a board point; the
            // piece keeps its own z. Without a camera the destination stays where the piece
            // already is.
            Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y});
            to = {world.x, world.y, to.z};
        }
        // The piece's flags change only when the 0.3 s flight ends.
        DOMove(tm->transform(), to, 0.3f)->OnComplete([piece] {
            if (TileMovement* p = piece.Get()) {
                p->setInDesk(false);
                p->setActiveWorldScene(false);
            }
        });
    }
}

void JigsawGame::addCoint(int value) {
    // The clamp keeps the table lookup in range. The value is a multiplier: 3 with a payout of 10
    // adds 30 coins.
    const int k = std::clamp(ResourceManager::curTileSizeIndex, 0, PieceSizes::kCount - 1);
    ResourceManager* rm = ResourceManager::Get();
    rm->playerData().addCoint(value * PieceSizes::At(k).payout);
    vantor::AudioUtility::GetSound()->Play(vantor::SoundPaths::kCoinCollect);
}

void JigsawGame::ReturnPiecesToPools() {
    ResourceManager* rm = ResourceManager::Get();
    for (TileMovement* tm : Pieces()) {
        // The entry goes first because it is reached through the piece, which is handed back right
        // after.
        if (TileMovementUI* ui = tm->tileUI.Get()) rm->ReturnObjectToPool(ui->gameObject(), ui->poolName());
        rm->ReturnObjectToPool(tm->gameObject(), tm->poolName());
    }
}

// Loading depends on this tick: StateLoading checks here whether the board is finished.
void JigsawGame::Update() {
    fsm_.Tick();
}

void JigsawGame::FixedUpdate() {
    fsm_.PhysicsTick();
}
