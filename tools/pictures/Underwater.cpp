/*
 * Paints an underwater picture in layers from back to front, each covering or brightening what is
 * already on the canvas. PaintUnderwater picks a colour mood and one of three scenes; the night
 * scene is painted on its own and returns early, while the other two share water, light, fish,
 * sand, reef and bubbles. The helpers each paint one plant or animal and take their random numbers
 * from the same Rng, so adding, removing or moving a draw changes everything painted after it. Y
 * grows downwards, so upward angles are negative.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Field.h"
#include "Painters.h"
#include "Scenery.h"

namespace pictures {

namespace {

const Rgb kFish[] = {Hex(0xff7b00), Hex(0xffd000), Hex(0x00b4d8), Hex(0xf72585),
                     Hex(0x7209b7), Hex(0xffffff), Hex(0x06d6a0), Hex(0xef233c)};
const Rgb kCoral[] = {Hex(0xff6b6b), Hex(0xff9f1c), Hex(0xf15bb5), Hex(0xfee440),
                      Hex(0x9b5de5), Hex(0x00f5d4), Hex(0xff477e)};

// Here s is half the body's length, and haze is the share of water colour mixed into body and
// stripe: the distant school uses 0.55, the close fish 0.
void Fish(Canvas& canvas, Rng& rng, float x, float y, float s, bool left, float haze, Rgb water) {
    Rgb body = Mix(kFish[rng.Int(std::size(kFish))], water, haze);
    Rgb stripe = Mix(rng.Chance(0.5f) ? Hex(0xffffff) : Hex(0x1a1a2a), water, haze);
    float dir = left ? -1.0f : 1.0f;
    // The tail's tip lies 0.8 s behind the centre, inside the body ellipse of half-length s. The
    // body is painted afterwards and hides the join.
    Vec2 tail[3] = {
        {x - dir * s * 0.8f, y}, {x - dir * s * 1.35f, y - s * 0.45f}, {x - dir * s * 1.35f, y + s * 0.45f}};
    canvas.FillPolygon(tail, Shade(body, 0.85f));
    canvas.FillEllipse(x, y, s, s * rng.Range(0.38f, 0.55f), 0, PixelShader([=](float px, float py) {
                           // Dividing by s and multiplying by dir makes u run from -1 at the tail
                           // to 1 at the nose, whichever way the fish faces.
                           float u = (px - x) * dir / s;
                           // Adding 2 keeps the argument of fmod positive, as fmod of a negative
                           // number is negative and would upset the spacing. The bands are centred
                           // on u = -0.75, -0.25, 0.25 and 0.75, each 0.1 wide.
                           bool band = std::fabs(std::fmod(u + 2.0f, 0.5f) - 0.25f) < 0.05f;
                           Rgb c = band ? stripe : body;
                           return Shade(c, 1.1f - 0.4f * std::clamp((py - y) / s + 0.3f, 0.0f, 1.0f));
                       }));
    Vec2 fin[3] = {{x - dir * s * 0.2f, y - s * 0.35f},
                   {x + dir * s * 0.3f, y - s * 0.4f},
                   {x - dir * s * 0.4f, y - s * 0.75f}};
    canvas.FillPolygon(fin, Shade(body, 0.8f));
    // The added half pixel, like the 0.3 for the pupil, keeps the eyes of the tiny distant fish
    // from vanishing.
    canvas.FillCircle(x + dir * s * 0.6f, y - s * 0.1f, s * 0.11f + 0.5f, Hex(0xffffff));
    canvas.FillCircle(x + dir * s * 0.63f, y - s * 0.1f, s * 0.06f + 0.3f, Hex(0x101010));
}

// Each call strokes one segment and then starts thinner, shorter branches from its end, until
// depth reaches 0 and a paler dot closes the tip. A start depth of 4 gives five generations of
// segments, the last about 0.32 of the first width (0.75 to the fourth power). The number of
// strokes multiplies with each extra level, so raise depth with care.
void BranchCoral(Canvas& canvas, Rng& rng, float x, float y, float len, float angle, float width, Rgb c,
                 int depth) {
    float ex = x + std::cos(angle) * len, ey = y + std::sin(angle) * len;
    canvas.StrokeLine({x, y}, {ex, ey}, width, c);
    if (depth == 0) {
        canvas.FillCircle(ex, ey, width * 0.7f, Mix(c, Rgb{1, 1, 1}, 0.3f));
        return;
    }
    int branches = rng.Range(2, 3);
    for (int b = 0; b < branches; ++b)
        BranchCoral(canvas, rng, ex, ey, len * rng.Range(0.6f, 0.85f), angle + rng.Range(-0.7f, 0.7f),
                    width * 0.75f, Shade(c, rng.Range(0.9f, 1.1f)), depth - 1);
}

void BrainCoral(Canvas& canvas, Rng& rng, float x, float y, float r, Rgb c) {
    Noise maze(rng.Next());
    canvas.FillEllipse(x, y, r, r * 0.7f, 0, PixelShader([&, c, y, r](float px, float py) {
                           // The sine of strongly scaled noise turns smooth blobs into winding
                           // folds. Dividing by r keeps the folds in proportion to the coral, so
                           // large and small ones look alike.
                           float m = std::sin(maze.Fbm(px / (r * 0.25f), py / (r * 0.25f), 3) * 18.0f);
                           // The brightness falls from 1.1 in the upper part to 0.6 from half a
                           // radius below the centre, which makes the flat ellipse look domed.
                           float top = 1.1f - 0.5f * std::clamp((py - y) / r + 0.5f, 0.0f, 1.0f);
                           return Shade(c, top * (0.75f + 0.25f * m));
                       }));
}

void Weed(Canvas& canvas, Rng& rng, float x, float y, float h, Rgb c) {
    std::vector<Vec2> stem;
    float phase = rng.Range(0.0f, 6.28f), sway = h * rng.Range(0.05f, 0.12f);
    for (int i = 0; i <= 24; ++i) {
        float t = i / 24.0f;
        // Multiplying the sway by t pins the root to (x, y) and lets the swing grow towards the
        // tip.
        stem.push_back({x + std::sin(t * 6.0f + phase) * sway * t, y - h * t});
    }
    // The stem is stroked piece by piece because width and shade change along it. For h = 200 the
    // first pieces are nearly 8 pixels wide and the last about 3.
    for (int i = 1; i < static_cast<int>(stem.size()); ++i) {
        float t = static_cast<float>(i) / stem.size();
        canvas.StrokeLine(stem[i - 1], stem[i], h * 0.035f * (1.0f - 0.7f * t) + 1.0f,
                          Shade(c, 0.8f + 0.3f * t));
    }
}

// Glow first, then tentacles, then the bell over their upper ends. Tentacles and bell are blended
// additively, so they brighten the water behind them and look translucent.
void Jellyfish(Canvas& canvas, Rng& rng, float x, float y, float s, Rgb colour) {
    canvas.Glow(x, y, s * 3.5f, colour, 0.25f);
    for (int t = 0; t < 7; ++t) {
        // Subtracting 3 centres the seven tentacles, from 0.66 s left of x to 0.66 s right of it.
        float tx = x + (t - 3) * s * 0.22f, phase = rng.Range(0.0f, 6.28f), len = s * rng.Range(1.5f, 3.0f);
        std::vector<Vec2> tentacle;
        for (int i = 0; i <= 16; ++i) {
            float k = i / 16.0f;
            tentacle.push_back({tx + std::sin(k * 7.0f + phase) * s * 0.15f * k, y + s * 0.3f + len * k});
        }
        canvas.StrokePolyline(tentacle, std::max(1.0f, s * 0.04f), colour, 0.55f, Blend::Add);
    }
    std::vector<Vec2> bell;
    for (int i = 0; i <= 30; ++i) {
        // Angles from pi to two pi trace the upper half of the ellipse, from the left edge over
        // the top to the right edge.
        float a = 3.14159f + 3.14159f * i / 30.0f;
        bell.push_back({x + std::cos(a) * s, y + std::sin(a) * s * 0.8f});
    }
    // The wavy hem runs back from right to left, continuing where the arc ended. Running it the
    // other way would make the outline cross itself.
    for (int i = 0; i <= 12; ++i)
        bell.push_back({x + s - 2.0f * s * i / 12.0f, y + s * 0.3f + std::sin(i * 1.6f) * s * 0.08f});
    canvas.FillPolygon(bell, PixelShader([=](float px, float py) {
                           // The distance is taken from a point 0.3 s above the centre, so the
                           // whitest spot sits high in the bell.
                           float d =
                               std::sqrt((px - x) * (px - x) + (py - y + s * 0.3f) * (py - y + s * 0.3f)) / s;
                           return Mix(Mix(colour, Rgb{1, 1, 1}, 0.6f), colour, Smoothstep(0.0f, 1.0f, d));
                       }),
                       0.75f, Blend::Add);
}

void Kelp(Canvas& canvas, Rng& rng, float x, float bottom, float top, Rgb colour) {
    std::vector<Vec2> stem;
    float phase = rng.Range(0.0f, 6.28f), sway = (bottom - top) * rng.Range(0.04f, 0.08f);
    for (int i = 0; i <= 40; ++i) {
        float t = i / 40.0f;
        // As with the weed, the sway starts at 0 at the root. Bottom is the larger y, so t = 1
        // ends at top.
        stem.push_back({x + std::sin(t * 5.0f + phase) * sway * t, bottom - (bottom - top) * t});
    }
    canvas.StrokePolyline(stem, 3.0f, Shade(colour, 0.7f));
    // Blades off the stem, each with a float at its base.
    for (size_t i = 2; i < stem.size(); i += 2) {
        // Only even points carry a blade, so i / 2 counts the blades and its parity puts them
        // right and left in turn.
        float side = (i / 2) % 2 ? 1.0f : -1.0f;
        float len = (bottom - top) * rng.Range(0.05f, 0.09f);
        // Both angles point outwards and slightly up: -0.5 to the right, pi + 0.5 to the left.
        float a = side > 0 ? -0.5f : 3.14159f + 0.5f;
        // The ellipse is centred half a blade away from the stem, so its inner end touches the
        // stem point.
        canvas.FillEllipse(stem[i].x + std::cos(a) * len * 0.5f, stem[i].y + std::sin(a) * len * 0.5f,
                           len * 0.5f, len * 0.14f, a, PixelShader([=](float, float py) {
                               return Shade(colour, 0.8f + 0.3f * std::sin(py * 0.2f));
                           }));
        canvas.FillCircle(stem[i].x, stem[i].y, 2.5f, Mix(colour, Hex(0xe0c060), 0.5f));
    }
}

}  // namespace

void PaintUnderwater(Canvas& canvas, Rng& rng, int variant) {
    const float W = static_cast<float>(canvas.width()), H = static_cast<float>(canvas.height());
    const Rgb tops[] = {Hex(0x48cae4), Hex(0x4cc9f0), Hex(0x56cfe1)};
    const Rgb deeps[] = {Hex(0x023e8a), Hex(0x03045e), Hex(0x0b525b)};
    // Any mood can come up for any variant, but the scene below moves by at most one step. For
    // variant 0 it is the reef or the kelp forest, for 1 the kelp or the deep, for 2 the deep or
    // the reef.
    const int mood = (variant + rng.Int(3)) % 3;
    const int scene = (variant + rng.Int(2)) % 3;  // 0 reef, 1 kelp forest, 2 the deep at night
    const scenery::Stop water[] = {
        {0.0f, tops[mood]}, {0.55f, Mix(tops[mood], deeps[mood], 0.6f)}, {1.0f, deeps[mood]}};
    if (scene == 2) {
        const scenery::Stop night[] = {{0.0f, Hex(0x0a2a4a)}, {0.5f, Hex(0x041428)}, {1.0f, Hex(0x01050e)}};
        scenery::SkyGradient(canvas, night, 0, H);
        Noise murk(rng.Next());
        Field cloud(canvas.width(), canvas.height(), 4,
                    [&](float x, float y) { return murk.Fbm(x / 160.0f, y / 160.0f, 4); });
        canvas.Apply([&](float x, float y, Rgb p) {
            return p + Hex(0x0a3a5a) * (0.35f * Smoothstep(-0.2f, 0.6f, cloud(x, y)));
        });
        // Glowing specks drifting in the dark.
        const Rgb glows[] = {Hex(0x40e0ff), Hex(0xff60d0), Hex(0x80ff90), Hex(0xffb040), Hex(0xa070ff)};
        // The number of specks follows the area, so the density is the same at any size: 1200 ×
        // 800 pixels get 1600.
        for (int i = 0; i < static_cast<int>(W * H / 600); ++i)
            canvas.FillCircle(rng.Range(0.0f, W), rng.Range(0.0f, H), rng.Range(0.4f, 1.6f),
                              glows[rng.Int(5)], rng.Range(0.3f, 0.9f), Blend::Add);
        struct Jelly {
            float x, y, s;
        };
        std::vector<Jelly> jellies;
        for (int i = rng.Range(6, 14); i > 0; --i)
            jellies.push_back(
                {rng.Range(0.05f, 0.95f) * W, rng.Range(0.05f, 0.75f) * H, H * rng.Range(0.02f, 0.08f)});
        // Smaller jellyfish count as farther away and are painted first, so the larger ones lie
        // over them.
        std::sort(jellies.begin(), jellies.end(), [](const Jelly& l, const Jelly& r) { return l.s < r.s; });
        for (const Jelly& j : jellies) Jellyfish(canvas, rng, j.x, j.y, j.s, glows[rng.Int(5)]);
        // Anglers' lures and the dark reef below.
        Noise rock(rng.Next());
        auto bed = scenery::Ridge(canvas, rock, H * 0.88f, H * 0.06f, 1.0f / (W * 0.25f), 4, true);
        canvas.FillPolygon(bed, PixelShader([&](float x, float y) {
                               return Hex(0x0a1420) * (0.8f + 0.6f * rock.Fbm(x / 20.0f, y / 20.0f, 3));
                           }));
        for (int i = 0; i < 20; ++i) {
            float x = rng.Range(0.0f, W), y = H * rng.Range(0.88f, 1.0f);
            Rgb c = glows[rng.Int(5)];
            canvas.StrokeLine({x, y}, {x + rng.Range(-10.0f, 10.0f), y - H * rng.Range(0.03f, 0.08f)}, 2.0f,
                              Shade(c, 0.5f));
            canvas.Glow(x, y - H * 0.06f, H * 0.02f, c, 0.6f);
        }
        // The night picture is complete here; none of the daylight layers below may be added to
        // it.
        return;
    }
    scenery::SkyGradient(canvas, water, 0, H);
    // Caustics and god rays from the surface.
    Noise caustic(rng.Next());
    Field ripple(canvas.width(), canvas.height(), 2,
                 [&](float x, float y) { return caustic.Ridged(x / 70.0f, y / 45.0f, 3); });
    Noise rays(rng.Next());
    const float sunX = W * rng.Range(0.2f, 0.8f);
    canvas.Apply([&](float x, float y, Rgb p) {
        float depth = y / H;
        // The threshold keeps only the bright crests of the ripple noise, and the factor 1 - depth
        // fades them to nothing at the bottom edge.
        float c = Smoothstep(0.55f, 0.95f, ripple(x, y)) * (1.0f - depth) * 0.35f;
        // Points with the same slant lie on one line through (sunX, -0.3 H), a spot above the
        // picture. The noise is read by slant alone, so each beam keeps its strength along its
        // length apart from the fade with depth, and all beams fan out from that spot. The 0.3 H
        // also keeps the divisor above zero at the top row.
        float slant = (x - sunX) / (y + H * 0.3f);
        float beam = Smoothstep(0.25f, 0.8f, rays.Fbm(slant * 6.0f, 0.5f, 3)) * (1.0f - depth) * 0.3f;
        return p + Rgb{0.7f, 0.95f, 1.0f} * (c + beam);
    });
    const Rgb deep = deeps[mood];
    // Drifting specks.
    for (int i = 0; i < static_cast<int>(W * H / 1500); ++i)
        canvas.FillCircle(rng.Range(0.0f, W), rng.Range(0.0f, H), rng.Range(0.4f, 1.4f), Hex(0xe0f8ff),
                          0.35f);
    // Distant fish, hazy, in a school.
    float sx = rng.Range(0.2f, 0.8f) * W, sy = rng.Range(0.2f, 0.45f) * H;
    // Drawn once, outside the loop, so that the whole school swims the same way.
    bool schoolLeft = rng.Chance(0.5f);
    for (int i = 0; i < rng.Range(20, 45); ++i)
        Fish(canvas, rng, sx + rng.Range(-0.25f, 0.25f) * W, sy + rng.Range(-0.1f, 0.1f) * H, H * 0.012f,
             schoolLeft, 0.55f, tops[mood]);
    if (scene == 1) {
        for (int i = 0; i < rng.Range(9, 16); ++i) {
            // Here 0 is far and 1 is near: the farthest kelp is half water colour, the nearest
            // keeps its own. The stems start just below the picture and may run out over its top.
            float depth = rng.Uniform();
            Rgb c = Mix(Mix(Hex(0x6a8a1a), Hex(0xb08a2a), rng.Uniform()), tops[mood], 0.5f * (1.0f - depth));
            Kelp(canvas, rng, rng.Range(0.0f, W), H * 1.02f, H * rng.Range(-0.1f, 0.3f), c);
        }
    }
    // The sea floor: sand with ripples, then the reef.
    Noise sand(rng.Next());
    const float floorY = H * rng.Range(0.72f, 0.8f);
    auto bed = scenery::Ridge(canvas, sand, floorY, H * 0.04f, 1.0f / (W * 0.4f), 3, false);
    canvas.FillPolygon(bed, PixelShader([&](float x, float y) {
                           float wave = std::sin(y * 0.25f + sand.Fbm(x / 60.0f, y / 20.0f, 3) * 5.0f);
                           Rgb c = Mix(Hex(0xe9d8a6), Hex(0xc2a878), 0.5f + 0.3f * wave);
                           // The sand takes 0.6 of the deep water's colour at floorY and only 0.15
                           // at the bottom edge, so it seems to recede.
                           return Mix(c, deep, 0.45f * (1.0f - (y - floorY) / (H - floorY)) + 0.15f);
                       }));
    for (int i = 0; i < 14; ++i)
        Weed(canvas, rng, rng.Range(0.0f, W), floorY + rng.Range(0.0f, H * 0.1f), H * rng.Range(0.12f, 0.3f),
             Mix(Hex(0x2d6a4f), Hex(0x80b918), rng.Uniform()));
    struct Coral {
        float x, y;
        int kind;
    };
    std::vector<Coral> reef;
    for (int i = 0; i < rng.Range(12, 20); ++i)
        reef.push_back({rng.Range(0.0f, W), floorY + rng.Range(0.0f, H - floorY), rng.Int(3)});
    // Corals higher up count as farther away and go first, so those in front overlap them.
    std::sort(reef.begin(), reef.end(), [](const Coral& l, const Coral& r) { return l.y < r.y; });
    for (const Coral& c : reef) {
        // From 0 at the floor line to 1 at the bottom edge. It drives both size, from 0.05 H to
        // 0.13 H, and haze, from 0.3 down to none, so the two always agree.
        float near = (c.y - floorY) / (H - floorY);
        float s = H * (0.05f + 0.08f * near);
        Rgb colour = Mix(kCoral[rng.Int(std::size(kCoral))], deep, 0.3f * (1.0f - near));
        if (c.kind == 0)
            BranchCoral(canvas, rng, c.x, c.y, s * 0.6f, -1.5708f + rng.Range(-0.3f, 0.3f), s * 0.12f, colour,
                        4);
        else if (c.kind == 1)
            BrainCoral(canvas, rng, c.x, c.y, s * 0.6f, colour);
        else {
            // Sea fan: a web of fine lines.
            for (int k = 0; k < 30; ++k) {
                // Dividing by 29 puts the last of the 30 ribs exactly at angle 0, which makes the
                // fan a full half circle above its foot.
                float a = -3.14159f + 3.14159f * k / 29.0f;
                canvas.StrokeLine({c.x, c.y}, {c.x + std::cos(a) * s, c.y + std::sin(a) * s * 1.2f}, 1.2f,
                                  colour, 0.9f);
            }
            // Rings at 0.3, 0.45, 0.6, 0.75 and 0.9 of s cross the ribs, each made of 20 straight
            // pieces with the same 1.2 stretch in height.
            for (float r = s * 0.3f; r < s; r += s * 0.15f)
                for (int k = 0; k < 20; ++k) {
                    float a0 = -3.14159f + 3.14159f * k / 20.0f, a1 = -3.14159f + 3.14159f * (k + 1) / 20.0f;
                    canvas.StrokeLine({c.x + std::cos(a0) * r, c.y + std::sin(a0) * r * 1.2f},
                                      {c.x + std::cos(a1) * r, c.y + std::sin(a1) * r * 1.2f}, 1.0f, colour,
                                      0.8f);
                }
        }
    }
    // Close fish and bubbles.
    for (int i = 0; i < rng.Range(5, 11); ++i) {
        float y = rng.Range(0.15f, 0.9f) * H;
        Fish(canvas, rng, rng.Range(0.05f, 0.95f) * W, y, H * rng.Range(0.025f, 0.06f), rng.Chance(0.5f),
             0.0f, tops[mood]);
    }
    for (int i = 0; i < rng.Range(2, 5); ++i) {
        float x = rng.Range(0.0f, W), y = rng.Range(0.3f, 1.0f) * H;
        for (int b = 0; b < 14; ++b) {
            float r = rng.Range(2.0f, 9.0f);
            // Moving before drawing lets each bubble rise from the last one, farther when it is
            // large. The sideways steps add up, so the column wanders, and it may leave the
            // picture at the top.
            y -= r * 3.0f + rng.Range(0.0f, 15.0f);
            x += rng.Range(-6.0f, 6.0f);
            canvas.StrokeCircle(x, y, r, 1.3f, Hex(0xe8fbff), 0.7f);
            canvas.FillCircle(x - r * 0.35f, y - r * 0.35f, r * 0.25f, Hex(0xffffff), 0.8f);
        }
    }
}

}  // namespace pictures
