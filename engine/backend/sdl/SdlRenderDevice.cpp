#include "engine/backend/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "engine/core/Log.h"
#include "engine/render/ImageResample.h"

namespace engine::sdl {

namespace {

// Texture2D keeps R, G, B, A bytes in memory order; on a little-endian machine that is ABGR8888
// in SDL's packed naming, so uploads and read-backs need no conversion.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ABGR8888;

// Corner positions closer than this are the same line (screen pixels).
constexpr float kPositionEpsilon = 1e-3f;
// Texture coordinates closer than this (in texels) to a whole texel are a whole texel.
constexpr float kTexelEpsilon = 1e-3f;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

bool Near(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}

// True when the four corners (top-left, top-right, bottom-right, bottom-left) form a rectangle
// with horizontal and vertical sides and a non-zero area.
bool IsAxisAligned(const std::array<Vector2, 4>& c, float eps) {
    return Near(c[0].y, c[1].y, eps) && Near(c[1].x, c[2].x, eps) && Near(c[2].y, c[3].y, eps) &&
           Near(c[3].x, c[0].x, eps) && !Near(c[0].x, c[1].x, eps) && !Near(c[0].y, c[3].y, eps);
}

// A coordinate in texels, when it is (nearly) whole.
bool WholeTexel(float uv, int size, int& out) {
    float t = uv * static_cast<float>(size);
    float r = std::round(t);
    if (!Near(t, r, kTexelEpsilon)) return false;
    out = static_cast<int>(r);
    return true;
}

// The renderer takes RGBA8: masks and shading are widened on the way.
void UploadPixels(SDL_Texture* texture, const Texture2D& source) {
    if (source.format() == TextureFormat::RGBA32) {
        SDL_UpdateTexture(texture, nullptr, source.data().data(), source.width() * 4);
        return;
    }
    const std::vector<uint8_t> rgba = source.ToRGBA32();
    SDL_UpdateTexture(texture, nullptr, rgba.data(), source.width() * 4);
}

bool AllOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

// Resized copies (and the marks of copies made before) kept at most; beyond it the oldest marks go.
constexpr size_t kMaxResizedEntries = 16384;
// Textures this large are resized at once when first drawn smaller, instead of being uploaded.
constexpr int64_t kLargeTexturePixels = 512 * 512;
// A change to the backdrop touching more than this share of the screen redraws all of it.
constexpr float kPartialRedrawShare = 0.6f;

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Everything about a command that changes the pixels it draws.
uint64_t HashOf(const DrawCommand& cmd) {
    uint64_t h = 0xcbf29ce484222325ull;
    h = Mix(h, reinterpret_cast<uintptr_t>(cmd.texture));
    if (cmd.texture) {
        h = Mix(h, static_cast<uint64_t>(cmd.texture->GetInstanceID()));
        h = Mix(h, cmd.texture->version());
        h = Mix(h, static_cast<uint64_t>(cmd.texture->filterMode));
    }
    for (int i = 0; i < 4; ++i) {
        h = Mix(h, Bits(cmd.corners[i].x) << 32 | Bits(cmd.corners[i].y));
        h = Mix(h, Bits(cmd.uv[i].x) << 32 | Bits(cmd.uv[i].y));
    }
    h = Mix(h, Bits(cmd.color.r) << 32 | Bits(cmd.color.g));
    h = Mix(h, Bits(cmd.color.b) << 32 | Bits(cmd.color.a));
    h = Mix(h, Bits(cmd.clipX) << 32 | Bits(cmd.clipY));
    h = Mix(h, Bits(cmd.clipW) << 32 | Bits(cmd.clipH));
    if (cmd.mask) {
        h = Mix(h, reinterpret_cast<uintptr_t>(cmd.mask));
        h = Mix(h, static_cast<uint64_t>(cmd.mask->GetInstanceID()));
        h = Mix(h, cmd.mask->version());
        h = Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(cmd.maskX)) << 32 |
                       static_cast<uint32_t>(cmd.maskY));
    }
    return h;
}

// The device pixels a command may touch (a pixel of margin for rounding), clamped to the screen;
// empty (x1 <= x0) when it cannot show.
SdlRenderDevice::Area BoundsOf(const DrawCommand& cmd, int w, int h) {
    float x0 = cmd.corners[0].x, x1 = x0, y0 = cmd.corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, cmd.corners[i].x), x1 = std::max(x1, cmd.corners[i].x);
        y0 = std::min(y0, cmd.corners[i].y), y1 = std::max(y1, cmd.corners[i].y);
    }
    if (cmd.clipW > 0) {
        x0 = std::max(x0, cmd.clipX), x1 = std::min(x1, cmd.clipX + cmd.clipW);
        y0 = std::max(y0, cmd.clipY), y1 = std::min(y1, cmd.clipY + cmd.clipH);
    }
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    const int ix1 = std::min(w, static_cast<int>(std::ceil(x1)) + 1);
    const int iy1 = std::min(h, static_cast<int>(std::ceil(y1)) + 1);
    return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

