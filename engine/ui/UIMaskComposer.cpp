/*
 * Multiplies a textured quad by the alpha of a mask's graphic and keeps the outcome as a new
 * texture. Compose turns its inputs into a byte key and looks that up; on a miss it crops the quad
 * to the mask's bounds, shrinks it when it is drawn small, samples the mask at each output pixel
 * and stores the result. Entries sit in a list with the most recently used in front, and index_
 * maps keys to list positions, so the two must change together. DropDead and Trim keep age, entry
 * count and pixel total within limits.
 */
#include "engine/ui/UIMaskComposer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

namespace engine::ui {

namespace {

// Keys are raw memory, pointer values included, so they mean something only within the running
// process.
void AppendBytes(std::string& key, const void* p, size_t n) {
    key.append(static_cast<const char*>(p), n);
}
template <class T>
void Append(std::string& key, const T& v) {
    AppendBytes(key, &v, sizeof v);
}
// Local units are canvas units (a few thousand at most): 1/256 of one is far below a pixel.
void AppendUnits(std::string& key, float v) {
    Append(key, static_cast<int32_t>(std::lround(v * 256.f)));
}
void AppendFraction(std::string& key, float v) {
    // Steps of 1/65536: 0.5 becomes 32768, and across a texture 4096 texels wide one step is a
    // sixteenth of a texel.
    Append(key, static_cast<int32_t>(std::lround(v * 65536.f)));
}
void AppendTexture(std::string& key, const Texture2D& t) {
    // The address alone is not enough, because a new texture can be allocated where a freed one
    // was. The version makes a changed texture miss its old entry.
    Append(key, &t);
    Append(key, t.GetInstanceID());
    Append(key, t.version());
}

// Twice the signed area of the triangle o, a, b; the sign tells on which side of the line from o
// to a the point b lies.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The alpha of a mask's graphic at a point of the mask's local space: bilinear inside the quad
// that holds the point, zero outside every quad.
class ShapeSampler {
public:
    // Keeps a raw pointer to the texture's pixels, so the shape's texture must be set and must
    // stay unchanged while the sampler is in use.
    explicit ShapeSampler(const UIMaskComposer::Shape& shape)
        : px_(shape.texture->data().data()),
          w_(shape.texture->width()),
          h_(shape.texture->height()),
          bpp_(static_cast<size_t>(shape.texture->bytesPerPixel())),
          alpha_(static_cast<size_t>(AlphaOffset(shape.texture->format()))) {
        for (const UIQuad& q : shape.quads) {
            Piece p;
            p.quad = q;
            p.rect = q.isRect();
            float x0 = q.pos[0].x, x1 = x0, y0 = q.pos[0].y, y1 = y0;
            float u0 = q.uv[0].x, u1 = u0, v0 = q.uv[0].y, v1 = v0;
            for (int k = 1; k < 4; ++k) {
                x0 = std::min(x0, q.pos[k].x), x1 = std::max(x1, q.pos[k].x);
                y0 = std::min(y0, q.pos[k].y), y1 = std::max(y1, q.pos[k].y);
                u0 = std::min(u0, q.uv[k].x), u1 = std::max(u1, q.uv[k].x);
                v0 = std::min(v0, q.uv[k].y), v1 = std::max(v1, q.uv[k].y);
            }
            // A quad without area is left out, which also keeps the divisions in At away from
            // zero.
            if (x1 <= x0 || y1 <= y0) continue;
            p.bounds = {x0, y0, x1 - x0, y1 - y0};
            // Samples stay inside the quad's own texels: a sprite packed with others, or one
            // slice of nine, does not bleed in its neighbours.
            p.tx0 = std::clamp(u0 * w_, 0.f, static_cast<float>(w_) - 1);
            // With a texture 64 wide and u from 0.25 to 0.5 the limits are 16 and 31, so texel 32
            // of the neighbouring sprite is never read.
            p.tx1 = std::clamp(u1 * w_ - 1, p.tx0, static_cast<float>(w_) - 1);
            p.ty0 = std::clamp(v0 * h_, 0.f, static_cast<float>(h_) - 1);
            p.ty1 = std::clamp(v1 * h_ - 1, p.ty0, static_cast<float>(h_) - 1);
            pieces_.push_back(p);
        }
    }

