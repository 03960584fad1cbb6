#pragma once

#include <cstdint>
#include <vector>

// A tiny additive synthesizer for the game's effects: notes made of partials under a smooth
// envelope, filtered noise bursts, a small room reverb, and the finishing steps (fades at the
// edges, peak normalisation). Everything is double precision and seeded, so a sound renders to the
// same samples every time.
namespace sounds {

inline constexpr int kSampleRate = 44100;

using Samples = std::vector<double>;

// One sine component of a note: a multiple of the note's frequency (not necessarily whole: bars
// and bells ring at inharmonic ratios), its level, and how long it rings relative to the note.
struct Partial {
    double ratio = 1;
    double amplitude = 1;
    double decayScale = 1;
};

struct Note {
    double start = 0;  // seconds into the sound
    double frequency = 440;
    // A glide to this frequency over `glideSeconds` (exponential, like a voice); 0 for none.
    double endFrequency = 0;
    double glideSeconds = 0;
    double amplitude = 1;
    // A raised-cosine rise: never a jump from silence, so no click.
    double attack = 0.003;
    // Time constant of the exponential fade after the attack.
    double decay = 0.2;
    // The note is let go after this long, then fades out over `release`.
    double hold = 60;
    double release = 0.01;
    // Slow pitch wobble, in cents, for sustained notes.
    double vibratoCents = 0;
    double vibratoRate = 5;
    std::vector<Partial> partials = {{1, 1, 1}};
};

// White noise through a resonant band-pass, under the same kind of envelope as a note.
struct NoiseBurst {
    double start = 0;
    double centre = 3000;  // Hz
    double q = 1.5;
    double amplitude = 0.3;
    double attack = 0.001;
    double decay = 0.01;
    double length = 0.05;
    std::uint32_t seed = 1;
};

// A silent buffer of `seconds`.
Samples Silence(double seconds);
void AddNote(Samples& out, const Note& note);
void AddNoise(Samples& out, const NoiseBurst& burst);
// Mixes in a small room (comb and all-pass filters): `mix` of wet signal, `room` 0..1 sets the tail.
void AddReverb(Samples& out, double mix, double room);
// Raised-cosine fades over the first `in` and last `out` seconds, the last sample exactly silent.
void FadeEdges(Samples& samples, double fadeIn, double fadeOut);
// Scales so the loudest sample is `peak` (1 = full scale).
void Normalise(Samples& out, double peak);
double Peak(const Samples& samples);

}  // namespace sounds
