/*
 * Turns the active renderers into one ordered command list and plays it on a device. Build culls,
 * prepares and sorts the renderers, has all masked and shaded pictures composed in one batch, then
 * collects the commands; Draw sends them and closes the frame for the composition cache. Build has
 * to come before Draw, as Render does it, because Draw replays the stored list and finishes the
 * figures Build began.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
// Set while the process starts, before main.
const std::chrono::steady_clock::time_point kEngineLoaded = std::chrono::steady_clock::now();
}  // namespace

double RenderPipeline::MsSinceStart() {
    return MsSince(kEngineLoaded);
}

void RenderPipeline::Build() {
    auto start = std::chrono::steady_clock::now();
    RenderStats& stats = context_.stats;
    // The composition counters are added to during the frame, so they must start from zero here.
    stats = {};
    commands_.clear();
    visible_.clear();

    Camera* camera = Camera::main();
    clear_ = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    Rect view = camera ? camera->worldViewRect() : Rect{};
    for (Renderer* r : Renderer::All()) {
        if (!r->isActiveAndEnabled() || detail::ComponentCast<SpriteMask>(r)) continue;
        if (!r->isScreenSpace()) {
            // Without a camera, world-space renderers drop out here, which is what allows the
            // camera to be dereferenced when commands are built.
            if (!camera) continue;
            if (!r->worldBounds().Overlaps(view)) {
                ++stats.culled;
                continue;
            }
        }
        visible_.push_back(r);
    }
    // Layout may create or enable renderers: prepare on a copy of the list.
    for (Renderer* r : std::vector<Renderer*>(visible_)) r->PrepareFrame();
    // Sort keys read world positions: compute each once.
    std::vector<std::pair<SortKey, Renderer*>> keyed;
    keyed.reserve(visible_.size());
    for (Renderer* r : visible_) keyed.emplace_back(r->sortKey(), r);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    context_.CollectMasks();
    for (auto& [key, r] : keyed)
        if (auto* sr = detail::ComponentCast<SpriteRenderer>(r)) sr->RequestComposition(context_);
    // All requests are queued before this call, so the misses can be spread over threads and are
    // ready before any commands are built.
    context_.ComposePending();
    // The backdrop runs from the first command up to the first renderer not marked as part of it
    // that draws anything.
    backdropCount_ = 0;
    bool inBackdrop = true;
    for (auto& [key, r] : keyed) {
        const size_t before = commands_.size();
        if (r->isScreenSpace())
            r->BuildScreenCommands(context_, commands_);
        else
            r->BuildDrawCommands(*camera, context_, commands_);
        // Marked renderers adding 2 and 3 commands give a count of 5. An unmarked one that adds
        // nothing does not end the run; the first that adds a command does, and the count stays 5.
        if (!inBackdrop) continue;
        if (r->backdrop && !r->isScreenSpace())
            backdropCount_ = commands_.size();
        else if (commands_.size() > before)
            inBackdrop = false;
    }

    stats.renderers = static_cast<int>(keyed.size());
    stats.commands = static_cast<int>(commands_.size());
    stats.backdropCommands = static_cast<int>(backdropCount_);
    stats.buildMs = MsSince(start);
}

void RenderPipeline::Draw(RenderDevice& device) {
    auto start = std::chrono::steady_clock::now();
    device.BeginFrame(clear_);
    const std::span<const DrawCommand> all(commands_);
    // The list is split at the count, so every command is sent once, in order.
    if (backdropCount_ > 0) device.DrawBackdrop(all.first(backdropCount_));
    device.Draw(all.subspan(backdropCount_));
    device.EndFrame();
    // Comes after the device has finished the frame, because closing the cache's frame can destroy
    // textures the commands were drawn with.
    for (const Texture2D* gone : context_.EndFrame()) device.Forget(gone);
    context_.stats.rasterMs = MsSince(start);
    // Copied once the raster time is in, so these figures cover the whole frame and outlast the
    // reset in the next Build.
    last_ = context_.stats;
    // Frames before the first scene has anything to show are only the clear colour.
    if (!drawnOnce_ && !commands_.empty()) {
        drawnOnce_ = true;
        Log::Info(Format("first frame drawn {0} ms after start", static_cast<int>(MsSinceStart())));
    }
}

void RenderPipeline::Render(RenderDevice& device) {
    Build();
    Draw(device);
}

}  // namespace engine
