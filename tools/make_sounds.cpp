// Synthesises the game's sounds into resources/: twelve rising chimes for the steps of a
// removal, the short interface effects, two jingles and two music loops. Everything is
// made from sine partials, shaped noise and envelopes, so the files are our own.
//
// Build and run with tools/make_sounds.sh. Effects are 16-bit mono wav at 44.1 kHz;
// the jingles and loops are mp3 through libsndfile's encoder.

// STD
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// libsndfile
#include <sndfile.h>

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

using Samples = std::vector<float>;

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Samples silence(double seconds) { return Samples(size_t(seconds * Rate), 0.0f); }

// Adds a sample into s at index i, wrapping so music loops have seamless tails.
void addWrapped(Samples& s, size_t i, float v) { s[i % s.size()] += v; }

// A soft bell: a few partials with their own decays, a short attack against clicks.
void chime(Samples& out, double at, double hz, double length, float gain, bool wrap = false) {
    static const double partials[][3] = {{1.0, 1.0, 1.0}, {2.0, 0.28, 1.8}, {3.01, 0.10, 2.6}, {4.2, 0.04, 3.5}};
    const size_t start = size_t(at * Rate);
    const size_t count = size_t(length * Rate);
    for (size_t n = 0; n < count; ++n) {
        const double t = double(n) / Rate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (const auto& p : partials) v += p[1] * std::exp(-t * p[2] * 4.0 / length) * std::sin(2 * Pi * hz * p[0] * t);
        const float sample = float(gain * attack * v * 0.6);
        if (wrap) addWrapped(out, start + n, sample);
        else if (start + n < out.size()) out[start + n] += sample;
    }
}

// A sine whose pitch glides from hz0 to hz1, with an exponential decay.
void glide(Samples& out, double at, double hz0, double hz1, double length, double decay, float gain) {
    const size_t start = size_t(at * Rate);
    double phase = 0;
    for (size_t n = 0; n < size_t(length * Rate) && start + n < out.size(); ++n) {
        const double t = double(n) / Rate;
        const double hz = hz0 + (hz1 - hz0) * (t / length);
        phase += 2 * Pi * hz / Rate;
        const double attack = std::min(1.0, t / 0.003);
        out[start + n] += float(gain * attack * std::exp(-t * decay) * std::sin(phase));
    }
}

// Noise through a one-pole low-pass whose cutoff and level follow the given curves.
template <class Cutoff, class Level>
void shapedNoise(Samples& out, double at, double length, Cutoff cutoff, Level level, unsigned seed, bool wrap = false) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    const size_t start = size_t(at * Rate);
    float state = 0;
    for (size_t n = 0; n < size_t(length * Rate); ++n) {
        const double x = double(n) / (length * Rate);
        const double a = 1.0 - std::exp(-2 * Pi * cutoff(x) / Rate);
        state += float(a) * (white(random) - state);
        const float sample = float(level(x)) * state;
        if (wrap) addWrapped(out, start + n, sample);
        else if (start + n < out.size()) out[start + n] += sample;
    }
}

// A plucked or padded tone for music: sine plus a soft second partial.
void tone(Samples& out, double at, double hz, double length, double attackTime, double decay, float gain) {
    const size_t start = size_t(at * Rate);
    for (size_t n = 0; n < size_t(length * Rate); ++n) {
        const double t = double(n) / Rate;
        const double attack = std::min(1.0, t / attackTime);
        const double release = std::min(1.0, (length - t) / 0.05);
        const double v = std::sin(2 * Pi * hz * t) + 0.25 * std::sin(4 * Pi * hz * t) + 0.08 * std::sin(6 * Pi * hz * t);
        addWrapped(out, start + n, float(gain * attack * release * std::exp(-t * decay) * v));
    }
}

void fadeEdges(Samples& s, double in, double out) {
    const size_t fi = size_t(in * Rate), fo = size_t(out * Rate);
    for (size_t n = 0; n < fi && n < s.size(); ++n) s[n] *= float(n) / float(fi);
    for (size_t n = 0; n < fo && n < s.size(); ++n) s[s.size() - 1 - n] *= float(n) / float(fo);
}

