#include "engine/backend/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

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
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
    auto it = uploads_.find(texture);
    if (it == uploads_.end()) return;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    uploads_.erase(it);
}

void SdlRenderDevice::ForgetAll() {
    for (auto& [key, up] : uploads_)
        if (up.texture) SDL_DestroyTexture(up.texture);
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
        if (up.texture) SDL_DestroyTexture(up.texture);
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

    SDL_Texture* texture = nullptr;
    if (cmd.texture) {
        texture = Prepare(*cmd.texture);
        if (!texture) return;
    }

    if (rect && !texture) {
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
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
