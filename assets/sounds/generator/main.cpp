// Makes the game's five sounds into a folder:
//   make_sounds [output-dir]
// Every sound is synthesised from a fixed seed, so two runs write the same bytes.
//
// Each sound has its own dominant pitch, so a recording of the table can tell them apart:
//   youlose.wav   below 450 Hz   a falling minor figure
//   youwin.wav    ~1 kHz         a rising major arpeggio ending on C6
//   deal.wav      ~1.7 kHz       a card snapped onto cloth
//   shuffle2.wav  ~2.8 kHz       a short shuffle
//   shuffle1.wav  ~4.2 kHz       a long riffle shuffle

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A PRNG of our own: the standard distributions differ between libraries.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : m_state(seed) {}
    // Uniform in [-1, 1).
    double next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) / 4503599627370496.0 - 1.0;
    }

private:
    std::uint64_t m_state;
};

int at(double seconds) {
    return static_cast<int>(std::lround(seconds * Rate));
}

// Attack ramp, then an exponential decay.
double envelope(double t, double attack, double decay) {
    const double rise = attack > 0 && t < attack ? t / attack : 1.0;
    return rise * std::exp(-t / decay);
}

// A decaying partial whose pitch may glide by `glide` (a ratio) over `length` seconds.
void addTone(Samples& out, double start, double length, double freq, double amp, double attack,
             double decay, double glide = 1.0) {
    double phase = 0;
    const int first = at(start);
    const int count = at(length);
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double f = freq * std::pow(glide, t / length);
        out[first + i] += amp * envelope(t, attack, decay) * std::sin(phase);
        phase += 2 * Pi * f / Rate;
    }
}

// A bell-like note: the fundamental with quiet overtones.
void addNote(Samples& out, double start, double length, double freq, double amp, double decay,
             double glide = 1.0) {
    addTone(out, start, length, freq, amp, 0.004, decay, glide);
    addTone(out, start, length, 2 * freq, 0.12 * amp, 0.004, decay * 0.6, glide);
    addTone(out, start, length, 3 * freq, 0.04 * amp, 0.004, decay * 0.4, glide);
}

// White noise through a resonant band-pass around `centre`.
void addNoise(Samples& out, Noise& noise, double start, double length, double centre, double q,
              double amp, double attack, double decay) {
    const double w = 2 * Pi * centre / Rate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    const int first = at(start);
    const int count = at(length);
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        const double x = noise.next();
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[first + i] += amp * envelope(static_cast<double>(i) / Rate, attack, decay) * y;
    }
}

// Scales to the given peak and fades the last few milliseconds to silence.
void finish(Samples& s, double peak) {
    double top = 0;
    for (double v : s)
        top = std::max(top, std::abs(v));
    const int fade = at(0.008);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t left = s.size() - i;
        const double gain = left < static_cast<std::size_t>(fade) ? double(left) / fade : 1.0;
        s[i] *= gain * peak / top;
    }
}

Samples deal() {
    Samples s(at(0.12));
    Noise noise(11);
    addNoise(s, noise, 0, 0.12, 1700, 2.5, 1.0, 0.0006, 0.010); // the snap
    addTone(s, 0, 0.12, 1650, 0.5, 0.0006, 0.016);              // the card's ring
    addTone(s, 0, 0.12, 140, 0.3, 0.001, 0.012);                // the cloth underneath
    finish(s, 0.55);
    return s;
}

// Cards flicking off the thumb one by one, then the halves pushed together.
Samples shuffle(std::uint64_t seed, int cards, double gap, double centre, double length) {
    Samples s(at(length));
    Noise noise(seed);
    double t = 0.005;
    for (int k = 0; k < cards; ++k) {
        const double swell = 0.55 + 0.45 * k / cards;
        const double amp = swell * (0.75 + 0.25 * noise.next());
        const double pitch = centre * (1 + 0.04 * noise.next());
        addNoise(s, noise, t, 0.014, pitch, 4, amp, 0.0003, 0.0025);
        addTone(s, t, 0.014, pitch, 0.25 * amp, 0.0003, 0.003);
        // The riffle speeds up as the stack thins.
        t += gap * (1 - 0.3 * k / cards) * (1 + 0.15 * noise.next());
    }
    addNoise(s, noise, t, length - t, 0.9 * centre, 1.5, 0.45, 0.01, 0.05);
    finish(s, 0.5);
    return s;
}

Samples youWin() {
    Samples s(at(0.62));
    const double notes[] = {523.25, 659.26, 783.99, 1046.50}; // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        addNote(s, 0.09 * i, 0.62 - 0.09 * i, notes[i], last ? 1.0 : 0.75, last ? 0.2 : 0.1);
    }
    finish(s, 0.4);
    return s;
}

Samples youLose() {
    Samples s(at(0.66));
    const double notes[] = {392.00, 311.13, 261.63}; // G4 Eb4 C4
    for (int i = 0; i < 3; ++i) {
        const bool last = i == 2;
        // Each note sags a little: the figure falls within the notes too.
        addNote(s, 0.16 * i, 0.66 - 0.16 * i, notes[i], last ? 1.0 : 0.8, last ? 0.22 : 0.12, 0.97);
    }
    finish(s, 0.4);
    return s;
}

void put16(std::string& out, int v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<int>(v & 0xffff));
    put16(out, static_cast<int>(v >> 16));
}

// 16-bit PCM, mono.
bool writeWave(const std::string& path, const Samples& s) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    std::string out = "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, Rate);
    put32(out, Rate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (double v : s)
        put16(out, static_cast<int>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : MAKE_SOUNDS_DEFAULT_DIR;
    bool ok = true;
    ok &= writeWave(dir + "/deal.wav", deal());
    ok &= writeWave(dir + "/shuffle1.wav", shuffle(21, 42, 0.0165, 4200, 0.76));
    ok &= writeWave(dir + "/shuffle2.wav", shuffle(22, 18, 0.0150, 2800, 0.38));
    ok &= writeWave(dir + "/youwin.wav", youWin());
    ok &= writeWave(dir + "/youlose.wav", youLose());
    return ok ? 0 : 1;
}
