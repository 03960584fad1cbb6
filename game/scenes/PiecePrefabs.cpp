#include "game/scenes/PiecePrefabs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/catalog/PieceSizes.h"
#include "game/geometry/Tile.h"
#include "game/play/TileMovement.h"
#include "game/play/TileMovementUI.h"
#include "game/resources/PiecePools.h"
#include "game/scenes/PieceMaskLayout.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

GameObject* BuildPiece(Transform* parent, int sizeIndex) {
    const float T = static_cast<float>(Puzzle::Tile::TileSizeAt(sizeIndex));
    GameObject* root = GameObject::Create("TileObject", parent);
    // Draws nothing; its order is the piece's, so the topmost piece catches the pointer.
    auto* rootRenderer = root->AddComponent<engine::SpriteRenderer>();
    rootRenderer->SetSortingLayerName("Tiles");
    auto* collider = root->AddComponent<engine::BoxCollider2D>();
    // The cell and a little of its tabs, so a piece is easy to pick up by its knobs.
    collider->size = {T * 1.2f, T * 1.2f};
    collider->offset = {T / 2, T / 2};

    auto* picture = GameObject::Create("Picture", root->transform())->AddComponent<engine::SpriteRenderer>();
    picture->SetSortingLayerName("Tiles");
    picture->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;

    auto* mask = GameObject::Create("Mask", root->transform())->AddComponent<engine::SpriteMask>();
    mask->SetSortingLayerName("Tiles");
    mask->isCustomRangeActive = true;

    auto* depth = GameObject::Create("Depth", root->transform())->AddComponent<engine::SpriteRenderer>();
    depth->SetSortingLayerName("Tiles");

    auto* eff = GameObject::Create("white", root->transform())->AddComponent<engine::SpriteRenderer>();
    eff->SetSortingLayerName("Tiles");
    eff->color = {1, 1, 1, 0};
    eff->gameObject()->SetActive(false);

    auto* tm = root->AddComponent<TileMovement>();
    tm->mSpriteRenderer = picture;
    tm->sprMask = mask;
    tm->sprMaskMain = mask;
    tm->sprDepth = depth;
    tm->sprEff = eff;
    tm->collider = collider;
    return root;
}

GameObject* BuildEntry(Transform* parent) {
    const float slot = PiecePrefabs::kSlotSize;
    GameObject* root = ui::CreateUI("TileObject_UI", parent);
    root->tag = TileMovementUI::kDeskTag;
    ui::RectOf(root)->SetSizeDelta({slot, slot});
    auto* group = root->AddComponent<ui::CanvasGroup>();
    // The hit area: the whole slot, invisible, so a piece is easy to grab between its knobs.
    auto* hit = root->AddComponent<ui::Image>();
    hit->color = {1, 1, 1, 0};
    auto* selectable = root->AddComponent<ui::Selectable>();
    selectable->transition = ui::Selectable::Transition::None;

    GameObject* content = ui::CreateUI("Content", root->transform());
    ui::RectOf(content)->SetSizeDelta({0, 0});

    GameObject* maskObj = ui::CreateUI("Mask", content->transform());
    maskObj->tag = TileMovementUI::kDeskTag;
    auto* maskImage = maskObj->AddComponent<ui::Image>();
    maskImage->raycastTarget = false;
    maskObj->AddComponent<ui::Mask>()->showMaskGraphic = false;

    GameObject* pictureObj = ui::CreateUI("Picture", maskObj->transform());
    auto* picture = pictureObj->AddComponent<ui::Image>();
    picture->raycastTarget = false;

    GameObject* depthObj = ui::CreateUI("Depth", content->transform());
    auto* depth = depthObj->AddComponent<ui::Image>();
    depth->raycastTarget = false;

    GameObject* check = ui::CreateUI("Check", root->transform());
    auto* checkRect = ui::RectOf(check);
    checkRect->SetAnchors({1, 1}, {1, 1});
    checkRect->SetSizeDelta({64, 64});
    checkRect->SetAnchoredPosition({-28, -28});
    auto* badge = check->AddComponent<ui::Image>();
    badge->sprite = Skin::Instance().circle();
    badge->color = Palette::success;
    badge->raycastTarget = false;
    UiKit::Icon("Tick", check->transform(), Icons::check, TypeScale::iconSmall, Palette::textLight)->raycastTarget =
        false;
    check->SetActive(false);

    auto* entry = root->AddComponent<TileMovementUI>();
    entry->canvasGroup = group;
    entry->fakeMainImage = hit;
    entry->img = picture;
    entry->maskSpr = maskImage;
    entry->depthSprite = depth;
    entry->checkSelected = check;
    entry->content = content->transform();
    entry->selectable = selectable;
    return root;
}

