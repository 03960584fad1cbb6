/*
 * Composes sprites seen through masks and shader looks on the CPU and caches the pictures. Request
 * turns its inputs into a byte key and either finds an entry or queues a job for a new one;
 * ComposePending runs the queue, on worker threads if it is long, and Get then returns results by
 * ticket. EndFrame voids the tickets, ages out both caches and hands back the addresses of dropped
 * textures, so results must be read before it. Workers fill entries but do not touch the maps,
 * which stay with the calling thread.
 */
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/render/MaterialEffects.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteMask.h"

namespace engine {

// Held by unique_ptr in the map, so its address stays fixed through a rehash; tickets and queued
// jobs point at it and rely on that.
struct RenderContext::Entry {
    Composed result;
    int lastUsed = 0;
    bool ready = false;
};

// Its shared pointers keep the source texture and the mask sprites alive until the job has run.
struct RenderContext::Job {
    Entry* entry;
    std::shared_ptr<Texture2D> source;
    Rect spriteRect;
    Vector2 pivot;
    float ppu;
    SpriteMaskInteraction interaction;
    struct MaskData {
        std::shared_ptr<Sprite> sprite;
        Affine2D spriteToMask;
    };
    std::vector<MaskData> masks;
};

namespace {

void AppendBytes(std::string& key, const void* p, size_t n) { key.append(static_cast<const char*>(p), n); }
template <class T>
void Append(std::string& key, const T& v) {
    // Copies raw bytes, so it suits plain values without padding; a pointer adds its address, not
    // what it points at.
    AppendBytes(key, &v, sizeof v);
}
// Steps of 1/4096 let a placement with float noise find its cached entry: 0.5 and 0.50001 both
// give 2048.
int32_t Quantize(float v) { return static_cast<int32_t>(std::lround(v * 4096.f)); }

// Alpha of a mask sprite at a point in its local units, bilinear, zero outside the sprite.
struct MaskSampler {
    const uint8_t* px;
    int texW, texH;
    size_t bpp, alpha;   // bytes a texel, and where its alpha sits
    int rx, ry, rw, rh;  // sprite rect in texture pixels
    float ppu, offX, offY;

