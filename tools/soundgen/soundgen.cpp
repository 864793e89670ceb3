// Synthesises every sound clip and the background music of the game and writes them as WAV files
// (16-bit PCM, mono, 22050 Hz). Deterministic: the same build always writes the same bytes.
//
// Loops (pouring, spilling, blending, music) are built on a circular buffer: every event that runs
// past the end wraps to the start, filters run twice round the buffer so their state at the seam
// is settled, and every periodic modulation completes a whole number of cycles per loop.
//
// Usage: soundgen <output directory>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds each clip in memory as a buffer of float samples and hands it to a writer that turns it
// into a 16-bit file. Small generators (bubbles, struck partials, noise bursts, notes) return
// finished pieces, AddAt mixes them into a clip at a sample offset, and Normalise sets the clip's
// final peak between 0.75 and 0.85. Clips share no state: each seeds its own Rng, so one can
// change without altering another. Within a clip the draws come from one sequence, so adding,
// removing or lengthening a random event changes the random events after it. main runs a table of
// named clip functions and stops at the first file it cannot write.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

// Uniform numbers from a fixed engine with a fixed conversion, so output does not depend on the
// standard library's distributions.
class Rng {
  public:
    explicit Rng(uint32_t seed) : engine_(seed) {}
    // Keeps the top 24 of the engine's 32 bits and divides by 2^24, so the result is at least 0
    // and always below 1. Code that scales it to an index or offset relies on never reaching the
    // upper end.
    double Uniform() { return static_cast<double>(engine_() >> 8) * (1.0 / 16777216.0); }
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    // Spreads values evenly by ratio, as pitch is heard, not by difference. LogRange(380, 1250) at
    // its midpoint gives 380 * sqrt(1250 / 380), about 689, where Range would give 815. Both ends
    // must be above zero.
    double LogRange(double a, double b) { return a * std::pow(b / a, Uniform()); }
    double Noise() { return Uniform() * 2.0 - 1.0; }

  private:
    std::mt19937 engine_;
};

// Biquad filters after the well-known audio EQ cookbook formulas (transposed direct form II).
struct Biquad {
    // The defaults pass the input through unchanged. Coefficients are already divided by a0, which
    // is why Process has no a0 term.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    // Memory of earlier samples. Copying a Biquad copies this too, so a filter passed by value
    // starts from the caller's state and leaves the caller's copy alone.
    double z1 = 0, z2 = 0;