// An atlas is two 1880-pixel PNGs, most of a scene's start-up if decoded there: both decode on
// worker threads while the scene is built and its first frames drawn, and the board (built a
// moment later) is the first to read them. They decode straight into what they hold: the masks
// one byte a pixel (white with alpha: 3.5 MB at 400 pieces instead of 14), the shading in colour
// (its pixels are read as RGBA8 by whoever paints with them).
std::shared_ptr<engine::Texture2D> LoadAtlas(const std::string& path, engine::TextureFormat format) {
    if (std::optional<std::string> file = engine::Resources::Resolve(path))
        if (std::optional<std::vector<uint8_t>> bytes = engine::FileSystem::ReadBytes(*file)) {
            if (auto texture = engine::Texture2D::DecodeInBackground(std::move(*bytes), path, format))
                return texture;
            engine::Log::Error(path + " is not a PNG of an acceptable size");
        }
    return nullptr;
}

PeiceData LoadSprites(int sizeIndex) {
    PeiceData data;
    const std::string k = std::to_string(sizeIndex);
    auto layoutText = engine::Resources::Load<engine::TextAsset>("Masks/layout_" + k);
    auto masks = LoadAtlas("Masks/mask_" + k, engine::TextureFormat::Alpha8);
    auto shades = LoadAtlas("Masks/shade_" + k, engine::TextureFormat::RGBA32);
    if (!layoutText || !masks || !shades) {
        engine::Log::Error("piece sprites of size " + k + " are missing from Masks/");
        return data;
    }
    const int numTile = Puzzle::Tile::NumTileAt(sizeIndex);
    const size_t count = static_cast<size_t>(numTile * numTile);
    std::string error;
    size_t skipped = 0;
    // Both atlases are cut by the same rects.
    const int atlasWidth = std::min(masks->width(), shades->width());
    const int atlasHeight = std::min(masks->height(), shades->height());
    const std::optional<std::vector<PieceMaskLayout::Piece>> layout =
        PieceMaskLayout::Parse(layoutText->text, count, atlasWidth, atlasHeight, error, skipped);
    if (!layout) {
        engine::Log::Error("Masks/layout_" + k + " does not describe the pieces: " + error);
        return data;
    }
    if (skipped > 0)
        engine::Log::Warning(
            engine::Format("Masks/layout_{0}: {1} piece entries cannot be used", k, skipped));
    data.lstSpr.resize(count);
    data.depth.resize(count);
    for (const PieceMaskLayout::Piece& piece : *layout) {
        data.lstSpr[static_cast<size_t>(piece.index)] =
            engine::Sprite::Create(masks, piece.rect, piece.pivot, 1.f);
        data.depth[static_cast<size_t>(piece.index)] =
            engine::Sprite::Create(shades, piece.rect, piece.pivot, 1.f);
    }
    return data;
}

}  // namespace

const PeiceData& PiecePrefabs::Sprites(int sizeIndex) {
    // Two sizes at most stay loaded (a size's atlases are some 28 MB): the one played and the one
    // asked before it (the home screen's tutorial, say). A scene keeps its own copy of the
    // sprites, so dropping a size here never takes them from a board in play.
    static std::array<PeiceData, 6> cache;
    static std::array<int, 6> lastAsked{};
    static int asks = 0;
    const size_t k = static_cast<size_t>(std::clamp(sizeIndex, 0, 5));
    lastAsked[k] = ++asks;
    if (cache[k].lstSpr.empty()) cache[k] = LoadSprites(static_cast<int>(k));
    std::vector<size_t> loaded;
    for (size_t i = 0; i < cache.size(); ++i)
        if (!cache[i].lstSpr.empty()) loaded.push_back(i);
    std::sort(loaded.begin(), loaded.end(), [](size_t a, size_t b) { return lastAsked[a] > lastAsked[b]; });
    for (size_t i = 2; i < loaded.size(); ++i) cache[loaded[i]] = {};
    return cache[k];
}

void PiecePrefabs::Register() {
    for (int k = 0; k < PieceSizes::kCount; ++k) {
        engine::Prefab::Register(PiecePools::Pieces(k), [k](Transform* parent) { return BuildPiece(parent, k); });
        engine::Prefab::Register(PiecePools::Entries(k), [](Transform* parent) { return BuildEntry(parent); });
    }
}
