/*
 * Builds a sound by adding into a buffer whose length Silence fixes. AddNote and AddNoise sum onto
 * what is there and drop whatever would run past the end, so layers can overlap freely. AddReverb,
 * FadeEdges and Normalise then rework the whole buffer in place. Their order matters: the reverb
 * hears only what was added before it, its tail stops at the buffer's end and needs the fade, and
 * the fade can lower the peak, so normalising comes last.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sounds {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Partials above this are left out: they would only add hiss and alias near Nyquist.
constexpr double kHighestPartial = 16000;

// Rounds down to a whole sample, 0.5 s being 22050, and treats negative times as 0 because the
// result is unsigned.
std::size_t SampleAt(double seconds) {
    return static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate);
}

// 0 → 1 along half a cosine: the slope is zero at both ends, so the rise has no corner to hear.
double RaisedCosine(double x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

// Attack, exponential decay with time constant `decay`, and release after `hold`.
double Envelope(double t, double attack, double decay, double hold, double release) {
    if (t < 0) return 0;
    double level = attack > 0 ? RaisedCosine(t / attack) : 1;
    // The decay starts when the attack ends; until then the exponent is 0. One `decay` later the
    // level is down to about 0.37.
    level *= std::exp(-std::max(0.0, t - attack) / decay);
    // The release multiplies the decaying level instead of replacing it, so it sets in without a
    // jump from wherever the level is, and reaches 0 at hold + release.
    if (t > hold) level *= 1 - RaisedCosine((t - hold) / release);
    return level;
}

// Deterministic white noise in [-1, 1).
class Noise {
public:
    // A state of 0 would stay 0 under the shifts and xors below and give a constant -1, so seed 0
    // is replaced by 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dividing by 2^31 maps the 32-bit state to 0..2, and subtracting 1 centres it around
        // zero.
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// A band-pass biquad (constant peak gain), direct form I.
class BandPass {
public:
    BandPass(double centre, double q) {
        const double w = kTwoPi * centre / kSampleRate;
        const double alpha = std::sin(w) / (2 * q);
        // Everything is divided by a0 here, so Process needs no division. The coefficient of the
        // previous input is zero for this filter, which is why there is no b1_. A larger q makes
        // alpha smaller and the band narrower.
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older values must be moved first, or x2_ and y2_ would receive the new sample.
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A feedback comb with a low-pass in its loop, so the tail darkens as it fades (as a room does).
class DampedComb {
public:
    // `delay` is in samples and must be at least 1, since pos_ indexes line_ and wraps by its
    // size.
    DampedComb(std::size_t delay, double feedback, double damping)
        : line_(delay, 0.0), feedback_(feedback), damping_(damping) {}
    double Process(double x) {
        // The slot is read before it is overwritten, so it holds what was stored `delay` samples
        // ago.
        const double out = line_[pos_];
        // A one-pole low-pass: damping 0 would let everything through, and values nearer 1 dull
        // each round of the loop more. Steady input passes at full level, so `feedback` alone sets
        // how long the lowest tones ring.
        filtered_ = out * (1 - damping_) + filtered_ * damping_;
        line_[pos_] = x + filtered_ * feedback_;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<double> line_;
    std::size_t pos_ = 0;
    double feedback_;
    double damping_;
    double filtered_ = 0;
};

// Passes all frequencies at equal level but spreads them in time, which blurs the combs' separate
// echoes. As in DampedComb, the delay must be at least 1.
class AllPass {
public:
    AllPass(std::size_t delay, double gain) : line_(delay, 0.0), gain_(gain) {}
    double Process(double x) {
        const double delayed = line_[pos_];
        const double out = delayed - gain_ * x;
        line_[pos_] = x + gain_ * delayed;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<double> line_;
    std::size_t pos_ = 0;
    double gain_;
};

}  // namespace

Samples Silence(double seconds) {
    return Samples(SampleAt(seconds), 0.0);
}

void AddNote(Samples& out, const Note& note) {
    double longest = 0;
    // The partial that rings longest decides how much has to be rendered. With hold 0.5 and
    // release 0.25 against a decay of 0.30, the release ends the note first, at 0.75 s.
    for (const Partial& p : note.partials) longest = std::max(longest, note.decay * p.decayScale);
    // Past ~14 time constants the note is below a millionth of its level.
    const double length = std::min(note.hold + note.release, note.attack + 14 * longest);
    const std::size_t first = SampleAt(note.start);
    // Cut at the buffer's end; a note starting beyond it leaves an empty range and adds nothing.
    const std::size_t last = std::min(out.size(), SampleAt(note.start + length) + 1);

    // Each partial carries its own running phase. Computing sin from t directly would make the
    // wave jump whenever a glide or vibrato changes the frequency.
    std::vector<double> phases(note.partials.size(), 0.0);
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        double frequency = note.frequency;
        // Equal times give equal pitch ratios: from 1150 to 820 Hz, the halfway point is about 971
        // Hz. After the glide the exponent stays at 1 and the end pitch holds.
        if (note.endFrequency > 0 && note.glideSeconds > 0)
            frequency *= std::pow(note.endFrequency / note.frequency, std::min(1.0, t / note.glideSeconds));
        // 1200 cents are an octave, so 6 cents swing the frequency by about 0.35 percent each way.
        if (note.vibratoCents != 0)
            frequency *= std::pow(2.0, note.vibratoCents / 1200 * std::sin(kTwoPi * note.vibratoRate * t));
        double sample = 0;
        for (std::size_t k = 0; k < note.partials.size(); ++k) {
            const Partial& p = note.partials[k];
            const double f = frequency * p.ratio;
            // Tested for each sample, because a glide can carry a partial across the limit partway
            // through the note.
            if (f >= kHighestPartial) continue;
            phases[k] += kTwoPi * f / kSampleRate;
            // One subtraction is enough: below the limit above, a step is always less than a full
            // turn.
            if (phases[k] > kTwoPi) phases[k] -= kTwoPi;
            sample += p.amplitude * std::sin(phases[k]) *
                      Envelope(t, note.attack, note.decay * p.decayScale, note.hold, note.release);
        }
        out[i] += note.amplitude * sample;
    }
}

void AddNoise(Samples& out, const NoiseBurst& burst) {
    Noise noise(burst.seed);
    BandPass filter(burst.centre, burst.q);
    const std::size_t first = SampleAt(burst.start);
    const std::size_t last = std::min(out.size(), SampleAt(burst.start + burst.length));
    // The last few milliseconds fade to nothing, so the burst never stops on a step.
    const double release = std::min(0.004, burst.length / 2);
    for (std::size_t i = first; i < last; ++i) {
        const double t = static_cast<double>(i - first) / kSampleRate;
        // Hold ends one release before the burst does, so the level reaches 0 at `length`: for
        // 0.02 s, the fade runs from 0.016 s.
        const double level = Envelope(t, burst.attack, burst.decay, burst.length - release, release);
        out[i] += burst.amplitude * level * filter.Process(noise.Next());
    }
}

void AddReverb(Samples& out, double mix, double room) {
    // Keeps the feedback between 0.70 and 0.95. It must stay below 1, or the tail would never die
    // away.
    const double feedback = 0.70 + 0.25 * std::clamp(room, 0.0, 1.0);
    const double damping = 0.35;
    // Mutually prime delays (25 to 31 ms) so the echoes do not pile up into a pitch.
    std::array<DampedComb, 4> combs{DampedComb(1116, feedback, damping), DampedComb(1188, feedback, damping),
                                    DampedComb(1277, feedback, damping), DampedComb(1356, feedback, damping)};
    std::array<AllPass, 2> diffusers{AllPass(556, 0.5), AllPass(441, 0.5)};
    // A comb lifts a steady input by 1 / (1 - feedback), and four are summed. This factor cancels
    // both, so a larger room lengthens the tail without making it louder at low frequencies; room
    // 0.2 gives 0.25 / 4 = 0.0625.
    const double combGain = (1 - feedback) / combs.size();
    for (double& sample : out) {
        double wet = 0;
        // The combs run side by side on the dry sample, then the all-passes one after the other on
        // their sum. The dry sample is changed only after that, so no wet signal is fed back in.
        for (DampedComb& comb : combs) wet += comb.Process(sample);
        wet *= combGain;
        for (AllPass& diffuser : diffusers) wet = diffuser.Process(wet);
        sample += mix * wet;
    }
}

void FadeEdges(Samples& samples, double fadeIn, double fadeOut) {
    if (samples.empty()) return;
    const std::size_t in = std::min(samples.size(), SampleAt(fadeIn));
    // The first sample is multiplied by 0. A fade shorter than one sample skips the loop, and with
    // it the division by zero.
    for (std::size_t i = 0; i < in; ++i) samples[i] *= RaisedCosine(static_cast<double>(i) / in);
    const std::size_t out = std::min(samples.size(), SampleAt(fadeOut));
    // Both fades are limited to the buffer's length, so in a very short sound they may overlap,
    // and their factors multiply.
    const std::size_t from = samples.size() - out;
    for (std::size_t i = 0; i < out; ++i) {
        // Reaches exactly 0 at the last sample.
        const double x = out > 1 ? static_cast<double>(i) / (out - 1) : 1;
        samples[from + i] *= 1 - RaisedCosine(x);
    }
}

double Peak(const Samples& samples) {
    double peak = 0;
    for (double s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Normalise(Samples& samples, double peak) {
    const double current = Peak(samples);
    // A silent buffer stays silent instead of being divided by zero.
    if (current <= 0) return;
    const double gain = peak / current;
    for (double& s : samples) s *= gain;
}

}  // namespace sounds