using Area = SdlRenderDevice::Area;

void Unite(Area& into, const Area& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (into.w <= 0 || into.h <= 0) {
        into = r;
        return;
    }
    const int x0 = std::min(into.x, r.x), y0 = std::min(into.y, r.y);
    const int x1 = std::max(into.x + into.w, r.x + r.w), y1 = std::max(into.y + into.h, r.y + r.h);
    into = {x0, y0, x1 - x0, y1 - y0};
}

bool Meets(const Area& a, const Area& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, uint32_t targetFormat)
    : renderer_(renderer), targetFormat_(targetFormat) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
        rendererName_ = info.name;
    else
        rendererName_ = "unknown";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName_ == "software";
    resizeCache_ = software_;
    // Off-screen drawing needs render targets; a window's format is the one its surface has.
    backdropCache_ = software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    if (targetFormat_ == 0) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        targetFormat_ =
            window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
        if (targetFormat_ == SDL_PIXELFORMAT_UNKNOWN) targetFormat_ = SDL_PIXELFORMAT_ARGB8888;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

size_t SdlRenderDevice::ResizeKeyHash::operator()(const ResizeKey& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    for (uint64_t v : {static_cast<uint64_t>(k.instanceId), k.version, static_cast<uint64_t>(k.sx),
                       static_cast<uint64_t>(k.sy), static_cast<uint64_t>(k.sw), static_cast<uint64_t>(k.sh),
                       static_cast<uint64_t>(k.dw), static_cast<uint64_t>(k.dh),
                       static_cast<uint64_t>(reinterpret_cast<uintptr_t>(k.mask)), k.maskVersion,
                       static_cast<uint64_t>(k.maskX), static_cast<uint64_t>(k.maskY)})
        h ^= std::hash<uint64_t>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

void SdlRenderDevice::ReleaseUpload(Upload& up) {
    SDL_DestroyTexture(up.texture);
    up.texture = nullptr;
    uploadedPixels_ -= static_cast<size_t>(up.width) * static_cast<size_t>(up.height);
}

void SdlRenderDevice::SetResizeCacheEnabled(bool on) {
    resizeCache_ = on;
    if (!on)
        while (!resized_.empty()) DropResized(resized_.begin());
    backdropValid_ = false;
}

void SdlRenderDevice::SetBackdropCacheEnabled(bool on) {
    backdropCache_ = on;
    if (!on) DropBackdrop();
}

size_t SdlRenderDevice::backdropPixels() const {
    return backdrop_ ? static_cast<size_t>(backdropW_) * static_cast<size_t>(backdropH_) : 0;
}

void SdlRenderDevice::ReleaseResized(Resized& entry) {
    if (!entry.texture) return;
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    resizedPixels_ -= entry.pixels;
    entry.pixels = 0;
    --resizedCount_;
}

void SdlRenderDevice::DropResized(ResizedMap::iterator it) {
    ReleaseResized(it->second);
    resized_.erase(it);
}

// A copy is made for a size asked for two frames running (or at once with `now`, or when it was
// made before): a region whose size changes every frame (a popup growing in) is drawn scaled rather
// than resized over and over.
SDL_Texture* SdlRenderDevice::PrepareResized(const Texture2D& source, const ResizeKey& key, bool now,
                                             bool* opaque) {
    auto [it, fresh] = resized_.try_emplace(key);
    Resized& entry = it->second;
    const uint64_t seen = entry.lastUsed;
    entry.lastUsed = frame_;
    *opaque = entry.opaque;
    if (entry.texture) return entry.texture;
    if (fresh) entry.alive = source.liveness();
    if (!now && !entry.madeBefore && (fresh || seen + 1 != frame_)) return nullptr;
    return StoreResized(entry, key, ResampleRegion(source, {key.sx, key.sy, key.sw, key.sh}, key.dw, key.dh),
                        opaque);
}

// The pixels of a resized copy (or a cutout) uploaded into its entry, and counted.
SDL_Texture* SdlRenderDevice::StoreResized(Resized& entry, const ResizeKey& key,
                                           const std::vector<uint8_t>& pixels, bool* opaque) {
    entry.texture = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, key.dw, key.dh);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), key.dw * 4);
    entry.pixels = static_cast<size_t>(key.dw) * static_cast<size_t>(key.dh);
    entry.madeBefore = true;
    entry.opaque = *opaque = AllOpaque(pixels);
    resizedPixels_ += entry.pixels;
    ++resizedCount_;
    ++resizedMade_;
    return entry.texture;
}

