#include "SoundRecipes.h"

#include <algorithm>

namespace sounds {

namespace {

// Equal-tempered pitches used below (A4 = 440 Hz).
constexpr double C5 = 523.251, E5 = 659.255, G5 = 783.991, B5 = 987.767;
constexpr double C6 = 1046.502, D6 = 1174.659, E6 = 1318.510, A5 = 880.000, Cs6 = 1108.731;
constexpr double A6 = 1760.000, Cs7 = 2217.461, E7 = 2637.020, G6 = 1567.982, C7 = 2093.005;

// Timbres. A struck bar rings at the inharmonic ratios of a free beam (1, 2.76, 5.40); a bell adds
// a minor-third colour; upper partials fade faster than the fundamental, as with real objects.
const std::vector<Partial> kSoftSine = {{1, 1, 1}, {2, 0.18, 0.5}, {3, 0.05, 0.3}};
const std::vector<Partial> kWoodBar = {{1, 1, 1}, {2.76, 0.45, 0.4}, {5.40, 0.18, 0.2}};
const std::vector<Partial> kBell = {
    {1, 1, 1}, {2, 0.35, 0.6}, {2.4, 0.12, 0.5}, {3, 0.10, 0.35}, {4.2, 0.05, 0.2}};
const std::vector<Partial> kMallet = {{1, 1, 1}, {2, 0.25, 0.55}, {3, 0.10, 0.35}, {4, 0.04, 0.25}};
// Odd harmonics, gently rolled off: the bright, friendly edge of a coin sound without a harsh square.
const std::vector<Partial> kCoin = {
    {1, 1, 1}, {3, 0.28, 0.7}, {5, 0.10, 0.5}, {7, 0.04, 0.4}, {2, 0.12, 0.8}};

// A short tap: a soft "tock" whose pitch drops a little, over a faint low body.
Samples Button() {
    Samples s = Silence(0.14);
    AddNote(s, {.frequency = 1150,
                .endFrequency = 820,
                .glideSeconds = 0.03,
                .amplitude = 0.8,
                .attack = 0.0015,
                .decay = 0.018,
                .partials = kSoftSine});
    AddNote(s,
            {.frequency = 240, .amplitude = 0.35, .attack = 0.002, .decay = 0.014, .partials = {{1, 1, 1}}});
    AddReverb(s, 0.10, 0.2);
    return s;
}

// Picking a piece up: a light upward blip.
Samples SelectPiece() {
    Samples s = Silence(0.18);
    AddNote(s, {.frequency = 620,
                .endFrequency = 930,
                .glideSeconds = 0.05,
                .amplitude = 0.8,
                .attack = 0.004,
                .decay = 0.035,
                .partials = kSoftSine});
    AddNote(s, {.start = 0.012,
                .frequency = 1860,
                .amplitude = 0.12,
                .attack = 0.004,
                .decay = 0.02,
                .partials = {{1, 1, 1}}});
    AddReverb(s, 0.12, 0.25);
    return s;
}

// A piece clicking into place: a wooden knock with a tiny snap on top.
Samples MatchedPieces() {
    Samples s = Silence(0.32);
    AddNote(s, {.frequency = 720, .amplitude = 0.75, .attack = 0.0012, .decay = 0.055, .partials = kWoodBar});
    AddNote(s,
            {.frequency = 360, .amplitude = 0.35, .attack = 0.002, .decay = 0.035, .partials = {{1, 1, 1}}});
    AddNoise(s, {.centre = 3200,
                 .q = 2.0,
                 .amplitude = 0.9,
                 .attack = 0.0006,
                 .decay = 0.004,
                 .length = 0.02,
                 .seed = 7});
    AddReverb(s, 0.14, 0.3);
    return s;
}

// The puzzle is done: a rising major arpeggio on mallets landing on a ringing chord with sparkle.
Samples Completed() {
    Samples s = Silence(2.3);
    const double arpeggio[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i)
        AddNote(s, {.start = 0.11 * i,
                    .frequency = arpeggio[i],
                    .amplitude = 0.55,
                    .attack = 0.004,
                    .decay = 0.30,
                    .hold = 0.5,
                    .release = 0.25,
                    .partials = kMallet});
    const double chord[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i)
        AddNote(s, {.start = 0.46,
                    .frequency = chord[i],
                    .amplitude = 0.32,
                    .attack = 0.02,
                    .decay = 0.75,
                    .hold = 1.3,
                    .release = 0.35,
                    .vibratoCents = 6,
                    .vibratoRate = 5.2,
                    .partials = kBell});
    AddNote(s, {.start = 0.50,
                .frequency = G6,
                .amplitude = 0.10,
                .attack = 0.01,
                .decay = 0.35,
                .partials = kSoftSine});
    AddNote(s, {.start = 0.58,
                .frequency = C7,
                .amplitude = 0.08,
                .attack = 0.01,
                .decay = 0.30,
                .partials = kSoftSine});
    AddReverb(s, 0.28, 0.6);
    return s;
}

// The four corners are in: a two-note chime.
Samples CornorFinish() {
    Samples s = Silence(0.95);
    AddNote(s, {.frequency = G5, .amplitude = 0.6, .attack = 0.003, .decay = 0.28, .partials = kBell});
    AddNote(s, {.start = 0.12,
                .frequency = D6,
                .amplitude = 0.6,
                .attack = 0.003,
                .decay = 0.32,
                .partials = kBell});
    AddReverb(s, 0.22, 0.5);
    return s;
}

// A hint: a quick shimmering run up a pentatonic scale.
Samples HintUsed() {
    Samples s = Silence(0.85);
    const double run[] = {A5, Cs6, E6, A6, Cs7, E7};
    for (int i = 0; i < 6; ++i)
        AddNote(s, {.start = 0.045 * i,
                    .frequency = run[i],
                    .amplitude = 0.45 - 0.04 * i,
                    .attack = 0.004,
                    .decay = 0.16,
                    .partials = kSoftSine});
    AddReverb(s, 0.30, 0.55);
    return s;
}

// Coins: a short high note then a brighter, longer one a fourth above.
Samples CoinCollect() {
    Samples s = Silence(0.55);
    AddNote(s, {.frequency = B5,
                .amplitude = 0.55,
                .attack = 0.002,
                .decay = 0.5,
                .hold = 0.07,
                .release = 0.012,
                .partials = kCoin});
    AddNote(s, {.start = 0.075,
                .frequency = E6,
                .amplitude = 0.55,
                .attack = 0.002,
                .decay = 0.16,
                .partials = kCoin});
    AddReverb(s, 0.14, 0.35);
    return s;
}

}  // namespace

std::vector<SoundRecipe> SoundRecipes() {
    return {
        {"button", Button},
        {"select_piece", SelectPiece},
        {"matched_pieces", MatchedPieces},
        {"completed", Completed},
        {"cornor_finish", CornorFinish},
        {"hint_used", HintUsed},
        {"coin_collect", CoinCollect},
    };
}

Samples Render(const SoundRecipe& recipe) {
    Samples s = recipe.render();
    const double seconds = static_cast<double>(s.size()) / kSampleRate;
    // The tail is let out over the last part of the sound; a short effect gets a short fade.
    FadeEdges(s, 0.002, std::clamp(seconds * 0.2, 0.015, 0.3));
    Normalise(s, kPeak);
    return s;
}

}  // namespace sounds