    // Keeps a raw pointer into the texture's pixels, so the sprite and its texture must outlive
    // the sampler.
    explicit MaskSampler(const Sprite& s) {
        const Texture2D& t = *s.texture();
        px = t.data().data();
        texW = t.width();
        texH = t.height();
        bpp = static_cast<size_t>(t.bytesPerPixel());
        alpha = static_cast<size_t>(AlphaOffset(t.format()));
        Rect r = s.rect();
        rx = static_cast<int>(std::floor(r.x));
        ry = static_cast<int>(std::floor(r.y));
        rw = static_cast<int>(std::lround(r.width));
        rh = static_cast<int>(std::lround(r.height));
        ppu = s.pixelsPerUnit();
        // The half pixel puts pixel centres on whole numbers. With width 100, pivot 0.5 and 100
        // pixels per unit, local x 0.005 becomes 0.5 + 49.5 = 50, exactly the centre of pixel 50.
        offX = s.pivot().x * r.width - 0.5f;
        offY = s.pivot().y * r.height - 0.5f;
    }
    // Alpha (0..255) of the mask pixel (x, y) inside its rect, 0 outside.
    int At(int x, int y) const {
        // Stops at the sprite's rect so that neighbours on a shared texture do not leak in; the
        // next test covers a rect that reaches past the texture.
        if (x < 0 || y < 0 || x >= rw || y >= rh) return 0;
        int tx = rx + x, ty = ry + y;
        if (tx < 0 || ty < 0 || tx >= texW || ty >= texH) return 0;
        // Rows are stored top first while y counts up from the bottom: in a texture 64 high, y 0
        // is row 63.
        return px[(static_cast<size_t>(texH - 1 - ty) * texW + tx) * bpp + alpha];
    }
    float Sample(Vector2 local) const {
        float fx = local.x * ppu + offX, fy = local.y * ppu + offY;
        int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        float ax = fx - x0, ay = fy - y0;
        // Neighbours outside the rect count as 0, so an opaque mask fades over its border pixel
        // and gives 0.5 right on the edge.
        float a = At(x0, y0) * (1 - ax) + At(x0 + 1, y0) * ax;
        float b = At(x0, y0 + 1) * (1 - ax) + At(x0 + 1, y0 + 1) * ax;
        return (a * (1 - ay) + b * ay) / 255.f;
    }
};

// Writes just the part of the sprite that can show, and reports where that part sits in the
// sprite's rect. It touches no shared state besides out, which lets jobs run side by side.
void RunJob(RenderContext::Composed& out, const std::shared_ptr<Texture2D>& source, Rect spriteRect, Vector2 pivot,
            float ppu, SpriteMaskInteraction interaction,
            const std::vector<std::pair<std::shared_ptr<Sprite>, Affine2D>>& masks) {
    const int sw = static_cast<int>(std::lround(spriteRect.width));
    const int sh = static_cast<int>(std::lround(spriteRect.height));
    const int sx = static_cast<int>(std::floor(spriteRect.x));
    const int sy = static_cast<int>(std::floor(spriteRect.y));
    const float pivX = pivot.x * spriteRect.width, pivY = pivot.y * spriteRect.height;

    // Only the part of the sprite under some mask can show when drawn inside masks.
    int x0 = 0, y0 = 0, x1 = sw, y1 = sh;
    if (interaction == SpriteMaskInteraction::VisibleInsideMask) {
        float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
        for (auto& [maskSprite, toMask] : masks) {
            Affine2D toSprite = toMask.Inverse();
            Rect mb = maskSprite->bounds();
            // A turned mask can have any corner as its extreme, so all four are mapped back into
            // the sprite's units and then into pixels from its lower-left corner.
            Vector2 c[4] = {toSprite.Apply({mb.xMin(), mb.yMin()}), toSprite.Apply({mb.xMax(), mb.yMin()}),
                            toSprite.Apply({mb.xMax(), mb.yMax()}), toSprite.Apply({mb.xMin(), mb.yMax()})};
            for (auto& v : c) {
                bx0 = std::min(bx0, v.x * ppu + pivX);
                bx1 = std::max(bx1, v.x * ppu + pivX);
                by0 = std::min(by0, v.y * ppu + pivY);
                by1 = std::max(by1, v.y * ppu + pivY);
            }
        }
        x0 = std::max(0, static_cast<int>(std::floor(bx0)));
        y0 = std::max(0, static_cast<int>(std::floor(by0)));
        x1 = std::min(sw, static_cast<int>(std::ceil(bx1)));
        y1 = std::min(sh, static_cast<int>(std::ceil(by1)));
    }
    // Nothing can show. The entry still becomes ready with a null texture, so the empty answer is
    // cached too.
    if (x1 <= x0 || y1 <= y0) {
        out.texture = nullptr;
        out.spriteRegion = {};
        return;
    }
    const int w = x1 - x0, h = y1 - y0;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    // A sprite kept in a small format (a mask shown through other masks) is composed in colour.
    std::vector<uint8_t> widened;
    if (source->format() != TextureFormat::RGBA32) widened = source->ToRGBA32();
    const uint8_t* src = widened.empty() ? source->data().data() : widened.data();
    const int texW = source->width(), texH = source->height();

    std::vector<MaskSampler> samplers;
    std::vector<Affine2D> toMask;
    // A mask placed pixel for pixel on the sprite (the usual case: a piece and its own mask) is
    // read directly, without filtering.
    std::vector<int> directDx, directDy;
    std::vector<bool> direct;
    for (auto& [maskSprite, m] : masks) {
        samplers.emplace_back(*maskSprite);
        toMask.push_back(m);
        const MaskSampler& s = samplers.back();
        // Needs no turn, no scaling and equal pixels per unit; together with a whole-pixel offset,
        // each sprite pixel then falls on one mask pixel.
        bool unit = std::fabs(m.a - 1) < 1e-4f && std::fabs(m.d - 1) < 1e-4f && std::fabs(m.b) < 1e-4f &&
                    std::fabs(m.c) < 1e-4f && std::fabs(s.ppu - ppu) < 1e-4f;
        // This is Sample's pixel position minus i, with the sprite's pixel centre put in. For a
        // sprite and mask both 100 wide with pivot 0.5 and no shift: -50 + 0.5 + 0 + 49.5 = 0.
        float dx = -pivX + 0.5f + m.tx * ppu + s.offX, dy = -pivY + 0.5f + m.ty * ppu + s.offY;
        bool aligned = std::fabs(dx - std::round(dx)) < 1e-3f && std::fabs(dy - std::round(dy)) < 1e-3f;
        direct.push_back(unit && aligned);
        directDx.push_back(static_cast<int>(std::lround(dx)));
        directDy.push_back(static_cast<int>(std::lround(dy)));
    }

    for (int j = y0; j < y1; ++j) {
        int ty = sy + j;
        // The output is also top row first, so the lowest sprite row goes to the end of the
        // buffer.
        uint8_t* row = pixels.data() + static_cast<size_t>(h - 1 - (j - y0)) * w * 4;
        for (int i = x0; i < x1; ++i) {
            int tx = sx + i;
            uint8_t* o = row + static_cast<size_t>(i - x0) * 4;
            // A sprite rect may reach past its texture; those pixels become transparent instead of
            // reading out of bounds.
            if (tx < 0 || ty < 0 || tx >= texW || ty >= texH) {
                std::memset(o, 0, 4);
                continue;
            }
            const uint8_t* p = src + (static_cast<size_t>(texH - 1 - ty) * texW + tx) * 4;
            float keepOut = 1.f;  // product of (1 - alpha): the union of the masks is 1 - keepOut
            for (size_t k = 0; k < samplers.size(); ++k) {
                float a;
                if (direct[k]) {
                    a = samplers[k].At(i + directDx[k], j + directDy[k]) / 255.f;
                } else {
                    Vector2 local{(i + 0.5f - pivX) / ppu, (j + 0.5f - pivY) / ppu};
                    a = samplers[k].Sample(toMask[k].Apply(local));
                }
                keepOut *= 1.f - a;
                // Once one mask is fully opaque here, further factors cannot change the product.
                if (keepOut <= 0.f) break;
            }
            // Two masks of alpha 0.5 leave keepOut at 0.25. A pixel of alpha 200 then gets 150
            // inside the masks and 50 outside them.
            float coverage = interaction == SpriteMaskInteraction::VisibleOutsideMask ? keepOut : 1.f - keepOut;
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
            o[3] = static_cast<uint8_t>(p[3] * coverage + 0.5f);
        }
    }
    auto tex = std::make_shared<Texture2D>(w, h, std::move(pixels));
    out.texture = std::move(tex);
    out.spriteRegion = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace

// Defined here, where Entry and Job are complete types, because destroying the unique_ptr members
// needs their full definitions.
RenderContext::RenderContext() = default;
RenderContext::~RenderContext() = default;

// Masks without a sprite or texture are left out, which Request depends on: it reads both without
// checking. The stored pointers are raw, so the list has to be rebuilt once a mask is gone.
void RenderContext::CollectMasks() {
    activeMasks_.clear();
    for (SpriteMask* m : SpriteMask::All()) {
        if (!m->isActiveAndEnabled() || !m->sprite || !m->sprite->texture()) continue;
        activeMasks_.push_back({m, m->worldBounds(), m->transform()->worldToLocal()});
    }
}

uint64_t RenderContext::Request(const std::shared_ptr<Sprite>& sprite, const std::vector<MaskUse>& masks,
                                SpriteMaskInteraction interaction, ShaderKind shader) {
    std::string key;
    key.reserve(40 + masks.size() * 40);
    Append(key, sprite.get());
    // The version makes an edited texture miss. Its old entry is no longer requested and ages out
    // in EndFrame.
    Append(key, sprite->texture()->version());
    Append(key, shader);
    Append(key, interaction);
    for (auto& m : masks) {
        const Sprite* ms = m.mask->sprite.get();
        Append(key, ms);
        Append(key, ms->texture()->version());
        const Affine2D& a = m.spriteToMask;
        // The key holds the mask's place relative to the sprite, not in the world. Masks are added
        // in list order, so the same masks in another order make another entry.
        for (float v : {a.a, a.b, a.c, a.d, a.tx, a.ty}) Append(key, Quantize(v));
    }
    uint64_t ticket = ++nextTicket_;
    auto it = entries_.find(key);
    // An entry queued earlier in the same frame is found here as well, so equal requests share one
    // job even before it has run.
    if (it != entries_.end()) {
        it->second->lastUsed = frame_;
        tickets_[ticket] = it->second.get();
        ++stats.compositionHits;
        return ticket;
    }
    auto entry = std::make_unique<Entry>();
    entry->lastUsed = frame_;
    auto job = std::make_unique<Job>();
    job->entry = entry.get();
    // The look is applied to the whole texture, so sprites cut from the same one share that work.
    job->source = shader == ShaderKind::Default ? sprite->texture() : Shaded(sprite->texture(), shader);
    job->spriteRect = sprite->rect();
    job->pivot = sprite->pivot();
    job->ppu = sprite->pixelsPerUnit();
    job->interaction = interaction;
    for (auto& m : masks) job->masks.push_back({m.mask->sprite, m.spriteToMask});
    // The raw pointers for the ticket and the job are taken before entry is moved into the map.
    tickets_[ticket] = entry.get();
    entries_.emplace(std::move(key), std::move(entry));
    jobs_.push_back(std::move(job));
    ++stats.compositionMisses;
    return ticket;
}

void RenderContext::ComposePending() {
    if (jobs_.empty()) return;
    auto start = std::chrono::steady_clock::now();
    auto run = [this](size_t index) {
        Job& job = *jobs_[index];
        std::vector<std::pair<std::shared_ptr<Sprite>, Affine2D>> masks;
        for (auto& m : job.masks) masks.emplace_back(m.sprite, m.spriteToMask);
        RunJob(job.entry->result, job.source, job.spriteRect, job.pivot, job.ppu, job.interaction, masks);
        job.entry->ready = true;
    };
    // One worker per eight jobs, rounded up and capped by the core count: 8 jobs run on the
    // calling thread, 9 use two workers. hardware_concurrency may return 0, hence the floor of 1.
    size_t workers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), (jobs_.size() + 7) / 8);
    if (workers <= 1) {
        for (size_t i = 0; i < jobs_.size(); ++i) run(i);
    } else {
        std::atomic<size_t> next{0};
        std::vector<std::thread> threads;
        for (size_t t = 0; t < workers; ++t)
            threads.emplace_back([&] {
                // fetch_add hands out each index once, so no two threads write the same entry. The
                // queue must not change until all have joined.
                for (size_t i; (i = next.fetch_add(1)) < jobs_.size();) run(i);
            });
        for (auto& th : threads) th.join();
    }
    jobs_.clear();
    stats.composeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Null means an unknown or expired ticket, or a job not yet run; a result with a null texture
// means nothing is visible. The pointer holds until EndFrame or Clear drops the entry.
const RenderContext::Composed* RenderContext::Get(uint64_t ticket) const {
    auto it = tickets_.find(ticket);
    if (it == tickets_.end() || !it->second->ready) return nullptr;
    return &it->second->result;
}

std::shared_ptr<Texture2D> RenderContext::Shaded(const std::shared_ptr<Texture2D>& texture, ShaderKind shader) {
    if (shader == ShaderKind::Default || !texture) return texture;
    std::string key;
    Append(key, texture.get());
    Append(key, shader);
    auto& e = shaded_[key];
    e.lastUsed = frame_;
    // The version is kept in the entry, not in the key, so an edited texture replaces its old
    // picture. A new entry has a null result and always gets filled.
    if (!e.result || e.version != texture->version()) {
        if (e.result) forgotten_.push_back(e.result.get());
        e.result = ApplyShaderEffect(shader, *texture);
        e.version = texture->version();
    }
    return e.result;
}

std::vector<const Texture2D*> RenderContext::EndFrame() {
    ++frame_;
    tickets_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With keepFrames 180, an entry last used in frame 10 is dropped when the counter reaches
        // 191.
        if (frame_ - it->second->lastUsed > keepFrames) {
            if (it->second->result.texture) forgotten_.push_back(it->second->result.texture.get());
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = shaded_.begin(); it != shaded_.end();) {
        if (frame_ - it->second.lastUsed > keepFrames) {
            if (it->second.result) forgotten_.push_back(it->second.result.get());
            it = shaded_.erase(it);
        } else {
            ++it;
        }
    }
    // Some of these textures may already be destroyed, so use the pointers as identities and do
    // not read through them.
    return std::exchange(forgotten_, {});
}

// Jobs and tickets point into the entries and must go with them. Dropped textures are reported by
// the next EndFrame, and ticket numbers keep counting, so an old ticket cannot match a new
// request.
void RenderContext::Clear() {
    for (auto& [k, e] : entries_)
        if (e->result.texture) forgotten_.push_back(e->result.texture.get());
    for (auto& [k, e] : shaded_)
        if (e.result) forgotten_.push_back(e.result.get());
    entries_.clear();
    shaded_.clear();
    tickets_.clear();
    jobs_.clear();
}

}  // namespace engine