    // The first quad that holds the point decides, so where quads overlap or share an edge their
    // alphas are not added up.
    float At(Vector2 p) const {
        for (const Piece& piece : pieces_) {
            const Rect& b = piece.bounds;
            if (p.x < b.xMin() || p.x > b.xMax() || p.y < b.yMin() || p.y > b.yMax()) continue;
            Vector2 uv;
            if (piece.rect) {
                const UIQuad& q = piece.quad;
                // Corner 1 lies across from corner 0 and corner 3 below it, hence the flipped
                // difference for y.
                float fx = (p.x - q.pos[0].x) / (q.pos[1].x - q.pos[0].x);
                float fy = (q.pos[0].y - p.y) / (q.pos[0].y - q.pos[3].y);
                uv = {q.uv[0].x + (q.uv[1].x - q.uv[0].x) * fx, q.uv[0].y + (q.uv[3].y - q.uv[0].y) * fy};
            } else if (!Triangle(piece.quad, 0, 1, 2, p, uv) && !Triangle(piece.quad, 0, 2, 3, p, uv)) {
                continue;
            }
            return Bilinear(piece, uv);
        }
        return 0.f;
    }

private:
    struct Piece {
        UIQuad quad;
        bool rect = false;
        Rect bounds;
        float tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
    };

    static bool Triangle(const UIQuad& q, int i, int j, int k, Vector2 p, Vector2& uv) {
        Vector2 a = q.pos[i], b = q.pos[j], c = q.pos[k];
        float area = Cross(a, b, c);
        if (std::fabs(area) < 1e-9f) return false;
        // The weights of the three corners, which add up to one. Dividing by the signed area makes
        // them positive inside for either winding.
        float wa = Cross(b, c, p) / area, wb = Cross(c, a, p) / area, wc = Cross(a, b, p) / area;
        // A little slack, so a point on the diagonal shared by the two triangles is not lost to
        // rounding in both.
        constexpr float e = -1e-5f;
        if (wa < e || wb < e || wc < e) return false;
        uv = {q.uv[i].x * wa + q.uv[j].x * wb + q.uv[k].x * wc,
              q.uv[i].y * wa + q.uv[j].y * wb + q.uv[k].y * wc};
        return true;
    }

    float Bilinear(const Piece& piece, Vector2 uv) const {
        // Texel centres lie at halves: a position of 20.75 becomes 20.25, which mixes three
        // quarters of texel 20 with one quarter of texel 21.
        float fx = std::clamp(uv.x * w_ - 0.5f, piece.tx0, piece.tx1);
        float fy = std::clamp(uv.y * h_ - 0.5f, piece.ty0, piece.ty1);
        int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
        int x1 = std::min(x0 + 1, static_cast<int>(piece.tx1)),
            y1 = std::min(y0 + 1, static_cast<int>(piece.ty1));
        float ax = fx - x0, ay = fy - y0;
        auto alpha = [&](int x, int y) {
            return static_cast<float>(px_[(static_cast<size_t>(y) * w_ + x) * bpp_ + alpha_]);
        };
        float top = alpha(x0, y0) * (1 - ax) + alpha(x1, y0) * ax;
        float bottom = alpha(x0, y1) * (1 - ax) + alpha(x1, y1) * ax;
        return (top * (1 - ay) + bottom * ay) / 255.f;
    }

