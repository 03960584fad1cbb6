/*
 * Times the layout pass of a canvas holding a tile grid and a row list, first at a fixed screen
 * size and then with the size alternating. BuildGrid and BuildList each fill a content rectangle
 * made by Content, and the timed loops then call ForceUpdateLayout without stepping the world or
 * drawing. Each benchmark declares its World before creating objects. The screen size is global
 * state shared by both, so it has to be left at the usual values.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;
using namespace engine::ui;

// A scroll-view content pinned to the top of a full-screen viewport, growing downwards.
RectTransform* Content(RectTransform* canvas, const char* name) {
    RectTransform* viewport = RectOf(CreateUI(std::string(name) + "Viewport", canvas));
    // Zero margins on all four sides: the viewport fills the canvas and follows its size.
    viewport->Stretch(0, 0, 0, 0);
    RectTransform* content = RectOf(CreateUI(name, viewport));
    // Anchored along the parent's whole top edge, so a width delta of 0 means exactly the
    // viewport's width. With the pivot at the top, a change in height moves the bottom edge and
    // leaves the top in place.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    content->SetAnchoredPosition({0, 0});
    // The height comes from the layout group that the caller adds to this same object; the 0 set
    // above is just a starting value.
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return content;
}

// The picture grid: tiles with a picture, a progress badge and a lock mark anchored inside.
void BuildGrid(RectTransform* canvas, int entries) {
    RectTransform* content = Content(canvas, "Grid");
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {320, 320};
    grid->spacing = {20, 20};
    grid->padding = {20, 20, 20, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Three columns need 3 * 320 + 2 * 20 + 40 = 1040 units of width. 400 tiles make 133 full rows
    // and a last one with a single tile.
    grid->constraintCount = 3;
    grid->childAlignment = TextAnchor::UpperCenter;
    for (int i = 0; i < entries; ++i) {
        RectTransform* tile = RectOf(CreateUI("Tile", content));
        // The tile carries no layout group, so its children are placed by their own anchors. A
        // margin of 8 leaves a 304 x 304 picture in a 320 tile.
        RectOf(CreateUI("Picture", tile))->Stretch(8, 8, 8, 8);
        RectTransform* badge = RectOf(CreateUI("Badge", tile));
        badge->SetAnchors({1, 1}, {1, 1});
        badge->SetSizeDelta({80, 40});
        RectOf(CreateUI("Lock", tile))->SetSizeDelta({64, 64});
    }
}

// A list of rows, each an icon and a label side by side.
void BuildList(RectTransform* canvas, int entries) {
    RectTransform* content = Content(canvas, "List");
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = 12;
    list->padding = {24, 24, 24, 24};
    // Rows keep their preferred height and don't share out spare space.
    list->childForceExpandHeight = false;
    for (int i = 0; i < entries; ++i) {
        RectTransform* rowRect = RectOf(CreateUI("Row", content));
        auto* row = rowRect->gameObject()->AddComponent<HorizontalLayoutGroup>();
        row->spacing = 16;
        // Has to be off so that the icon stays 96 wide and the leftover width goes to the label,
        // the one child with a flexible width.
        row->childForceExpandWidth = false;
        row->childAlignment = TextAnchor::MiddleLeft;
        auto* icon = CreateUI("Icon", rowRect)->AddComponent<LayoutElement>();
        icon->SetPreferredWidth(96);
        icon->SetPreferredHeight(96);
        auto* label = CreateUI("Label", rowRect)->AddComponent<LayoutElement>();
        // Lower than the icon, so the icon's 96 decides the row's preferred height.
        label->SetPreferredHeight(48);
        label->SetFlexibleWidth(1);
    }
}

// One frame's layout of a screen holding a 400-tile grid and a 400-row list.
void BM_LayoutPass_GridAndList(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warning);
    World world;
    // Set before the canvas exists, so that the first layout already sees this size.
    Screen::width = 540;
    Screen::height = 960;
    GameObject* root = CreateUI("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    const int n = static_cast<int>(state.range(0));
    BuildGrid(RectOf(root), n);
    BuildList(RectOf(root), n);
    // An untimed pass settles the new tree; the loop then measures repeated passes over unchanged
    // content.
    canvas->ForceUpdateLayout();
    for (auto _ : state) canvas->ForceUpdateLayout();
    // Each pass lays out n tiles and n rows, hence 2 * n: 800 entries for an argument of 400. The
    // inverted rate is time per entry, shown in seconds with an SI prefix.
    state.counters["ns_per_entry"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutPass_GridAndList)->Arg(400)->Unit(benchmark::kMicrosecond);

// The same while the screen keeps changing size, so every rectangle moves each pass.
void BM_LayoutPass_GridAndListResizing(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warning);
    World world;
    GameObject* root = CreateUI("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    const int n = static_cast<int>(state.range(0));
    BuildGrid(RectOf(root), n);
    BuildList(RectOf(root), n);
    int frame = 0;
    for (auto _ : state) {
        // Alternates between 540 x 960 and 720 x 1600. The proportions change along with the size,
        // so the difference is more than a uniform scale.
        Screen::width = 540 + (frame & 1) * 180;
        Screen::height = 960 + (frame & 1) * 640;
        ++frame;
        canvas->ForceUpdateLayout();
    }
    // Puts the global size back for whatever runs next in this process.
    Screen::width = 540;
    Screen::height = 960;
}
BENCHMARK(BM_LayoutPass_GridAndListResizing)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