// Scales to the given peak so every effect sits at a consistent, comfortable level.
void normalise(Samples& s, float peak) {
    float max = 0;
    for (float v : s) max = std::max(max, std::fabs(v));
    if (max > 0) for (float& v : s) v *= peak / max;
}

void write(const std::string& directory, const std::string& name, const Samples& s, bool mp3) {
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = 1;
    info.format = mp3 ? (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    const std::string path = directory + "/" + name;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "make_sounds: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        std::exit(1);
    }
    if (mp3) {
        double quality = 0.6;   // variable bit rate, modest: music stays small
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &quality, sizeof quality);
        int mode = SF_BITRATE_MODE_VARIABLE;
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    }
    sf_write_float(file, s.data(), sf_count_t(s.size()));
    sf_close(file);
}

// Twelve chimes up a major pentatonic scale from C5: each removed star sounds higher.
void makeSteps(const std::string& dir) {
    static const int scale[12] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96, 98};
    for (int i = 0; i < 12; ++i) {
        Samples s = silence(0.6);
        chime(s, 0, noteHz(scale[i]), 0.6, 1.0f);
        chime(s, 0, noteHz(scale[i] + 12), 0.3, 0.15f);
        normalise(s, 0.55f);
        write(dir, "sound" + std::to_string(i + 1) + ".wav", s, false);
    }
}

void makeEffects(const std::string& dir) {
    Samples click = silence(0.06);
    glide(click, 0, 1800, 1200, 0.06, 90, 1.0f);
    shapedNoise(click, 0, 0.012, [](double) { return 6000.0; }, [](double x) { return 0.3 * (1 - x); }, 1);
    normalise(click, 0.5f);
    write(dir, "click.wav", click, false);

    Samples select = silence(0.2);
    chime(select, 0, noteHz(88), 0.12, 0.8f);
    chime(select, 0.06, noteHz(95), 0.14, 0.8f);
    normalise(select, 0.5f);
    write(dir, "select.wav", select, false);

    Samples count = silence(0.05);
    glide(count, 0, 1500, 1450, 0.05, 120, 1.0f);
    normalise(count, 0.35f);
    write(dir, "count.wav", count, false);

    Samples undo = silence(0.25);
    glide(undo, 0, 880, 440, 0.25, 14, 1.0f);
    normalise(undo, 0.45f);
    write(dir, "undo.wav", undo, false);

    Samples option = silence(0.12);
    glide(option, 0, 700, 500, 0.12, 40, 1.0f);
    normalise(option, 0.45f);
    write(dir, "option.wav", option, false);

    Samples drop = silence(0.18);
    glide(drop, 0, 200, 90, 0.18, 22, 1.0f);
    shapedNoise(drop, 0, 0.03, [](double) { return 1200.0; }, [](double x) { return 0.25 * (1 - x); }, 2);
    normalise(drop, 0.5f);
    write(dir, "drop.wav", drop, false);

    Samples whoosh = silence(0.7);
    shapedNoise(whoosh, 0, 0.7, [](double x) { return 300 + 5000 * x * x; },
                [](double x) { return std::sin(Pi * std::pow(x, 0.7)); }, 3);
    fadeEdges(whoosh, 0.01, 0.05);
    normalise(whoosh, 0.4f);
    write(dir, "fireworkStart.wav", whoosh, false);

    Samples pop = silence(0.8);
    shapedNoise(pop, 0, 0.8, [](double x) { return 4000 * (1 - x) + 400; }, [](double x) { return std::exp(-x * 7); }, 4);
    glide(pop, 0, 160, 60, 0.25, 12, 0.8f);
    for (int i = 0; i < 14; ++i) {   // a few sparkles after the burst
        const double at = 0.12 + i * 0.045;
        shapedNoise(pop, at, 0.01, [](double) { return 9000.0; }, [](double x) { return 0.35 * (1 - x); }, 10 + i);
    }
    fadeEdges(pop, 0.002, 0.05);
    normalise(pop, 0.5f);
    write(dir, "fireworkEnd.wav", pop, false);
}