    const uint8_t* px_;
    int w_, h_;
    size_t bpp_, alpha_;
    std::vector<Piece> pieces_;
};

}  // namespace

// Compares the drawn size of the quad with the texels it shows, and takes the larger axis so that
// neither loses detail. A quad of 64 by 64 texels drawn at 32 by 16 device pixels gives 0.5. A
// quad that covers no texels counts as 1.
float PixelsPerTexel(const Affine2D& toDevice, const UIQuad& quad, const Texture2D& texture) {
    const Rect r = quad.localRect(), uv = quad.uvRect();
    const float texelsX = std::fabs(uv.width) * texture.width(),
                texelsY = std::fabs(uv.height) * texture.height();
    if (texelsX <= 0 || texelsY <= 0) return 1.f;
    const float x = std::hypot(toDevice.a, toDevice.b) * r.width / texelsX;
    const float y = std::hypot(toDevice.c, toDevice.d) * r.height / texelsY;
    return std::max(x, y);
}

UIMaskComposer& UIMaskComposer::Shared() {
    static UIMaskComposer composer;
    return composer;
}

// Works only for a mask whose graphic is an Image with a sprite and a texture. Otherwise it
// returns false and leaves `out` as it was.
bool UIMaskComposer::ShapeOf(const Mask& mask, Shape& out) {
    auto* image = dynamic_cast<const Image*>(mask.graphic());
    if (!image || !image->sprite || !image->sprite->texture()) return false;
    out.texture = image->sprite->texture();
    out.quads.clear();
    image->GetLocalQuads(out.quads);
    return true;
}

// Multiplies the local transforms from `from` up to, but not including, the ancestor, so m maps
// into the space of t at each turn. Moving the ancestor itself leaves the result unchanged, and
// with it a cache key made from it.
Affine2D UIMaskComposer::RelativeTransform(const Transform& from, const Transform& ancestor) {
    Affine2D m;
    for (const Transform* t = &from; t; t = t->parent()) {
        if (t == &ancestor) return m;
        Vector3 p = t->localPosition(), s = t->localScale();
        m = Affine2D::TRS({p.x, p.y}, t->localRotation(), {s.x, s.y}) * m;
    }
    // Not above it after all: go through world space.
    return ancestor.worldToLocal() * from.localToWorld();
}

UIMaskComposer::Result UIMaskComposer::Compose(const std::shared_ptr<Texture2D>& texture, const UIQuad& quad,
                                               const Shape& shape, const Affine2D& toMask,
                                               float pixelsPerTexel) {
    if (!texture || !shape.texture) return {};
    const Rect r = quad.localRect();
    const Rect uv = quad.uvRect();
    // These sizes are divisors in the maps below. The empty result returned here is not cached.
    if (r.width <= 0 || r.height <= 0 || uv.width <= 0 || uv.height <= 0) return {};

    // Whatever decides the composed pixels has to be in the key, or a stale result would be
    // returned. Each quad takes 64 bytes, four corners of four 32-bit numbers; the other fields
    // have fixed sizes, so keys with different numbers of quads differ in length.
    std::string key;
    key.reserve(96 + shape.quads.size() * 64);
    AppendTexture(key, *texture);
    for (float v : {uv.x, uv.y, uv.width, uv.height}) AppendFraction(key, v);
    for (float v : {r.x, r.y, r.width, r.height}) AppendUnits(key, v);
    AppendTexture(key, *shape.texture);
    for (const UIQuad& q : shape.quads)
        for (int k = 0; k < 4; ++k) {
            AppendUnits(key, q.pos[k].x);
            AppendUnits(key, q.pos[k].y);
            AppendFraction(key, q.uv[k].x);
            AppendFraction(key, q.uv[k].y);
        }
    for (float v : {toMask.a, toMask.b, toMask.c, toMask.d}) AppendFraction(key, v);
    AppendUnits(key, toMask.tx);
    AppendUnits(key, toMask.ty);
    // Texels per output pixel in powers of two, so a small change of scale (a button's press
    // animation) keeps the result.
    int halvings = 0;
    // Rounds down, so the result keeps at least one texel per drawn pixel until the cap is
    // reached: 0.3 gives one halving and 0.25 gives two. A scale of 1 or more, or one that is not
    // positive, keeps full size.
    if (pixelsPerTexel > 0 && pixelsPerTexel < 1.f)
        halvings = std::min(kMaxHalvings, static_cast<int>(std::floor(-std::log2(pixelsPerTexel))));
    const float detail = std::ldexp(1.f, -halvings);
    Append(key, static_cast<int8_t>(halvings));

    const int frame = Time::frameCount;
    // Runs before the lookup, so the sweep cannot erase the entry that the lookup finds. The
    // second test covers a frame counter that has gone back.
    if (frame - lastSweepFrame_ >= 30 || frame < lastSweepFrame_) {
        lastSweepFrame_ = frame;
        DropDead();
    }
    if (auto it = index_.find(key); it != index_.end()) {
        // Moves the entry to the front without copying it; list iterators survive a splice, so
        // index_ stays valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        it->second->lastUsed = frame;
        ++hits;
        return it->second->result;
    }
    ++misses;

    Result result;
    const int W = texture->width(), H = texture->height();
    // Texels of the quad (top-left origin) and the local <-> texel maps.
    const float tx0 = uv.x * W, tx1 = (uv.x + uv.width) * W;
    const float ty0 = uv.y * H, ty1 = (uv.y + uv.height) * H;
    auto texelX = [&](float lx) { return tx0 + (lx - r.x) / r.width * (tx1 - tx0); };
    // Local y grows upwards and texel rows grow downwards, so the top edge yMax maps to ty0.
    auto texelY = [&](float ly) { return ty0 + (r.yMax() - ly) / r.height * (ty1 - ty0); };
    auto localX = [&](float tx) { return r.x + (tx - tx0) / (tx1 - tx0) * r.width; };
    auto localY = [&](float ty) { return r.yMax() - (ty - ty0) / (ty1 - ty0) * r.height; };

    // Only the part of the quad under the mask's bounds can show.
    Affine2D toLocal = toMask.Inverse();
    // The box around the mask's corners in the quad's local space. For a rotated mask it is larger
    // than the shape, and the sampler returns zero in the surplus.
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    for (const UIQuad& q : shape.quads)
        for (Vector2 p : q.pos) {
            Vector2 l = toLocal.Apply(p);
            bx0 = std::min(bx0, l.x), bx1 = std::max(bx1, l.x);
            by0 = std::min(by0, l.y), by1 = std::max(by1, l.y);
        }
    float sx0 = std::max(r.xMin(), bx0), sx1 = std::min(r.xMax(), bx1);
    float sy0 = std::max(r.yMin(), by0), sy1 = std::min(r.yMax(), by1);

    // Absorbs rounding noise at texel borders: an end of 10.0004 stays 10 instead of taking in one
    // more texel, and a start of 9.9995 counts as 10.
    constexpr float e = 1e-3f;
    int ix0 = 0, ix1 = 0, iy0 = 0, iy1 = 0;
    if (sx1 > sx0 && sy1 > sy0) {
        ix0 = std::max(
            {0, static_cast<int>(std::floor(tx0 + e)), static_cast<int>(std::floor(texelX(sx0) + e))});
        ix1 =
            std::min({W, static_cast<int>(std::ceil(tx1 - e)), static_cast<int>(std::ceil(texelX(sx1) - e))});
        // The upper local edge sy1 gives the first row and the lower edge sy0 the last, because y
        // is flipped.
        iy0 = std::max(
            {0, static_cast<int>(std::floor(ty0 + e)), static_cast<int>(std::floor(texelY(sy1) + e))});
        iy1 =
            std::min({H, static_cast<int>(std::ceil(ty1 - e)), static_cast<int>(std::ceil(texelY(sy0) - e))});
    }
    if (ix1 > ix0 && iy1 > iy0) {
        const int w = ix1 - ix0, h = iy1 - iy0;
        // One factor for both axes keeps the proportions. With detail 0.5 and the cap not reached,
        // 600 by 300 texels become 300 by 150, with a step of 2 each way.
        const float k = std::min(detail, static_cast<float>(kMaxSide) / static_cast<float>(std::max(w, h)));
        const int ow = std::max(1, static_cast<int>(std::lround(w * k)));
        const int oh = std::max(1, static_cast<int>(std::lround(h * k)));
        const float stepX = static_cast<float>(w) / ow, stepY = static_cast<float>(h) / oh;

        ShapeSampler sampler(shape);
        // The mask point of each output pixel's centre moves by a fixed step along a row.
        auto maskPoint = [&](float cx, float cy) { return toMask.Apply({localX(cx), localY(cy)}); };
        // Both maps are affine, so three points are enough to give the start and the step along
        // each axis.
        const Vector2 origin = maskPoint(ix0 + 0.5f * stepX, iy0 + 0.5f * stepY);
        const Vector2 dx = maskPoint(ix0 + 1.5f * stepX, iy0 + 0.5f * stepY) - origin;
        const Vector2 dy = maskPoint(ix0 + 0.5f * stepX, iy0 + 1.5f * stepY) - origin;

        std::vector<uint8_t> pixels(static_cast<size_t>(ow) * oh * 4);
        // Owns the converted pixels that src may point to, so it has to live as long as the loops.
        std::vector<uint8_t> widened;
        if (texture->format() != TextureFormat::RGBA32) widened = texture->ToRGBA32();
        const uint8_t* src = widened.empty() ? texture->data().data() : widened.data();
        const bool copy = ow == w && oh == h;
        bool any = false;
        for (int j = 0; j < oh; ++j) {
            const int sy0 = iy0 + static_cast<int>(j * stepY);
            // Neighbouring output rows share their border, so source rows are neither skipped nor
            // used twice when shrinking: three rows into two give a step of 1.5, and output 0
            // takes row 0 while output 1 takes rows 1 and 2. The limits keep at least one row and
            // stop at iy1.
            const int sy1 = std::max(sy0 + 1, std::min(iy1, iy0 + static_cast<int>((j + 1) * stepY)));
            uint8_t* dst = pixels.data() + static_cast<size_t>(j) * ow * 4;
            Vector2 p = origin + dy * static_cast<float>(j);
            for (int i = 0; i < ow; ++i, p = p + dx, dst += 4) {
                const int sx0 = ix0 + static_cast<int>(i * stepX);
                uint8_t texel[4];
                if (copy) {
                    std::memcpy(texel, src + (static_cast<size_t>(sy0) * W + sx0) * 4, 4);
                } else {
                    // A smaller result averages the texels it covers (weighted by their alpha, so
                    // clear texels do not darken the edge).
                    const int sx1 = std::max(sx0 + 1, std::min(ix1, ix0 + static_cast<int>((i + 1) * stepX)));
                    // Each colour sum grows by at most 255 * 255 per texel, so 32 bits hold 66051
                    // texels at full value. Larger limits on shrinking have to respect that.
                    uint32_t r = 0, g = 0, b = 0, a = 0, n = 0;
                    for (int y = sy0; y < sy1; ++y) {
                        const uint8_t* q = src + (static_cast<size_t>(y) * W + sx0) * 4;
                        for (int x = sx0; x < sx1; ++x, q += 4) {
                            r += q[0] * q[3], g += q[1] * q[3], b += q[2] * q[3], a += q[3];
                            ++n;
                        }
                    }
                    // An opaque red texel beside a clear one gives 65025 / 255 = 255, so the red
                    // stays full, while the alpha averages to 128.
                    texel[0] = static_cast<uint8_t>(a ? r / a : 0);
                    texel[1] = static_cast<uint8_t>(a ? g / a : 0);
                    texel[2] = static_cast<uint8_t>(a ? b / a : 0);
                    texel[3] = static_cast<uint8_t>((a + n / 2) / n);
                }
                // The mask is not sampled where the texel is already clear, as the product would
                // be zero anyway.
                float m = texel[3] ? sampler.At(p) : 0.f;
                std::memcpy(dst, texel, 3);
                // m lies between 0 and 1, so adding a half rounds to the nearest value and the
                // largest sum, 255.5, still fits a byte.
                dst[3] = static_cast<uint8_t>(texel[3] * m + 0.5f);
                any |= dst[3] != 0;
            }
        }
        // When no pixel is visible the result keeps a null texture, which tells the caller there
        // is nothing to draw.
        if (any) {
            result.texture = std::make_shared<Texture2D>(ow, oh, std::move(pixels));
            result.texture->name = "ui mask composition";
            result.texture->filterMode = texture->filterMode;
            // The rectangle is worked out from the whole texels that were kept, so the picture
            // lines up with the original quad. Its bottom edge comes from iy1, the row furthest
            // down.
            result.local = {localX(static_cast<float>(ix0)), localY(static_cast<float>(iy1)),
                            localX(static_cast<float>(ix1)) - localX(static_cast<float>(ix0)),
                            localY(static_cast<float>(iy0)) - localY(static_cast<float>(iy1))};
        }
    }

    // Empty results are stored too, so a graphic wholly outside its mask is not worked out again
    // at each call. The entry keeps its own copy of the key because Drop needs it to find the
    // index entry.
    entries_.push_front(Entry{key, result, texture, shape.texture, frame});
    index_.emplace(std::move(key), entries_.begin());
    if (result.texture) pixels_ += static_cast<size_t>(result.texture->width()) * result.texture->height();
    Trim();
    return result;
}

std::list<UIMaskComposer::Entry>::iterator UIMaskComposer::Drop(std::list<Entry>::iterator it) {
    if (Texture2D* t = it->result.texture.get()) {
        // Subtracted before the texture is emptied, since its size is read here.
        pixels_ -= static_cast<size_t>(t->width()) * t->height();
        // A graphic may still hold the texture, but it composes again before it next draws: the
        // pixels would only sit there. One drawn this frame stays whole until the frame is out.
        if (it->lastUsed != Time::frameCount) {
            t->Reinitialize(0, 0);
            t->Apply();
        }
    }
    // Must come before the list erase, which destroys the key used here.
    index_.erase(it->key);
    return entries_.erase(it);
}

// Removes entries whose source or mask texture is gone, and those unused for more than keepFrames.
// A last use later than the current frame means the counter has gone back, and counts as stale.
void UIMaskComposer::DropDead() {
    const int frame = Time::frameCount;
    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool stale = frame - it->lastUsed > keepFrames || frame < it->lastUsed;
        if (!it->source.expired() && !it->mask.expired() && !stale)
            ++it;
        else
            it = Drop(it);
    }
}

void UIMaskComposer::Trim() {
    // A sweep now and then, not at every miss: a scrolling list misses many times a second.
    if (++missesSinceSweep_ >= 32 || pixels_ > maxPixels) {
        missesSinceSweep_ = 0;
        DropDead();
    }
    // Evicts from the back, the least recently used end. One entry is always kept, so the result
    // just added at the front survives even if it exceeds the pixel limit alone.
    while (entries_.size() > 1 && (entries_.size() > maxEntries || pixels_ > maxPixels))
        Drop(std::prev(entries_.end()));
}

// Unlike Drop, this leaves the textures' pixels alone, so a graphic that still holds one can go on
// drawing it.
void UIMaskComposer::Clear() {
    missesSinceSweep_ = 0;
    lastSweepFrame_ = Time::frameCount;
    entries_.clear();
    index_.clear();
    pixels_ = 0;
    hits = misses = 0;
}

}  // namespace engine::ui