// A cut of `texture` through `mask` at the size it shows at: made at once (there is no texture of
// it for SDL to scale meanwhile), and given up like any resized copy once unused.
SDL_Texture* SdlRenderDevice::PrepareCutout(const Texture2D& texture, const Texture2D& mask,
                                            const ResizeKey& key, bool* opaque) {
    auto [it, fresh] = resized_.try_emplace(key);
    Resized& entry = it->second;
    entry.lastUsed = frame_;
    *opaque = entry.opaque;
    if (entry.texture) return entry.texture;
    if (fresh) {
        entry.alive = texture.liveness();
        entry.maskAlive = mask.liveness();
    }
    std::vector<uint8_t> pixels = CutThroughMask(texture, {key.sx, key.sy, key.sw, key.sh}, mask,
                                                 key.sx + key.maskX, key.sy + key.maskY);
    if (key.dw != key.sw || key.dh != key.sh) {
        const Texture2D cut(key.sw, key.sh, std::move(pixels));
        pixels = ResampleRegion(cut, {0, 0, key.sw, key.sh}, key.dw, key.dh);
    }
    SDL_Texture* made = StoreResized(entry, key, pixels, opaque);
    if (made)
        SDL_SetTextureScaleMode(
            made, texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return made;
}

// Whether every texel of a region of an uploaded texture is opaque, worked out once per region.
bool SdlRenderDevice::RegionOpaque(const Texture2D& source, int x, int y, int w, int h) {
    auto it = uploads_.find(&source);
    if (it == uploads_.end()) return false;
    const uint64_t key = (static_cast<uint64_t>(x) & 0xffff) | (static_cast<uint64_t>(y) & 0xffff) << 16 |
                         (static_cast<uint64_t>(w) & 0xffff) << 32 |
                         (static_cast<uint64_t>(h) & 0xffff) << 48;
    auto [region, fresh] = it->second.opaqueRegions.try_emplace(key, false);
    if (!fresh) return region->second;
    const std::span<const uint8_t> px = source.data();
    const size_t bpp = static_cast<size_t>(source.bytesPerPixel());
    const size_t alpha = static_cast<size_t>(AlphaOffset(source.format()));
    bool opaque = x >= 0 && y >= 0 && x + w <= source.width() && y + h <= source.height();
    for (int row = y; opaque && row < y + h; ++row) {
        const uint8_t* p = px.data() + (static_cast<size_t>(row) * source.width() + x) * bpp + alpha;
        for (int i = 0; i < w; ++i, p += bpp)
            if (*p != 255) {
                opaque = false;
                break;
            }
    }
    region->second = opaque;
    return opaque;
}

void SdlRenderDevice::DrawCutout(const DrawCommand& cmd, const SDL_Color& color) {
    const Texture2D& texture = *cmd.texture;
    const auto& c = cmd.corners;
    const auto& t = cmd.uv;
    const int tw = texture.width(), th = texture.height();
    // The region in whole texels (a cutout is texel-aligned by construction).
    const float ux0 = std::min({t[0].x, t[1].x, t[2].x, t[3].x}),
                ux1 = std::max({t[0].x, t[1].x, t[2].x, t[3].x});
    const float vy0 = std::min({t[0].y, t[1].y, t[2].y, t[3].y}),
                vy1 = std::max({t[0].y, t[1].y, t[2].y, t[3].y});
    const int sx = static_cast<int>(std::lround(ux0 * tw)), sy = static_cast<int>(std::lround(vy0 * th));
    const int sw = static_cast<int>(std::lround(ux1 * tw)) - sx,
              sh = static_cast<int>(std::lround(vy1 * th)) - sy;
    if (sw <= 0 || sh <= 0) return;

    const bool rect =
        IsAxisAligned(c, kPositionEpsilon) && Near(t[0].y, t[1].y, 1e-6f) && Near(t[0].x, t[3].x, 1e-6f);
    SDL_FRect dst{};
    int dw = sw, dh = sh;
    if (rect) {
        float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
        float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
        if (software_) {
            x0 = std::round(x0), x1 = std::round(x1), y0 = std::round(y0), y1 = std::round(y1);
            if (x1 <= x0 || y1 <= y0) return;
            // Cut at the size it shows at, so SDL copies it 1:1.
            if (resizeCache_ && static_cast<int64_t>(x1 - x0) * (y1 - y0) <= maxResizedCopyPixels) {
                dw = static_cast<int>(x1 - x0);
                dh = static_cast<int>(y1 - y0);
            }
        }
        dst = {x0, y0, x1 - x0, y1 - y0};
    }
    ResizeKey key{&texture, texture.GetInstanceID(), texture.version(), sx, sy, sw, sh, dw, dh};
    key.mask = cmd.mask;
    key.maskInstanceId = cmd.mask->GetInstanceID();
    key.maskVersion = cmd.mask->version();
    key.maskX = cmd.maskX;
    key.maskY = cmd.maskY;
    bool opaque = false;
    SDL_Texture* cut = PrepareCutout(texture, *cmd.mask, key, &opaque);
    if (!cut) return;
    SDL_SetTextureColorMod(cut, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(cut, color.a);
    SDL_SetTextureBlendMode(cut, opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (rect) {
        const SDL_Rect src{0, 0, dw, dh};
        int flip = SDL_FLIP_NONE;
        if ((c[1].x < c[0].x) != (t[1].x < t[0].x)) flip |= SDL_FLIP_HORIZONTAL;
        if ((c[3].y < c[0].y) != (t[3].y < t[0].y)) flip |= SDL_FLIP_VERTICAL;
        if (dw != static_cast<int>(dst.w) || dh != static_cast<int>(dst.h) || flip != SDL_FLIP_NONE)
            drewClipSensitive_ = true;
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, cut, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, cut, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Turned: triangles over the cut at its own size, the texture coordinates moved onto it.
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {c[i].x, c[i].y};
        v[i].color = color;
        v[i].tex_coord = {
            (t[i].x * static_cast<float>(tw) - static_cast<float>(sx)) / static_cast<float>(sw),
            (t[i].y * static_cast<float>(th) - static_cast<float>(sy)) / static_cast<float>(sh)};
    }
    DrawQuadGeometry(cut, v);
}

// Two triangles of a quad, the vertices carrying the colour: the texture's own modulation must
// not add to it.
void SdlRenderDevice::DrawQuadGeometry(SDL_Texture* texture, const SDL_Vertex* v) {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
    ++geometryDraws_;
    drewClipSensitive_ = true;
}

// Of the sizes one region was resized to, those not drawn since another size of it was are gone
// for good (the end of a zoom, an old version of the pixels).
void SdlRenderDevice::DropSupersededSizes() {
    struct Region {
        const Texture2D* texture;
        int instanceId, sx, sy, sw, sh;
        const Texture2D* mask;
        int maskX, maskY;
        bool operator==(const Region&) const = default;
    };
    struct RegionHash {
        size_t operator()(const Region& r) const {
            size_t h = std::hash<const void*>()(r.texture) ^ (std::hash<const void*>()(r.mask) << 1);
            for (int v : {r.instanceId, r.sx, r.sy, r.sw, r.sh, r.maskX, r.maskY})
                h ^= std::hash<int>()(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            return h;
        }
    };
    auto regionOf = [](const ResizeKey& k) {
        return Region{k.texture, k.instanceId, k.sx, k.sy, k.sw, k.sh, k.mask, k.maskX, k.maskY};
    };
    std::unordered_map<Region, uint64_t, RegionHash> latest;
    latest.reserve(resized_.size());
    for (const auto& [key, entry] : resized_) {
        uint64_t& last = latest[regionOf(key)];
        last = std::max(last, entry.lastUsed);
    }
    for (auto it = resized_.begin(); it != resized_.end();) {
        auto next = std::next(it);
        if (it->second.lastUsed + 1 < latest[regionOf(it->first)]) DropResized(it);
        it = next;
    }
}

void SdlRenderDevice::TrimResized() {
    if (resizedMade_ != resizedMadeAtTrim_) {
        resizedMadeAtTrim_ = resizedMade_;
        DropSupersededSizes();
    }
    for (auto it = resized_.begin(); it != resized_.end();) {
        auto life = it->second.alive.lock();
        auto next = std::next(it);
        auto maskLife = it->first.mask ? it->second.maskAlive.lock() : nullptr;
        if (!life || !life->target || (it->first.mask && (!maskLife || !maskLife->target)))
            DropResized(it);
        else if (it->second.texture &&
                 it->second.lastUsed + static_cast<uint64_t>(resizedKeepFrames) < frame_)
            ReleaseResized(it->second);
        it = next;
    }
    if (resizedPixels_ > maxResizedPixels) {
        // Over budget: the least recently drawn go first.
        std::vector<std::pair<uint64_t, ResizeKey>> byAge;
        for (const auto& [key, entry] : resized_)
            if (entry.texture) byAge.emplace_back(entry.lastUsed, key);
        std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [used, key] : byAge) {
            if (resizedPixels_ <= maxResizedPixels) break;
            ReleaseResized(resized_.find(key)->second);
        }
    }
    if (resized_.size() > kMaxResizedEntries) {
        std::vector<std::pair<uint64_t, ResizeKey>> marks;
        for (const auto& [key, entry] : resized_)
            if (!entry.texture) marks.emplace_back(entry.lastUsed, key);
        std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [used, key] : marks) {
            if (resized_.size() <= kMaxResizedEntries) break;
            resized_.erase(key);
        }
    }
}

SdlRenderDevice::~SdlRenderDevice() {
    ForgetAll();
}

int SdlRenderDevice::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderDevice::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderDevice::BeginFrame(Color clear) {
    ResetClip();
    clear_ = clear;
    // Cleared with the first draw: a frame that starts with its backdrop covers the screen anyway.
    cleared_ = false;
}

void SdlRenderDevice::ClearIfNeeded() {
    if (cleared_) return;
    cleared_ = true;
    SDL_Color c = ToSdl(clear_);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::ResetClip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
}

void SdlRenderDevice::Draw(std::span<const DrawCommand> commands) {
    ClearIfNeeded();
    for (const DrawCommand& cmd : commands) DrawOne(cmd);
}

void SdlRenderDevice::DropBackdrop() {
    if (backdrop_) SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
    backdropW_ = backdropH_ = 0;
    backdropValid_ = false;
    provisional_ = false;
    backdropItems_.clear();
}

bool SdlRenderDevice::EnsureBackdropTarget(int w, int h) {
    if (backdrop_ && backdropW_ == w && backdropH_ == h) return true;
    DropBackdrop();
    backdrop_ = SDL_CreateTexture(renderer_, targetFormat_, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!backdrop_) {
        Log::Warning(Format("no off-screen backdrop ({0}); drawing it every frame", SDL_GetError()));
        backdropCache_ = false;
        return false;
    }
    // Copied over everything the frame had: nothing under it shows.
    SDL_SetTextureBlendMode(backdrop_, SDL_BLENDMODE_NONE);
    backdropW_ = w;
    backdropH_ = h;
    return true;
}

// Draws the backdrop's commands into the off-screen copy: all of it, or only `area` (the commands
// that reach into it, clipped to it). Either way the pixels come out as drawing the commands on the
// screen would make them: same format, same copies, same order.
void SdlRenderDevice::RedrawBackdrop(std::span<const DrawCommand> commands, const Area* area) {
    SDL_SetRenderTarget(renderer_, backdrop_);
    ResetClip();
    const SDL_Color c = ToSdl(clear_);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (area) {
        const SDL_Rect r{area->x, area->y, area->w, area->h};
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        areaClip_ = *area;
        hasAreaClip_ = true;
        clipOn_ = false;
    } else {
        SDL_RenderClear(renderer_);
    }
    Area waiting{};
    bool clipSensitive = false;
    for (size_t i = 0; i < commands.size(); ++i) {
        const BackdropItem& item = backdropItems_[i];
        const Area bounds{item.x0, item.y0, item.x1 - item.x0, item.y1 - item.y0};
        if (area && !Meets(bounds, *area)) continue;
        drewScaledWithoutCopy_ = drewClipSensitive_ = false;
        DrawOne(commands[i]);
        if (drewScaledWithoutCopy_)
            Unite(waiting, bounds);  // drawn again next frame, from its copy
        else if (drewClipSensitive_)
            clipSensitive = true;
    }
    hasAreaClip_ = false;
    ResetClip();
    SDL_SetRenderTarget(renderer_, nullptr);
    ResetClip();
    // A quad that is always scaled or turned by SDL could come out a pixel off where a part ends:
    // the whole backdrop is drawn instead.
    if (area && clipSensitive) {
        RedrawBackdrop(commands, nullptr);
        return;
    }
    provisional_ = waiting.w > 0;
    provisionalArea_ = waiting;
    if (area)
        ++backdropPartialRedraws_;
    else
        ++backdropFullRedraws_;
}

void SdlRenderDevice::DrawBackdrop(std::span<const DrawCommand> commands) {
    if (!backdropCache_ || commands.empty()) {
        Draw(commands);
        return;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0 ||
        !EnsureBackdropTarget(w, h)) {
        Draw(commands);
        return;
    }
    std::vector<BackdropItem> items;
    items.reserve(commands.size());
    for (const DrawCommand& cmd : commands) {
        const Area b = BoundsOf(cmd, w, h);
        items.push_back({HashOf(cmd), b.x, b.y, b.x + b.w, b.y + b.h});
    }

    const bool sameClear = backdropClear_.r == clear_.r && backdropClear_.g == clear_.g &&
                           backdropClear_.b == clear_.b && backdropClear_.a == clear_.a;
    bool full = !backdropValid_ || !sameClear;
    Area dirty{};
    const bool unchanged =
        !full && items.size() == backdropItems_.size() &&
        std::equal(items.begin(), items.end(), backdropItems_.begin(),
                   [](const BackdropItem& a, const BackdropItem& b) { return a.hash == b.hash; });
    if (unchanged) {
        if (provisional_) dirty = provisionalArea_;
    } else if (!full) {
        // What changed: the commands that went and those that came. Where the others keep their
        // order, only the pixels under those can differ.
        std::unordered_map<uint64_t, std::pair<int, int>> counts;  // in the old list, in the new
        counts.reserve(backdropItems_.size() + items.size());
        for (const BackdropItem& item : backdropItems_) ++counts[item.hash].first;
        for (const BackdropItem& item : items) ++counts[item.hash].second;
        auto keptOf = [&](const std::vector<BackdropItem>& list) {
            std::unordered_map<uint64_t, int> used;
            std::vector<uint64_t> kept;
            kept.reserve(list.size());
            for (const BackdropItem& item : list) {
                const auto& [inOld, inNew] = counts[item.hash];
                if (used[item.hash]++ < std::min(inOld, inNew))
                    kept.push_back(item.hash);
                else
                    Unite(dirty, {item.x0, item.y0, item.x1 - item.x0, item.y1 - item.y0});
            }
            return kept;
        };
        full = keptOf(backdropItems_) != keptOf(items);
        if (provisional_) Unite(dirty, provisionalArea_);
        if (!full && static_cast<float>(dirty.w) * static_cast<float>(dirty.h) >
                         kPartialRedrawShare * static_cast<float>(w) * static_cast<float>(h))
            full = true;
    }
    backdropItems_ = std::move(items);
    if (full) {
        RedrawBackdrop(commands, nullptr);
    } else if (dirty.w > 0 && dirty.h > 0) {
        RedrawBackdrop(commands, &dirty);
    }
    backdropValid_ = true;
    backdropClear_ = clear_;
    // Everything the frame had before is covered: the copy is the frame's first draw.
    ResetClip();
    SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
    cleared_ = true;
}

void SdlRenderDevice::EndFrame() {
    ClearIfNeeded();
    SDL_RenderPresent(renderer_);
    ReleaseDead();
    TrimResized();
    ++frame_;
}

bool SdlRenderDevice::ReadPixels(Texture2D& out) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    if (out.width() != w || out.height() != h) out.Reinitialize(w, h);
    // The renderer hands rows over top first, which is how Texture2D stores them: the lower-left
    // origin of the texture comes out right without flipping.
    if (SDL_RenderReadPixels(renderer_, nullptr, kPixelFormat, out.mutableData().data(), w * 4) != 0) {
        Log::Error(Format("reading the frame failed: {0}", SDL_GetError()));
        return false;
    }
    out.Apply();
    return true;
}

void SdlRenderDevice::Forget(const Texture2D* texture) {
    if (!resized_.empty())
        for (auto r = resized_.begin(); r != resized_.end();) {
            auto next = std::next(r);
            if (r->first.texture == texture || r->first.mask == texture) DropResized(r);
            r = next;
        }
    auto it = uploads_.find(texture);
    if (it == uploads_.end()) return;
    if (it->second.texture) ReleaseUpload(it->second);
    uploads_.erase(it);
}

void SdlRenderDevice::ForgetAll() {
    while (!resized_.empty()) DropResized(resized_.begin());
    for (auto& [key, up] : uploads_)
        if (up.texture) ReleaseUpload(up);
    uploads_.clear();
    DropBackdrop();
}

SDL_Texture* SdlRenderDevice::Prepare(const Texture2D& source) {
    const int w = source.width(), h = source.height();
    if (w <= 0 || h <= 0) return nullptr;

    auto it = uploads_.find(&source);
    if (it != uploads_.end()) {
        Upload& up = it->second;
        // Another texture may have been made where a dead one lived: instance ids are never reused.
        bool sameObject = up.instanceId == source.GetInstanceID();
        up.lastUsed = frame_;
        if (sameObject && up.version == source.version()) {
            SetFilter(up, source.filterMode);
            return up.texture;
        }
        if (sameObject && up.texture && up.width == w && up.height == h) {
            UploadPixels(up.texture, source);
            up.version = source.version();
            up.opaqueRegions.clear();
            ++uploadCount_;
            SetFilter(up, source.filterMode);
            return up.texture;
        }
        if (up.texture) ReleaseUpload(up);
        uploads_.erase(it);
    }

    Upload up;
    up.instanceId = source.GetInstanceID();
    up.version = source.version();
    up.width = w;
    up.height = h;
    up.lastUsed = frame_;
    up.alive = source.liveness();
    up.texture = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!up.texture) {
        // Remembered as failed (until the texture changes), so the log is not flooded every frame.
        Log::Error(Format("cannot upload texture '{0}' ({1} x {2}): {3}", source.name, w, h, SDL_GetError()));
    } else {
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        UploadPixels(up.texture, source);
        ++uploadCount_;
        uploadedPixels_ += static_cast<size_t>(w) * static_cast<size_t>(h);
    }
    Upload& stored = uploads_.emplace(&source, std::move(up)).first->second;
    if (stored.texture) SetFilter(stored, source.filterMode);
    return stored.texture;
}

