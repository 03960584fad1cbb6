#include "engine/backend/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
        rendererName_ = info.name;
    else
        rendererName_ = "unknown";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || rendererName_ == "software";
    resizeCache_ = software_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

size_t SdlRenderDevice::ResizeKeyHash::operator()(const ResizeKey& k) const {
    size_t h = std::hash<const void*>()(k.texture);
    for (uint64_t v : {static_cast<uint64_t>(k.instanceId), k.version, static_cast<uint64_t>(k.sx),
                       static_cast<uint64_t>(k.sy), static_cast<uint64_t>(k.sw), static_cast<uint64_t>(k.sh),
                       static_cast<uint64_t>(k.dw), static_cast<uint64_t>(k.dh)})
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
}

void SdlRenderDevice::DropResized(std::unordered_map<ResizeKey, Resized, ResizeKeyHash>::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    resizedPixels_ -= it->second.pixels;
    resized_.erase(it);
}

// A copy is made for a size asked for two frames running (or at once with `now`): a region whose
// size changes every frame (a popup growing in) is drawn scaled rather than resized over and over.
SDL_Texture* SdlRenderDevice::PrepareResized(const Texture2D& source, const ResizeKey& key, bool now) {
    auto [it, fresh] = resized_.try_emplace(key);
    Resized& entry = it->second;
    const uint64_t seen = entry.lastUsed;
    entry.lastUsed = frame_;
    if (entry.texture) return entry.texture;
    if (fresh) entry.alive = source.liveness();
    if (!now && (fresh || seen + 1 != frame_)) return nullptr;
    std::vector<uint8_t> pixels = ResampleRegion(source, {key.sx, key.sy, key.sw, key.sh}, key.dw, key.dh);
    entry.texture = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, key.dw, key.dh);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(entry.texture, nullptr, pixels.data(), key.dw * 4);
    entry.pixels = static_cast<size_t>(key.dw) * static_cast<size_t>(key.dh);
    resizedPixels_ += entry.pixels;
    ++resizedMade_;
    return entry.texture;
}

void SdlRenderDevice::TrimResized() {
    for (auto it = resized_.begin(); it != resized_.end();) {
        auto life = it->second.alive.lock();
        auto next = std::next(it);
        if (!life || !life->target || it->second.lastUsed + static_cast<uint64_t>(resizedKeepFrames) < frame_)
            DropResized(it);
        it = next;
    }
    if (resizedPixels_ <= maxResizedPixels) return;
    // Over budget: the least recently drawn go first.
    std::vector<std::pair<uint64_t, ResizeKey>> byAge;
    for (const auto& [key, entry] : resized_)
        if (entry.texture) byAge.emplace_back(entry.lastUsed, key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [used, key] : byAge) {
        if (resizedPixels_ <= maxResizedPixels) break;
        DropResized(resized_.find(key));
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
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipOn_ = false;
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::Draw(std::span<const DrawCommand> commands) {
    for (const DrawCommand& cmd : commands) DrawOne(cmd);
}

void SdlRenderDevice::EndFrame() {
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
            if (r->first.texture == texture) DropResized(r);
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
}

SDL_Texture* SdlRenderDevice::Prepare(const Texture2D& source) {
    const int w = source.width(), h = source.height();
    if (w <= 0 || h <= 0) return nullptr;

    auto it = uploads_.find(&source);
    if (it != uploads_.end()) {
        Upload& up = it->second;
        // Another texture may have been made where a dead one lived: instance ids are never reused.
        bool sameObject = up.instanceId == source.GetInstanceID();
        if (sameObject && up.version == source.version()) {
            SetFilter(up, source.filterMode);
            return up.texture;
        }
        if (sameObject && up.texture && up.width == w && up.height == h) {
            SDL_UpdateTexture(up.texture, nullptr, source.data().data(), w * 4);
            up.version = source.version();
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
    up.alive = source.liveness();
    up.texture = SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!up.texture) {
        // Remembered as failed (until the texture changes), so the log is not flooded every frame.
        Log::Error(Format("cannot upload texture '{0}' ({1} x {2}): {3}", source.name, w, h, SDL_GetError()));
    } else {
        SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(up.texture, nullptr, source.data().data(), w * 4);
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
    if (cmd.clipW <= 0) {
        if (clipOn_) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipOn_ = false;
        }
        return true;
    }
    int x0 = static_cast<int>(std::lround(cmd.clipX)), y0 = static_cast<int>(std::lround(cmd.clipY));
    int x1 = static_cast<int>(std::lround(cmd.clipX + cmd.clipW));
    int y1 = static_cast<int>(std::lround(cmd.clipY + cmd.clipH));
    if (x1 <= x0 || y1 <= y0) return false;  // clipped to nothing
    if (!clipOn_ || x0 != clipX_ || y0 != clipY_ || x1 - x0 != clipW_ || y1 - y0 != clipH_) {
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(renderer_, &r);
        clipOn_ = true;
        clipX_ = r.x;
        clipY_ = r.y;
        clipW_ = r.w;
        clipH_ = r.h;
    }
    return true;
}

void SdlRenderDevice::DrawOne(const DrawCommand& cmd) {
    if (cmd.color.a <= 0) return;
    if (!ApplyClip(cmd)) return;
    const SDL_Color color = ToSdl(cmd.color);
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
                    // frame would upload the whole texture for it.
                    texture = PrepareResized(*cmd.texture, key, smallCut && !uploads_.count(cmd.texture));
                    if (texture) src = {0, 0, dw, dh};
                }
            }
            if (!texture) texture = Prepare(*cmd.texture);
            if (!texture) return;
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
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
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
    ++geometryDraws_;
}

void SdlRenderDevice::ReleaseDead() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        auto life = it->second.alive.lock();
        if (!life || !life->target) {
            if (it->second.texture) ReleaseUpload(it->second);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
