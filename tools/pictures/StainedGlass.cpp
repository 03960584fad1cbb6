/*
 * Paints a leaded window in one of three designs: a round rose, free panes that form a landscape,
 * or pointed lancets in a stone wall. Each design works out, for every pixel, which pane it lies
 * in and how far the nearest lead line is. A shared shading step turns that colour and distance
 * into lit glass or lead, and another draws the masonry. Distances are in pixels throughout, so
 * the lead keeps its width across the window.
 */
#include <cmath>

#include "Cells.h"
#include "Field.h"
#include "Noise.h"
#include "Painters.h"

namespace pictures {

namespace {

const Rgb kGlass[] = {Hex(0xc1121f), Hex(0x1d4e89), Hex(0xf2b134), Hex(0x2a9d4a), Hex(0x7b2cbf),
                      Hex(0x00a6a6), Hex(0xe85d04), Hex(0x4361ee), Hex(0xd00070), Hex(0x9ef01a)};
const Rgb kLead = Hex(0x1a1a1e);

// Each family is a run of four palette entries that wraps at the end: family 3 takes entries 9, 0,
// 1 and 2. Higher bits of the id vary the brightness from 0.8 to 1.1, so equal ids look alike.
Rgb GlassColour(uint32_t id, int family) {
    return kGlass[(id % 4 + family * 3) % std::size(kGlass)] * (0.8f + 0.3f * ((id >> 12) & 255) / 255.0f);
}

// Distance to the nearest lead line of a rose window, and the pane's id.
struct Pane {
    uint32_t id;
    // Outside the window this is the distance beyond the rim, still positive, so check inside
    // first.
    float lead;
    bool inside;
};

// Finds the pane in polar coordinates: first the ring, then the sector within it, then the petal
// if the ring has them.
Pane RosePane(float x, float y, float cx, float cy, float R, int n) {
    float dx = x - cx, dy = y - cy;
    float r = std::sqrt(dx * dx + dy * dy);
    float theta = std::atan2(dy, dx) + 3.14159265f;
    if (r > R) return {0, r - R, false};
    const float rings[] = {0.0f, 0.16f, 0.42f, 0.7f, 0.86f, 1.0f};
    int k = 0;
    while (k < 4 && r > rings[k + 1] * R) ++k;
    // The innermost circle has radius 0, so a dot of lead forms at the very centre.
    float lead = std::min(r - rings[k] * R, rings[k + 1] * R - r);
    // With n = 8 the rings hold 1, 16, 16, 24 and 32 sectors.
    int sectors = k == 0 ? 1 : n * (k == 4 ? 4 : (k + 1) / 2 + 1);
    float sector = 6.2831853f / sectors;
    int s = static_cast<int>(theta / sector);
    if (sectors > 1) {
        float within = theta - s * sector;
        // Angle times radius gives pixels: 0.02 radians from a joint at radius 200 is 4 pixels.
        lead = std::min(lead, std::min(within, sector - within) * r);
        // A pointed petal inside each sector of the middle rings.
        if (k == 2 || k == 3) {
            // Here u runs from -1 to 1 across the sector and v from 0 to 1 outwards. The sine
            // closes the petal to a point at both ends and opens it to 0.8 of the width halfway.
            float u = (within / sector - 0.5f) * 2.0f;
            float v = (r / R - rings[k]) / (rings[k + 1] - rings[k]);
            float petal = std::fabs(u) - 0.8f * std::sin(3.14159f * v);
            if (petal < 0.0f) {
                lead = std::min(lead, -petal * sector * r * 0.5f);
                // Petals get ids of their own: 244 and 245 in ring 2, against 194 to 196 for the
                // glass around them.
                return {static_cast<uint32_t>(k * 97 + 50 + (s % 2)), lead, true};
            }
            lead = std::min(lead, petal * sector * r * 0.5f);
        }
    }
    return {static_cast<uint32_t>(k * 97 + (s % (k == 4 ? 2 : 3))), lead, true};
}

}  // namespace

// Draws the settings shared by the designs, then fills the canvas in a single pass for the chosen
// one.
void PaintStainedGlass(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const int kind = (variant + rng.Int(2)) % 3;
    // This is half the width of a line, as lead is measured from its middle. A short side of 1000
    // gives 5 pixels, so lines about 10 wide.
    const float leadWidth = std::min(W, H) * 0.0035f + 1.5f;
    const int family = rng.Int(4);
    Noise mottle(rng.Next());
    Field glassTexture(canvas.width(), canvas.height(), 2,
                       [&](float x, float y) { return mottle.Fbm(x / 14.0f, y / 14.0f, 3); });
    Noise streaks(rng.Next());
    const float lightX = W * rng.Range(0.3f, 0.7f), lightY = H * rng.Range(0.2f, 0.5f);
    // The glass is brightest at the light point, 1.25, and drops to 0.95 half the longer side
    // away.
    auto glass = [&](Rgb base, float x, float y, float lead) {
        float d = std::sqrt((x - lightX) * (x - lightX) + (y - lightY) * (y - lightY)) / std::max(W, H);
        float glow = 1.25f - 0.6f * d;
        float t = glassTexture(x, y);
        Rgb c = base * (glow * (0.85f + 0.3f * t)) + Rgb{1, 1, 0.9f} * (0.12f * Smoothstep(0.35f, 0.7f, t));
        // Noise stretched along y gives faint upright streaks.
        c = c * (0.95f + 0.05f * streaks.Sample(x / 2.0f, y / 30.0f));
        // The lead came, with a faint highlight along its middle.
        float inLead = Smoothstep(leadWidth + 1.0f, leadWidth - 0.5f, lead);
        Rgb came = kLead + Rgb{0.12f, 0.12f, 0.12f} * Smoothstep(leadWidth * 0.6f, 0.0f, lead);
        return Mix(c, came, inLead);
    };
    Noise stoneNoise(rng.Next());
    auto stone = [&](float x, float y) {
        // Blocks are 70 by 40 pixels, and odd rows shift by half a block so the upright joints do
        // not line up.
        float row = std::floor(y / 40.0f);
        float bx = std::fmod(x + (static_cast<int>(row) % 2) * 35.0f, 70.0f), by = std::fmod(y, 40.0f);
        float joint = std::min(std::min(bx, 70.0f - bx), std::min(by, 40.0f - by));
        Rgb c = Hex(0x5a5650) * (0.8f + 0.25f * stoneNoise.Fbm(x / 25.0f, y / 25.0f, 3));
        return Mix(Hex(0x2a2826), c, Smoothstep(0.5f, 2.5f, joint));
    };

    if (kind == 0) {
        const float cx = W * 0.5f, cy = H * 0.5f, R = std::min(W, H) * rng.Range(0.44f, 0.48f);
        const int n = rng.Range(6, 10);
        // Changes the colours from picture to picture, while panes with the same id still match.
        const uint32_t salt = static_cast<uint32_t>(rng.Next());
        canvas.Apply([&](float x, float y, Rgb) {
            Pane p = RosePane(x, y, cx, cy, R, n);
            if (!p.inside) {
                Rgb s = stone(x, y);
                return Mix(kLead, s, Smoothstep(leadWidth * 2.0f, leadWidth * 5.0f, p.lead));
            }
            return glass(GlassColour(Cells::Id(static_cast<int>(p.id), 7, salt), family), x, y, p.lead);
        });
        return;
    }
    if (kind == 1) {
        // Free panes whose colours draw a scene: sky, a sun and hills.
        Cells cells(rng.Next(), std::min(W, H) * rng.Range(0.06f, 0.09f), 0.95f);
        const float sunX = W * rng.Range(0.25f, 0.75f), sunY = H * rng.Range(0.2f, 0.35f), sunR = H * 0.14f;
        Noise hills(rng.Next());
        canvas.Apply([&](float x, float y, Rgb) {
            // Colour depends on the pane's site, not the pixel, so each pane has one colour and
            // the scene's outlines follow the lead.
            CellHit hit = cells.At(x, y);
            float sx = hit.site.x, sy = hit.site.y;
            float ground = H * (0.62f + 0.1f * hills.Line(sx / W * 2.5f, 3));
            Rgb base;
            float sd = std::sqrt((sx - sunX) * (sx - sunX) + (sy - sunY) * (sy - sunY));
            // The order matters: the sun wins over the sky, then come a belt of lighter green and
            // the darker foreground, where every id divisible by five turns pink.
            if (sd < sunR)
                base = sd < sunR * 0.6f ? Hex(0xffd23f) : Hex(0xf77f00);
            else if (sy < ground)
                base = (hit.id & 3) == 0 ? Hex(0x9bd1ff)
                                         : Mix(Hex(0x1d4e89), Hex(0x4895ef), (hit.id >> 4 & 255) / 255.0f);
            else if (sy < ground + H * 0.12f)
                base = (hit.id & 1) ? Hex(0x2a9d4a) : Hex(0x55a630);
            else
                base = (hit.id % 5 == 0) ? Hex(0xd00070) : ((hit.id & 1) ? Hex(0x386641) : Hex(0x6a994e));
            base = base * (0.85f + 0.25f * ((hit.id >> 10) & 255) / 255.0f);
            return glass(base, x, y, hit.edge);
        });
        return;
    }
    // Lancet windows in a stone wall, quarries round a medallion.
    const int lancets = rng.Range(2, 4);
    const float gap = W * rng.Range(0.03f, 0.06f);
    // Leaves a gap on both sides of each window: a width of 1000 with three windows and gaps of 40
    // makes them 280 wide.
    const float lw = (W - gap * (lancets + 1)) / lancets;
    const float top = H * 0.08f, bottom = H * 0.95f;
    const float q = std::min(W, H) * rng.Range(0.035f, 0.05f);
    Cells medallion(rng.Next(), std::min(W, H) * 0.045f, 0.9f);
    const int fam2 = (family + 1) % 4;
    const bool diamonds = rng.Chance(0.6f);
    const float medalFraction = rng.Range(0.3f, 0.48f);
    const float medalY = rng.Range(0.35f, 0.6f);
    canvas.Apply([&](float x, float y, Rgb) {
        // Half a gap is taken off so that the switch to the next window falls in the middle of the
        // wall between them.
        int i = static_cast<int>((x - gap * 0.5f) / (lw + gap));
        i = std::clamp(i, 0, lancets - 1);
        float x0 = gap + i * (lw + gap), x1 = x0 + lw, mid = (x0 + x1) * 0.5f;
        // Pointed arch: two circles meeting above the middle.
        float springY = top + lw * 0.9f;
        // Positive within the window, negative in the wall.
        float inside = std::min(std::min(x - x0, x1 - x), bottom - y);
        if (y < springY) {
            // Each arc is centred on the opposite foot with the window's width as radius, so the
            // two meet about 0.87 widths above the spring line.
            float dl = lw - std::sqrt((x - x0) * (x - x0) + (y - springY) * (y - springY));
            float dr = lw - std::sqrt((x - x1) * (x - x1) + (y - springY) * (y - springY));
            inside = std::min(inside, std::min(dl, dr));
        }
        if (inside < 0.0f) {
            Rgb s = stone(x, y);
            return Mix(kLead, s, Smoothstep(0.0f, leadWidth * 3.0f, -inside));
        }
        float my = top + (bottom - top) * medalY;
        float md = std::sqrt((x - mid) * (x - mid) + (y - my) * (y - my));
        // Stays under half the window's width, so the medallion fits between the sides.
        float medR = lw * medalFraction;
        if (md < medR) {
            CellHit hit = medallion.At(x, y);
            return glass(GlassColour(hit.id, fam2), x, y, std::min(hit.edge, medR - md));
        }
        // Diamond quarries, or upright squares in some windows.
        float u = diamonds ? (x - mid + y) / q : (x - mid) / q, v = diamonds ? (x - mid - y) / q : y / q;
        float fu = u - std::floor(u), fv = v - std::floor(v);
        // Diamond lines lie q / 1.414 apart, hence the 0.7071 to turn cell fractions into pixels.
        float lead =
            std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv)) * q * (diamonds ? 0.7071f : 1.0f);
        // Adds the frame and the medallion's rim, so both get a lead line.
        lead = std::min(std::min(lead, inside), std::fabs(md - medR));
        // Columns are counted from each window's middle, so the windows repeat one pattern.
        uint32_t id = Cells::Id(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)), 99);
        Rgb base =
            (id % 7 == 0) ? GlassColour(id, family) : Mix(Hex(0xe8e0c0), GlassColour(id, family), 0.25f);
        return glass(base, x, y, lead);
    });
}

}  // namespace pictures