// Only on a change: on the GL renderers setting the mode flushes the batch of queued draws.
void SdlRenderDevice::SetFilter(Upload& up, FilterMode mode) {
    int wanted = mode == FilterMode::Point ? 0 : 1;
    if (up.filter == wanted) return;
    up.filter = wanted;
    SDL_SetTextureScaleMode(up.texture, wanted == 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

bool SdlRenderDevice::ApplyClip(const DrawCommand& cmd) {
    SDL_Rect want{};
    bool any = false;
    if (cmd.clipW > 0) {
        int x0 = static_cast<int>(std::lround(cmd.clipX)), y0 = static_cast<int>(std::lround(cmd.clipY));
        int x1 = static_cast<int>(std::lround(cmd.clipX + cmd.clipW));
        int y1 = static_cast<int>(std::lround(cmd.clipY + cmd.clipH));
        if (x1 <= x0 || y1 <= y0) return false;  // clipped to nothing
        want = {x0, y0, x1 - x0, y1 - y0};
        any = true;
    }
    if (hasAreaClip_) {
        const SDL_Rect area{areaClip_.x, areaClip_.y, areaClip_.w, areaClip_.h};
        if (any) {
            SDL_Rect both{};
            if (!SDL_IntersectRect(&want, &area, &both)) return false;
            want = both;
        } else {
            want = area;
            any = true;
        }
    }
    if (!any) {
        if (clipOn_) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipOn_ = false;
        }
        return true;
    }
    if (!clipOn_ || want.x != clipX_ || want.y != clipY_ || want.w != clipW_ || want.h != clipH_) {
        SDL_RenderSetClipRect(renderer_, &want);
        clipOn_ = true;
        clipX_ = want.x;
        clipY_ = want.y;
        clipW_ = want.w;
        clipH_ = want.h;
    }
    return true;
}
void SdlRenderDevice::DrawOne(const DrawCommand& cmd) {
    if (cmd.color.a <= 0) return;
    if (!ApplyClip(cmd)) return;
    const SDL_Color color = ToSdl(cmd.color);
    if (cmd.mask && cmd.texture) {
        DrawCutout(cmd, color);
        return;
    }
    const auto& c = cmd.corners;
    const bool rect = IsAxisAligned(c, kPositionEpsilon);

    SDL_FRect dst{};
    if (rect) {
        float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
        float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
        if (software_) {
            // The software renderer truncates float rectangles; round both edges ourselves so
            // neighbouring quads meet without gaps or overlaps.
            x0 = std::round(x0), x1 = std::round(x1), y0 = std::round(y0), y1 = std::round(y1);
            if (x1 <= x0 || y1 <= y0) return;
        }
        dst = {x0, y0, x1 - x0, y1 - y0};
    }

    if (rect && !cmd.texture) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }

    if (rect) {
        // A plain copy when the texture region is a whole-texel rectangle too: on the software
        // renderer it is about three times faster than triangles, tinted or not (raster_bench).
        const auto& t = cmd.uv;
        const int tw = cmd.texture->width(), th = cmd.texture->height();
        int u0, u1, v0, v3;
        const float ue = kTexelEpsilon / static_cast<float>(tw), ve = kTexelEpsilon / static_cast<float>(th);
        bool uvRect = Near(t[0].y, t[1].y, ve) && Near(t[1].x, t[2].x, ue) && Near(t[2].y, t[3].y, ve) &&
                      Near(t[3].x, t[0].x, ue);
        if (uvRect && WholeTexel(t[0].x, tw, u0) && WholeTexel(t[1].x, tw, u1) &&
            WholeTexel(t[0].y, th, v0) && WholeTexel(t[3].y, th, v3) && u0 != u1 && v0 != v3) {
            SDL_Rect src{std::min(u0, u1), std::min(v0, v3), std::abs(u1 - u0), std::abs(v3 - v0)};
            int flip = SDL_FLIP_NONE;
            if ((c[1].x < c[0].x) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
            if ((c[3].y < c[0].y) != (v3 < v0)) flip |= SDL_FLIP_VERTICAL;
            SDL_Texture* texture = nullptr;
            bool opaque = false;
            if (resizeCache_ && src.x >= 0 && src.y >= 0 && src.x + src.w <= tw && src.y + src.h <= th) {
                // dst is whole pixels here: the software renderer's edges were rounded above.
                const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
                const bool scaled = dw != src.w || dh != src.h;
                const bool smallCut =
                    static_cast<int64_t>(tw) * th >= 4 * static_cast<int64_t>(src.w) * src.h &&
                    static_cast<int64_t>(tw) * th >= 256 * 256;
                const bool filtered = cmd.texture->filterMode == FilterMode::Bilinear || !scaled;
                if ((scaled || smallCut) && filtered &&
                    static_cast<int64_t>(dw) * dh <= maxResizedCopyPixels) {
                    const ResizeKey key{cmd.texture,
                                        cmd.texture->GetInstanceID(),
                                        cmd.texture->version(),
                                        src.x,
                                        src.y,
                                        src.w,
                                        src.h,
                                        dw,
                                        dh};
                    // A small cut of a large texture not uploaded yet is copied at once: waiting a
                    // frame would upload the whole texture for it. So is a large texture shown
                    // smaller (a picture fading in over the board), unless its size changed by more
                    // than a pixel of rounding since the frame before: then it is moving, and SDL
                    // scales it meanwhile.
                    const bool notUploaded = !uploads_.count(cmd.texture);
                    bool now = smallCut && notUploaded;
                    if (!now && notUploaded && static_cast<int64_t>(tw) * th >= kLargeTexturePixels &&
                        static_cast<int64_t>(dw) * dh < static_cast<int64_t>(tw) * th) {
                        LargeDraw& last = largeDrawn_[cmd.texture];
                        const bool jitter = std::abs(last.w - dw) <= 1 && std::abs(last.h - dh) <= 1;
                        now = last.frame == 0 || last.frame + 1 != frame_ || jitter;
                        last = {frame_, dw, dh};
                    }
                    texture = PrepareResized(*cmd.texture, key, now, &opaque);
                    if (texture)
                        src = {0, 0, dw, dh};
                    else
                        drewScaledWithoutCopy_ = true;
                }
            }
            if (!texture) {
                texture = Prepare(*cmd.texture);
                if (!texture) return;
                // A region copied 1:1 on the software renderer may be opaque all over too.
                opaque = software_ && src.w == static_cast<int>(dst.w) && src.h == static_cast<int>(dst.h) &&
                         color.a == 255 && RegionOpaque(*cmd.texture, src.x, src.y, src.w, src.h);
            }
            // SDL's own scaling and flipping pick their texels from where the clip starts.
            const bool sdlScales = src.w != static_cast<int>(dst.w) || src.h != static_cast<int>(dst.h);
            if (sdlScales || flip != SDL_FLIP_NONE) drewClipSensitive_ = true;
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            // Blending an opaque pixel gives the pixel itself: copying is the same, and faster.
            SDL_SetTextureBlendMode(texture, software_ && opaque && !sdlScales && color.a == 255
                                                 ? SDL_BLENDMODE_NONE
                                                 : SDL_BLENDMODE_BLEND);
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(renderer_, texture, &src, &dst);
            else
                SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0.0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            return;
        }
    }

    SDL_Texture* texture = nullptr;
    if (cmd.texture) {
        texture = Prepare(*cmd.texture);
        if (!texture) return;
    }

    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = {c[i].x, c[i].y};
        v[i].color = color;
        v[i].tex_coord = {cmd.uv[i].x, cmd.uv[i].y};
    }
    DrawQuadGeometry(texture, v);
}

void SdlRenderDevice::ReleaseDead() {
    for (auto it = largeDrawn_.begin(); it != largeDrawn_.end();)
        it = it->second.frame + 2 < frame_ ? largeDrawn_.erase(it) : std::next(it);
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        auto life = it->second.alive.lock();
        if (!life || !life->target ||
            it->second.lastUsed + static_cast<uint64_t>(uploadKeepFrames) < frame_) {
            if (it->second.texture) ReleaseUpload(it->second);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