    static Biquad Make(double b0, double b1, double b2, double a0, double a1, double a2) {
        Biquad f;
        f.b0 = b0 / a0;
        f.b1 = b1 / a0;
        f.b2 = b2 / a0;
        f.a1 = a1 / a0;
        f.a2 = a2 / a0;
        return f;
    }
    // Gain is 1 at freq and falls off on both sides; a larger q makes the band narrower. As with
    // the other two designs, freq must lie between 0 and half of kRate.
    static Biquad BandPass(double freq, double q) {
        const double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
    }
    // The default q of 0.7071 gives the flattest response, with no bump near the cut-off.
    static Biquad LowPass(double freq, double q = 0.7071) {
        const double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    static Biquad HighPass(double freq, double q = 0.7071) {
        const double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    double Process(double x) {
        const double y = b0 * x + z1;
        // z1 must be updated before z2, because it needs the z2 left by the previous sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Turns a duration or a start time into a count of samples, rounded to the nearest: 0.1 s is 2205,
// and 0.006 s is 132.3, so 132.
long Samples(double seconds) {
    return static_cast<long>(std::lround(seconds * kRate));
}

void Filter(Buffer& b, Biquad f) {
    for (float& s : b) s = static_cast<float>(f.Process(s));
}

// Filters a loop: one pass to settle the state, then the pass that is kept.
void FilterLooped(Buffer& b, Biquad f) {
    // Only the filter's state matters in this pass; the output is thrown away and b stays as it
    // was. Filter then gets a copy of f that behaves as if the loop had already been playing, so
    // the first kept sample follows on from the last.
    for (float s : b) f.Process(s);
    Filter(b, f);
}

// Adds src into out at start; on a loop the part past the end wraps round.
void AddAt(Buffer& out, long start, const Buffer& src, double gain, bool wrap) {
    const long n = static_cast<long>(out.size());
    for (long i = 0; i < static_cast<long>(src.size()); ++i) {
        long j = start + i;
        // With n = 44100 and start = 44000, sample 200 of src lands at 44200 % 44100 = 100. The
        // remainder of a negative number is negative in C++, hence the correction. Without wrap,
        // samples outside the buffer are dropped and out never grows, so a piece may safely be
        // longer than the room left for it.
        if (wrap) {
            j %= n;
            if (j < 0) j += n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        out[j] += static_cast<float>(src[i] * gain);
    }
}

void Normalise(Buffer& b, double peak) {
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    // A silent or empty buffer is left as it is, which also avoids dividing by zero.
    if (m <= 0) return;
    const double k = peak / m;
    for (float& s : b) s = static_cast<float>(s * k);
}

// Short fades so one-shot clips start and end at zero.
void FadeEdges(Buffer& b, double in, double out) {
    const long n = static_cast<long>(b.size()), fi = Samples(in), fo = Samples(out);
    // A fade of 0 seconds gives a count of 0, so the loop never runs and nothing is divided by
    // zero. Clips whose pieces already start from zero pass 0 here to keep their attack sharp. The
    // i < n test keeps a fade longer than the clip inside the buffer.
    for (long i = 0; i < fi && i < n; ++i) b[i] *= static_cast<float>(static_cast<double>(i) / fi);
    for (long i = 0; i < fo && i < n; ++i) b[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / fo);
}

// Linear ramp from 0 at t = 0 to 1 at t = a, then constant: with a = 0.0015, t = 0.00075 gives
// 0.5. An a of 0 means no ramp.
double Attack(double t, double a) {
    return a > 0 && t < a ? t / a : 1.0;
}

// Every piece ends at zero, or its cut-off would click.
Buffer Finish(Buffer b) {
    // Fades the last 132 samples, or the whole piece when it is shorter. A 0.004 s burst has 88
    // samples, so it ramps down over its full length and the very last sample is multiplied by 0.
    const long n = static_cast<long>(b.size()), f = std::min(n, Samples(0.006));
    for (long i = 0; i < f; ++i) b[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / f);
    return b;
}

// A gas bubble in liquid: a sine whose pitch rises as it decays. The sound of pouring and plops.
Buffer Bubble(double f0, double rise, double decay, double level) {
    // After six decay times the envelope is down to e^-6, about 0.25%, so little is lost by
    // stopping there. The extra 5 ms leaves room for the attack and the closing fade.
    const long n = Samples(decay * 6 + 0.005);
    Buffer b(n);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch climbs from f0 towards f0 * (1 + rise) at the same pace as the level falls.
        // Bubble(270, 1.4, ...) moves from 270 Hz towards 648 Hz.
        const double f = f0 * (1 + rise * (1 - std::exp(-t / decay)));
        // The phase is summed step by step because the frequency changes; sin(2 * pi * f * t) with
        // a moving f would give the wrong pitch. The cap at 0.45 * kRate, 9922.5 Hz, stays below
        // half the sample rate, above which a tone would fold back as a false lower one.
        phase += 2 * kPi * std::min(f, 0.45 * kRate) / kRate;
        b[i] = static_cast<float>(level * Attack(t, 0.0015) * std::exp(-t / decay) * std::sin(phase));
    }
    return Finish(std::move(b));
}

// A struck hard body: a few partials, each with its own decay.
Buffer Partials(double f0, const std::vector<double>& ratios, const std::vector<double>& amps, double decay,
                double seconds) {
    const long n = Samples(seconds);
    Buffer b(n);
    for (size_t k = 0; k < ratios.size(); ++k) {
        const double f = f0 * ratios[k];
        // Partials too high for the sample rate are skipped. A struck tone at 2300 Hz keeps its
        // 4.25 ratio (9775 Hz), but one at 2700 Hz loses it (11475 Hz). This is continue rather
        // than break, so ratios need not be sorted.
        if (f >= 0.45 * kRate) continue;
        // Higher partials die sooner, as the third one does here with decay / 2.2, so the sound
        // starts bright and turns duller.
        const double d = decay / (1 + 0.6 * static_cast<double>(k));
        for (long i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            b[i] += static_cast<float>(amps[k] * Attack(t, 0.0008) * std::exp(-t / d) *
                                       std::sin(2 * kPi * f * t));
        }
    }
    return Finish(std::move(b));
}

// A burst of filtered noise with an exponential decay.
Buffer NoiseBurst(Rng& rng, double seconds, double attack, double decay, Biquad f, double level) {
    const long n = Samples(seconds);
    Buffer b(n);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        b[i] = static_cast<float>(f.Process(rng.Noise()) * level * Attack(t, attack) * std::exp(-t / decay));
    }
    return Finish(std::move(b));
}

Buffer LoopNoise(Rng& rng, long n) {
    Buffer b(n);
    for (float& s : b) s = static_cast<float>(rng.Noise());
    return b;
}

// A sine that completes a whole number of cycles over the loop.
double LoopSine(long i, long n, int cycles, double phase = 0) {
    return std::sin(2 * kPi * cycles * static_cast<double>(i) / static_cast<double>(n) + phase);
}

// --- clips ------------------------------------------------------------------------------------

Buffer ButtonClick() {
    Rng rng(11);
    const long n = Samples(0.1);
    Buffer b(n);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A fast chirp from 650 Hz towards 1600 Hz with a 10 ms time constant; the noise burst
        // added below gives the click its hard edge.
        const double f = 650 + 950 * (1 - std::exp(-t / 0.01));
        phase += 2 * kPi * f / kRate;
        const double env = Attack(t, 0.0008) * std::exp(-t / 0.02);
        b[i] = static_cast<float>(env * (std::sin(phase) + 0.22 * std::sin(2 * phase)));
    }
    AddAt(b, 0, NoiseBurst(rng, 0.004, 0.0002, 0.0012, Biquad::HighPass(3000), 0.5), 1, false);
    FadeEdges(b, 0, 0.01);
    Normalise(b, 0.85);
    return b;
}

Buffer WaterSpawn() {
    Rng rng(21);
    const long n = Samples(2.0);
    Buffer hiss = LoopNoise(rng, n);
    FilterLooped(hiss, Biquad::BandPass(1300, 0.6));
    FilterLooped(hiss, Biquad::LowPass(4500));
    Buffer rumble = LoopNoise(rng, n);
    FilterLooped(rumble, Biquad::LowPass(380));
    Buffer b(n);
    for (long i = 0; i < n; ++i) {
        // The level moves between 0.56 and 1.0. Seven and thirteen cycles share no common factor,
        // so the combined pattern does not repeat inside the loop.
        const double am = 0.78 + 0.12 * LoopSine(i, n, 7) + 0.1 * LoopSine(i, n, 13, 1.3);
        b[i] = static_cast<float>(am * (0.32 * hiss[i] + 0.5 * rumble[i]));
    }
    for (int k = 0; k < 95; ++k) {
        const double decay = rng.Range(0.007, 0.022);
        // Bubbles may start anywhere in the loop and wrap past its end. There is no FadeEdges on
        // this clip, since a fade would leave a dip at each repeat; Normalise is one constant gain
        // and leaves the seam alone.
        AddAt(b, static_cast<long>(rng.Uniform() * n),
              Bubble(rng.LogRange(380, 1250), rng.Range(0.6, 1.2), decay, rng.Range(0.12, 0.45)), 1, true);
    }
    Normalise(b, 0.8);
    return b;
}

Buffer WaterSpill() {
    Rng rng(31);
    const long n = Samples(2.0);
    Buffer stream = LoopNoise(rng, n);
    FilterLooped(stream, Biquad::BandPass(650, 0.8));
    Buffer low = LoopNoise(rng, n);
    FilterLooped(low, Biquad::LowPass(260));
    Buffer b(n);
    for (long i = 0; i < n; ++i) {
        // Glugs: the flow swells and drops about five times a second.
        const double g = 0.5 + 0.5 * LoopSine(i, n, 10);
        // Squaring g makes the swells narrower and the lulls longer: g = 0.5 gives 0.5875, not the
        // midpoint 0.725 of the 0.45 to 1.0 range.
        const double am = 0.45 + 0.55 * g * g;
        b[i] = static_cast<float>(am * (0.45 * stream[i] + 0.6 * low[i]));
    }
    for (int k = 0; k < 60; ++k) {
        const double decay = rng.Range(0.014, 0.04);
        AddAt(b, static_cast<long>(rng.Uniform() * n),
              Bubble(rng.LogRange(170, 620), rng.Range(0.5, 1.1), decay, rng.Range(0.2, 0.55)), 1, true);
    }
    Normalise(b, 0.8);
    return b;
}

Buffer WaterDrink() {
    Rng rng(41);
    Buffer b(Samples(0.5));
    // "Gl": a quick rising bubble over a tongue click.
    AddAt(b, Samples(0.015), NoiseBurst(rng, 0.012, 0.0005, 0.004, Biquad::BandPass(2200, 1.2), 0.35), 1,
          false);
    AddAt(b, Samples(0.02), Bubble(270, 1.4, 0.045, 0.75), 1, false);
    // "Ulp": the low swallow in the throat.
    const long n2 = Samples(0.3);
    Buffer thump(n2);
    double phase = 0;
    for (long i = 0; i < n2; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch falls from 182 Hz towards 62 Hz, the opposite of a bubble, which makes it a
        // thump rather than a plop.
        phase += 2 * kPi * (62 + 120 * std::exp(-t / 0.06)) / kRate;
        thump[i] = static_cast<float>(Attack(t, 0.006) * std::exp(-t / 0.075) *
                                      (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
    // The thump is built by hand, so it needs its own Finish: at 0.3 s its envelope is still e^-4,
    // about 2%, and would stop with a step.
    AddAt(b, Samples(0.13), Finish(std::move(thump)), 1.0, false);
    AddAt(b, Samples(0.13), NoiseBurst(rng, 0.09, 0.004, 0.03, Biquad::LowPass(500), 0.9), 1, false);
    AddAt(b, Samples(0.2), Bubble(480, 0.9, 0.028, 0.35), 1, false);
    FadeEdges(b, 0.002, 0.03);
    Normalise(b, 0.85);
    return b;
}

// Rings struck partials under a 4 ms noise tick. The level is applied after the tick is mixed in,
// so a quiet clink keeps the same balance between ring and tick as a loud one.
Buffer Clink(Rng& rng, double f0, double level, double decay) {
    Buffer b = Partials(f0, {1, 2.32, 4.25, 6.63, 9.38}, {1, 0.6, 0.4, 0.25, 0.15}, decay, decay * 6);
    AddAt(b, 0, NoiseBurst(rng, 0.004, 0.0002, 0.001, Biquad::HighPass(3500), 0.6), 1, false);
    for (float& s : b) s = static_cast<float>(s * level);
    return b;
}

// Variants 1 and 2 are chosen by number and any other value gets the third sound. The clinks after
// the first are quieter and decay faster, like a cube bouncing to rest.
Buffer IceSpawn(int variant) {
    Rng rng(50 + variant);
    Buffer b(Samples(0.5));
    if (variant == 1) {
        AddAt(b, 0, Clink(rng, 2300, 1.0, 0.07), 1, false);
        AddAt(b, Samples(0.085), Clink(rng, 2950, 0.45, 0.05), 1, false);
        AddAt(b, Samples(0.16), Clink(rng, 2500, 0.2, 0.04), 1, false);
    } else if (variant == 2) {
        AddAt(b, 0, Clink(rng, 1900, 1.0, 0.08), 1, false);
        AddAt(b, Samples(0.06), Clink(rng, 2650, 0.6, 0.05), 1, false);
        AddAt(b, Samples(0.13), Clink(rng, 3150, 0.35, 0.04), 1, false);
        AddAt(b, Samples(0.21), Clink(rng, 2200, 0.2, 0.035), 1, false);
    } else {
        AddAt(b, 0, Clink(rng, 2700, 1.0, 0.06), 1, false);
        AddAt(b, Samples(0.1), Clink(rng, 3300, 0.3, 0.04), 1, false);
        // Crackle of ice meeting the drink.
        for (int k = 0; k < 14; ++k) {
            AddAt(b, Samples(rng.Range(0.04, 0.36)),
                  NoiseBurst(rng, 0.004, 0.0002, 0.0008, Biquad::HighPass(2500), rng.Range(0.05, 0.2)), 1,
                  false);
        }
    }
    FadeEdges(b, 0, 0.03);
    Normalise(b, 0.8);
    return b;
}

// pitch scales the 190 Hz base of the partials but not the noise, whose low-pass stays at 1600 Hz.
Buffer Thud(Rng& rng, double pitch, double level) {
    Buffer b = Partials(190 * pitch, {1, 2.26, 6.05, 12.6}, {1, 0.6, 0.35, 0.2}, 0.07, 0.3);
    AddAt(b, 0, NoiseBurst(rng, 0.05, 0.0005, 0.012, Biquad::LowPass(1600), 0.7), 1, false);
    for (float& s : b) s = static_cast<float>(s * level);
    return b;
}

Buffer CupSpawn(int variant) {
    Rng rng(60 + variant);
    Buffer b(Samples(variant == 1 ? 0.35 : 0.6));
    if (variant == 1) {
        // A plastic cup set down: a hollow tock and a small settle.
        AddAt(b, 0, Thud(rng, 1.25, 1.0), 1, false);
        // Starting at 0.075 s and lasting 0.3 s, this thud runs past the 0.35 s clip. AddAt drops
        // the excess and the closing fade smooths the cut.
        AddAt(b, Samples(0.075), Thud(rng, 1.45, 0.35), 1, false);
    } else {
        // A glass set down: a duller knock with a short ring.
        AddAt(b, 0, Thud(rng, 0.9, 1.0), 1, false);
        AddAt(b, 0, Partials(1480, {1, 2.38, 3.5}, {0.25, 0.15, 0.08}, 0.22, 0.6), 1, false);
    }
    FadeEdges(b, 0, 0.03);
    Normalise(b, 0.85);
    return b;
}

Buffer FruitDrop() {
    // A fruit landing in the jar: a soft, fleshy knock on glass with a little squelch.
    Rng rng(91);
    Buffer b(Samples(0.3));
    AddAt(b, 0, Thud(rng, 0.7, 1.0), 1, false);
    AddAt(b, Samples(0.004), NoiseBurst(rng, 0.09, 0.002, 0.03, Biquad::BandPass(900, 1.2), 0.45), 1, false);
    AddAt(b, 0, Partials(1180, {1, 2.6}, {0.12, 0.05}, 0.12, 0.5), 1, false);
    // The 0.5 s ring above is cut at 0.3 s, where its first partial is still at e^-2.5, about 8%,
    // so this fade is needed to avoid a click.
    FadeEdges(b, 0, 0.03);
    Normalise(b, 0.8);
    return b;
}

Buffer WaterImpact(int variant) {
    Rng rng(70 + variant);
    const double f0[] = {520, 420, 650};
    Buffer b(Samples(0.4));
    AddAt(b, 0, NoiseBurst(rng, 0.2, 0.002, 0.05, Biquad::BandPass(2400, 0.7), 0.55), 1, false);
    // variant must be 1, 2 or 3, because it indexes f0 directly. It also sets the number of
    // droplets that follow, from 3 to 5.
    AddAt(b, Samples(0.01), Bubble(f0[variant - 1], 1.6, 0.035, 1.0), 1, false);
    const int drops = 2 + variant;
    for (int k = 0; k < drops; ++k) {
        AddAt(b, Samples(rng.Range(0.05, 0.24)),
              Bubble(rng.LogRange(950, 2200), 0.8, 0.012, rng.Range(0.15, 0.35)), 1, false);
    }
    FadeEdges(b, 0, 0.03);
    Normalise(b, 0.85);
    return b;
}

Buffer BlenderMixing() {
    Rng rng(81);
    const long n = Samples(2.0);
    Buffer b(n);
    // Motor: a buzzy 110 Hz with a slight wobble (220 and 12 cycles per loop).
    for (long i = 0; i < n; ++i) {
        // The wobble is added to the phase, not the frequency, so it returns to its start at the
        // end of the loop. Half a radian at 6 Hz moves the pitch by about 3 Hz either way.
        const double phase = 2 * kPi * 220 * static_cast<double>(i) / n + 0.5 * LoopSine(i, n, 12);
        double s = 0;
        // Multiplying the whole phase by h keeps the harmonics locked together through the wobble,
        // and a whole h keeps each one periodic over the loop. The 24th reaches 2640 Hz.
        for (int h = 1; h <= 24; ++h) s += std::sin(h * phase) / std::pow(h, 1.1) * std::exp(-h / 12.0);
        const double whine =
            0.1 * std::sin(2 * kPi * 1760 * static_cast<double>(i) / n) * (0.7 + 0.3 * LoopSine(i, n, 6));
        b[i] = static_cast<float>(0.45 * s + whine);
    }
    // Churning liquid.
    Buffer churn = LoopNoise(rng, n);
    FilterLooped(churn, Biquad::BandPass(750, 0.6));
    // The swell is applied after filtering, so the filter's memory does not smear it. It runs at 4
    // Hz between 0.3 and 1.0.
    for (long i = 0; i < n; ++i)
        b[i] += static_cast<float>(churn[i] * 0.55 * (0.65 + 0.35 * LoopSine(i, n, 8)));
    Normalise(b, 0.75);
    return b;
}

// --- music ------------------------------------------------------------------------------------

double Midi(int note) {
    // Note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880 Hz. Note 0 would still
    // yield a very low tone, so callers must handle rests themselves.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Mixes a decaying strike, with a brief overtone at 4 * f, and a sustained tone. seconds limits
// only the sustained tone, which then fades over 60 ms; the strike rings on into the extra 0.6 s,
// so the buffer is longer than the note asked for.
Buffer Mallet(double f, double seconds) {
    const long n = Samples(seconds + 0.6);
    Buffer b(n);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hold = t < seconds ? 1.0 : std::exp(-(t - seconds) / 0.06);
        const double body = std::exp(-t / 0.45) * std::sin(2 * kPi * f * t) +
                            0.3 * std::exp(-t / 0.05) * std::sin(2 * kPi * 4 * f * t);
        // A soft sustained triangle-like tone under the mallet, so long notes sing.
        const double x = 2 * kPi * f * t;
        const double tri = std::sin(x) - std::sin(3 * x) / 9 + std::sin(5 * x) / 25;
        b[i] = static_cast<float>(Attack(t, 0.004) * (0.65 * body + 0.28 * tri * hold * std::exp(-t / 1.5)));
    }
    return Finish(std::move(b));
}

Buffer Pluck(double f, double seconds) {
    const long n = Samples(seconds);
    Buffer b(n);
    for (int h = 1; h <= 8; ++h) {
        // Harmonics only get higher with h, so the first one out of range ends the loop.
        if (h * f >= 0.45 * kRate) break;
        // The decay rate grows from 5.5 per second for the fundamental to 23 for the eighth
        // harmonic, which gives the bright start and mellow end of a plucked string.
        const double amp = 1.0 / h, rate = 3 + 2.5 * h;
        for (long i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            b[i] += static_cast<float>(amp * Attack(t, 0.002) * std::exp(-t * rate) *
                                       std::sin(2 * kPi * h * f * t));
        }
    }
    return Finish(std::move(b));
}

Buffer Bass(double f, double seconds) {
    const long n = Samples(seconds + 0.08);
    Buffer b(n);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Full level until the note's length is over, then a 20 ms release. The extra 0.08 s holds
        // four of those time constants before Finish closes the rest.
        const double rel = t < seconds ? 1.0 : std::exp(-(t - seconds) / 0.02);
        const double x = 2 * kPi * f * t;
        b[i] = static_cast<float>(Attack(t, 0.008) * rel * std::exp(-t / 0.5) *
                                  (std::sin(x) + 0.3 * std::sin(2 * x) + 0.1 * std::sin(3 * x)));
    }
    return Finish(std::move(b));
}

Buffer Kick() {
    const long n = Samples(0.3);
    Buffer b(n);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from 138 Hz towards 48 Hz within a few tens of milliseconds, which gives
        // the beat its punch.
        phase += 2 * kPi * (48 + 90 * std::exp(-t / 0.03)) / kRate;
        b[i] = static_cast<float>(Attack(t, 0.001) * std::exp(-t / 0.16) * std::sin(phase));
    }
    return Finish(std::move(b));
}

// One step of the melody. beats counts for rests too, because Music finds each start time by
// summing the lengths before it.
struct Note {
    double beats;
    int midi;  // 0 is a rest
};

Buffer Music() {
    const double beat = 0.5;  // 120 beats per minute
    const int bars = 16;
    // 16 bars of 4 beats at 0.5 s are 32 s, or 705600 samples.
    const long n = Samples(bars * 4 * beat);
    Buffer mix(n), lead(n);
    Rng rng(91);

    const std::vector<Note> melody = {
        {1, 76},   {0.5, 79}, {0.5, 76}, {1, 72},   {0.5, 74}, {0.5, 76}, {1, 69},   {0.5, 72}, {0.5, 76},
        {1.5, 81}, {0.5, 79}, {0.5, 77}, {0.5, 76}, {0.5, 74}, {0.5, 72}, {1, 69},   {1, 72},   {1, 74},
        {0.5, 71}, {0.5, 67}, {1.5, 74}, {0.5, 0},  {1, 76},   {0.5, 79}, {0.5, 76}, {1, 84},   {0.5, 83},
        {0.5, 79}, {1, 81},   {0.5, 76}, {0.5, 72}, {1, 76},   {1, 81},   {0.5, 77}, {0.5, 81}, {0.5, 79},
        {0.5, 77}, {1, 76},   {1, 74},   {1, 74},   {0.5, 71}, {0.5, 74}, {2, 79},   {1, 81},   {0.5, 79},
        {0.5, 77}, {1, 81},   {1, 84},   {1, 83},   {0.5, 81}, {0.5, 79}, {2, 74},   {1, 79},   {0.5, 76},
        {0.5, 79}, {1, 83},   {1, 81},   {1.5, 81}, {0.5, 79}, {1, 76},   {1, 72},   {0.5, 77}, {0.5, 79},
        {1, 81},   {1, 84},   {1, 81},   {1, 79},   {0.5, 74}, {0.5, 76}, {1, 77},   {1, 74},   {1, 76},
        {0.5, 72}, {0.5, 76}, {1, 79},   {1, 76},   {1, 74},   {0.5, 76}, {0.5, 74}, {1, 71},   {1, 67},
    };
    double at = 0;
    for (const Note& note : melody) {
        // A rest adds no sound but still moves the time on. Notes are held for 92% of their length
        // to separate them, so a one-beat note sustains for 0.46 s; ringing after the last note
        // wraps into the start of the loop.
        if (note.midi)
            AddAt(lead, Samples(at * beat), Mallet(Midi(note.midi), note.beats * beat * 0.92), 0.34, true);
        at += note.beats;
    }
    // The melody must fill exactly 64 beats. A shorter one would leave a gap and a longer one
    // would wrap over the opening, so an editing mistake stops the program instead of writing bad
    // music.
    if (std::fabs(at - bars * 4) > 1e-9) {
        std::fprintf(stderr, "soundgen: the melody lasts %g beats, not %d\n", at, bars * 4);
        std::exit(1);
    }
    // A light echo on the lead, a dotted eighth behind, run round the loop until it settles.
    {
        const long d = Samples(0.75 * beat);
        Buffer wet(n, 0.0f);
        for (int pass = 0; pass < 4; ++pass) {
            for (long i = 0; i < n; ++i) {
                // Adding n before the remainder keeps the index from going negative. With a delay
                // of 8269 samples, i = 0 reads index 697331 near the end of the loop, which holds
                // echoes only from the second pass on.
                const long j = (i - d + n) % n;
                // Reading wet as well as lead feeds the echo back into itself. After the 0.8 mix
                // gain below, successive repeats come at 0.24, 0.072 and so on of the lead.
                wet[i] = static_cast<float>(0.3 * (lead[j] + wet[j]));
            }
        }
        for (long i = 0; i < n; ++i) mix[i] += lead[i] + 0.8f * wet[i];
    }

    // Chords, one per bar: C Am F G | C Am F G | F G Em Am | F G C G
    struct Chord {
        // root is the bass note and tones are the strummed voices, all as MIDI note numbers.
        int root;
        std::vector<int> tones;
    };
    const Chord C{48, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {59, 62, 67}},
        Em{40, {59, 64, 67}};
    // One entry per bar. The loop below indexes this without a check, so the list must have at
    // least bars entries.
    const std::vector<Chord> chords = {C, Am, F, G, C, Am, F, G, F, G, Em, Am, F, G, C, G};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& ch = chords[bar];
        const double t0 = bar * 4 * beat;
        // Off-beat strums.
        for (int k = 0; k < 4; ++k) {
            const double t = t0 + (k + 0.5) * beat;
            for (size_t v = 0; v < ch.tones.size(); ++v) {
                // Each voice starts 12 ms after the one before, so the chord sounds strummed
                // rather than struck at once.
                AddAt(mix, Samples(t + 0.012 * v), Pluck(Midi(ch.tones[v]), 0.45), 0.1, true);
            }
        }
        // Bass: root, fifth, root, octave.
        const int fifth = ch.root + 7;
        // Each row holds the start beat within the bar, the note choice (0 root, 1 fifth, 2
        // octave) and the length in beats. In the first bar, {1.5, 1, 0.4} plays note 48 + 7 = 55
        // at 0.75 s for 0.2 s.
        const double pattern[4][3] = {{0, 0, 0.9}, {1.5, 1, 0.4}, {2, 0, 0.9}, {3.5, 2, 0.4}};
        for (const auto& p : pattern) {
            const int note = p[1] == 0 ? ch.root : (p[1] == 1 ? fifth : ch.root + 12);
            AddAt(mix, Samples(t0 + p[0] * beat), Bass(Midi(note), p[2] * beat), 0.32, true);
        }
        // Drums: kick on 1 and 3, a soft clap on 2 and 4, a shaker on every eighth.
        for (int k = 0; k < 4; ++k) {
            const double t = t0 + k * beat;
            if (k % 2 == 0) AddAt(mix, Samples(t), Kick(), 0.42, true);
            if (k % 2 == 1) {
                AddAt(mix, Samples(t), NoiseBurst(rng, 0.2, 0.001, 0.05, Biquad::BandPass(1700, 0.7), 0.5),
                      0.5, true);
            }
            for (int e = 0; e < 2; ++e) {
                // e = 1 is the half beat, and it gets the louder 0.09, so the shaker leans on the
                // off-beat together with the strums.
                AddAt(mix, Samples(t + e * beat / 2),
                      NoiseBurst(rng, 0.06, 0.003, 0.014, Biquad::HighPass(6500), e ? 0.09 : 0.05), 1, true);
            }
        }
    }
    // Gentle limiting, then level.
    Normalise(mix, 1.0);
    // A peak of 1 stays 1 while 0.5 becomes about 0.68, so quieter parts come up relative to the
    // peaks. Each sample is treated on its own, so the loop seam is not disturbed.
    for (float& s : mix) s = static_cast<float>(std::tanh(1.4 * s) / std::tanh(1.4));
    Normalise(mix, 0.8);
    return mix;
}

// Bright mallet notes one after the other, ringing on under a soft high shimmer: the payoffs.
Buffer Cheer(const std::vector<int>& notes, double step, double ring, uint32_t seed) {
    // Four notes at 0.11 s with a ring of 0.6 give 1.04 s. Mallet adds a 0.6 s tail that can run
    // past this; AddAt cuts it and the closing fade hides the cut.
    const double length = step * static_cast<double>(notes.size()) + ring;
    Buffer b(Samples(length + 0.05));
    for (size_t k = 0; k < notes.size(); ++k) {
        AddAt(b, Samples(step * static_cast<double>(k)), Mallet(Midi(notes[k]), ring), 0.5, false);
        AddAt(b, Samples(step * static_cast<double>(k) + 0.01), Mallet(Midi(notes[k] + 12), ring * 0.5), 0.12, false);
    }
    Rng rng(seed);
    for (int k = 0; k < 14; ++k) {
        // Shimmer notes start after the first step and at least 0.2 s before length, so length
        // must exceed step + 0.2 to keep this range positive.
        const double at = step + rng.Uniform() * (length - step - 0.2);
        AddAt(b, Samples(at), Mallet(Midi(96 + static_cast<int>(rng.Uniform() * 8)), 0.12), 0.05, false);
    }
    Normalise(b, 0.8);
    FadeEdges(b, 0.002, 0.05);
    return b;
}

// A drink finished: a rising major arpeggio that lands on the octave.
Buffer DrinkFinished() {
    return Cheer({72, 76, 79, 84}, 0.11, 0.6, 7);
}

// An item unlocked: two quick notes up a fifth.
Buffer Unlock() {
    return Cheer({79, 86}, 0.09, 0.45, 11);
}

// --- output -----------------------------------------------------------------------------------

void Put16(std::ofstream& out, uint32_t v) {
    // Writes the low byte first whatever the machine's own byte order, as WAV requires. Put32 does
    // the same by halves: 22050, which is 0x5622, becomes the bytes 22 56 00 00.
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>((v >> 8) & 0xff));
}

void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Returns false when the file cannot be opened or the stream has recorded a failed write by the
// end. An existing file of that name is replaced.
bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const uint32_t bytes = static_cast<uint32_t>(b.size() * 2);
    // The RIFF size counts everything after its own field: 4 bytes of "WAVE", 24 of the format
    // chunk and 8 of the data chunk's header make 36, plus the samples. The sizes are known up
    // front, so the header never has to be patched.
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (float s : b) {
        // Clamping comes before the conversion because a value beyond the 16-bit range would wrap
        // to the opposite sign and crackle. Full scale is 32767 both ways, so -1 becomes -32767
        // and 0.8 becomes 26214.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output directory>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With an error code passed in, failures are reported through ec instead of an exception, and
    // a directory that already exists is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    // The name becomes the file name, with ".wav" added. Each entry takes no arguments, so
    // numbered variants are wrapped in lambdas that fix their number.
    const std::vector<std::pair<std::string, std::function<Buffer()>>> clips = {
        {"sound_button_click", ButtonClick},
        {"sound_water_spawn", WaterSpawn},
        {"sound_water_spill", WaterSpill},
        {"sound_water_drink", WaterDrink},
        {"sound_ice_spawn_1", [] { return IceSpawn(1); }},
        {"sound_ice_spawn_2", [] { return IceSpawn(2); }},
        {"sound_ice_spawn_3", [] { return IceSpawn(3); }},
        {"sound_cup_spawn_1", [] { return CupSpawn(1); }},
        {"sound_cup_spawn_2", [] { return CupSpawn(2); }},
        {"sound_water_impact_1", [] { return WaterImpact(1); }},
        {"sound_water_impact_2", [] { return WaterImpact(2); }},
        {"sound_water_impact_3", [] { return WaterImpact(3); }},
        {"sound_blender_mixing", BlenderMixing},
        {"sound_fruit_drop", FruitDrop},
        {"sound_drink_finished", DrinkFinished},
        {"sound_unlock", Unlock},
        {"background_music", Music},
    };
    for (const auto& [name, make] : clips) {
        const Buffer b = make();
        double sum = 0;
        for (float s : b) sum += static_cast<double>(s) * s;
        // The clips are set by peak, which says little about loudness; the printed rms lets their
        // average levels be compared. An empty clip would divide by zero here, so each function
        // must return at least one sample.
        const double rms = std::sqrt(sum / static_cast<double>(b.size()));
        const auto path = dir / (name + ".wav");
        // Files written before a failure stay in the directory, so a failed run can leave a
        // partial set.
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-24s %6.2f s  rms %.3f\n", name.c_str(), static_cast<double>(b.size()) / kRate, rms);
    }
    return 0;
}