void makeJingles(const std::string& dir) {
    Samples complete = silence(1.6);
    const int arpeggio[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) chime(complete, i * 0.12, noteHz(arpeggio[i]), 1.0, 1.0f);
    for (int note : {72, 76, 79, 84}) chime(complete, 0.5, noteHz(note), 1.1, 0.5f);
    normalise(complete, 0.6f);
    write(dir, "complete.mp3", complete, true);

    Samples highest = silence(2.6);
    const int fanfare[] = {67, 72, 76, 79, 76, 79, 84};
    const double times[] = {0, 0.12, 0.24, 0.36, 0.6, 0.72, 0.9};
    for (int i = 0; i < 7; ++i) chime(highest, times[i], noteHz(fanfare[i]), 0.8, 1.0f);
    for (int note : {72, 76, 79, 84, 88}) chime(highest, 0.9, noteHz(note), 1.6, 0.45f);
    shapedNoise(highest, 0.9, 1.2, [](double) { return 8000.0; }, [](double x) { return 0.08 * std::exp(-x * 4); }, 5);
    normalise(highest, 0.6f);
    write(dir, "highest.mp3", highest, true);
}

// Chords as MIDI notes: root position triads with the bass an octave below.
struct Chord { int bass; int notes[3]; };

// Calm: C – Am – F – G at 84 bpm, soft pads, slow arpeggio chimes; 12 bars ≈ 34 s.
void makeSong1(const std::string& dir) {
    const double beat = 60.0 / 84.0, bar = 4 * beat;
    const Chord chords[] = {{48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};
    const int bars = 12;
    Samples s(size_t(bars * bar * Rate), 0.0f);
    for (int b = 0; b < bars; ++b) {
        const Chord& c = chords[b % 4];
        const double t0 = b * bar;
        for (int note : c.notes) tone(s, t0, noteHz(note), bar + 0.3, 0.6, 0.25, 0.10f);
        tone(s, t0, noteHz(c.bass), bar, 0.05, 0.6, 0.22f);
        for (int i = 0; i < 8; ++i) {
            const int note = c.notes[(i * 2) % 3] + 12 + (i >= 4 ? 12 : 0) * (i % 2);
            chime(s, t0 + i * beat / 2, noteHz(note), 1.2, i % 2 ? 0.10f : 0.16f, true);
        }
    }
    normalise(s, 0.5f);
    write(dir, "song1.mp3", s, true);
}

// Driving: Am – F – C – G at 128 bpm, pulsing bass, kick and hats, sixteenth arpeggios;
// 18 bars ≈ 34 s.
void makeSong2(const std::string& dir) {
    const double beat = 60.0 / 128.0, bar = 4 * beat;
    const Chord chords[] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
    const int bars = 18;
    Samples s(size_t(bars * bar * Rate), 0.0f);
    for (int b = 0; b < bars; ++b) {
        const Chord& c = chords[b % 4];
        const double t0 = b * bar;
        for (int note : c.notes) tone(s, t0, noteHz(note), bar, 0.02, 0.9, 0.05f);
        for (int e = 0; e < 8; ++e) tone(s, t0 + e * beat / 2, noteHz(c.bass), beat / 2 * 0.9, 0.005, 5, 0.2f);
        for (int k = 0; k < 4; ++k) {
            Samples kick = silence(0.2);
            glide(kick, 0, 120, 45, 0.2, 16, 0.5f);
            for (size_t n = 0; n < kick.size(); ++n) addWrapped(s, size_t((t0 + k * beat) * Rate) + n, kick[n]);
            shapedNoise(s, t0 + k * beat + beat / 2, 0.04, [](double) { return 9000.0; },
                        [](double x) { return 0.06 * (1 - x); }, unsigned(100 + b * 4 + k), true);
        }
        if (b >= 2) {   // the arpeggio comes in after two bars of groove
            for (int i = 0; i < 16; ++i) {
                const int note = c.notes[i % 3] + 12 + (i % 4 == 3 ? 12 : 0);
                chime(s, t0 + i * beat / 4, noteHz(note), 0.35, 0.09f, true);
            }
        }
    }
    normalise(s, 0.5f);
    write(dir, "song2.mp3", s, true);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <resource directory>\n");
        return 2;
    }
    const std::string dir = argv[1];
    makeSteps(dir);
    makeEffects(dir);
    makeJingles(dir);
    makeSong1(dir);
    makeSong2(dir);
    return 0;
}
