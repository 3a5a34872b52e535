// The bus's sound effects, the menu music and the radio tracks, all synthesised here.
// Loops are built from components periodic in the loop length (or rendered into a circular
// buffer), so they repeat without a click. Noise comes from a fixed-seed generator.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datagen/media.h"
#include "tools/datagen/writers.h"

extern char** environ;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kEffectRate = 22050;
// The engine loops play at rates the game sets directly: 4000 Hz is idle, where one second
// of loop holds exactly 90 firing cycles.
constexpr int kEngineRate = 4000;
constexpr double kEngineFiring = 90.0;
constexpr int kMusicRate = 22050;
constexpr int kRadioRate = 44100;
constexpr const char* kLame = "/usr/bin/lame";

// Small deterministic generator (xorshift32); every sound seeds its own.
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
  double Next() {  // -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483648.0 - 1.0;
  }
};

using Signal = std::vector<double>;

// Peak-normalises to `peak` of full scale and converts to 16-bit.
std::vector<std::int16_t> ToPcm(const Signal& x, double peak) {
  double m = 1e-9;
  for (double v : x) m = std::max(m, std::fabs(v));
  std::vector<std::int16_t> out(x.size());
  for (std::size_t i = 0; i < x.size(); ++i)
    out[i] = std::int16_t(std::lround(x[i] / m * peak * 32767.0));
  return out;
}

// Noise of period n, low-passed by a one-pole filter run twice around the circle so that its
// end joins its start.
Signal PeriodicNoise(int n, double cutoffHz, int rate, std::uint32_t seed) {
  Noise rng(seed);
  Signal white(std::size_t(n), 0.0);
  for (double& v : white) v = rng.Next();
  const double a = std::exp(-kTwoPi * cutoffHz / rate);
  Signal out(std::size_t(n), 0.0);
  double y = 0.0;
  for (int lap = 0; lap < 3; ++lap)
    for (int i = 0; i < n; ++i) {
      y = a * y + (1.0 - a) * white[std::size_t(i)];
      if (lap == 2) out[std::size_t(i)] = y;
    }
  return out;
}

// One-pole high-pass in place (used for hiss).
void HighPass(Signal& x, double cutoffHz, int rate) {
  const double a = std::exp(-kTwoPi * cutoffHz / rate);
  double prevIn = 0.0, prevOut = 0.0;
  for (double& v : x) {
    double out = a * (prevOut + v - prevIn);
    prevIn = v;
    prevOut = out;
    v = out;
  }
}

void LowPass(Signal& x, double cutoffHz, int rate) {
  const double a = std::exp(-kTwoPi * cutoffHz / rate);
  double y = 0.0;
  for (double& v : x) {
    y = a * y + (1.0 - a) * v;
    v = y;
  }
}

// Short fades at both ends of a one-shot so it starts and stops without a click.
void FadeEnds(Signal& x, int rate, double inMs, double outMs) {
  const std::size_t in = std::size_t(rate * inMs / 1000.0);
  const std::size_t out = std::size_t(rate * outMs / 1000.0);
  for (std::size_t i = 0; i < in && i < x.size(); ++i) x[i] *= double(i) / double(in);
  for (std::size_t i = 0; i < out && i < x.size(); ++i)
    x[x.size() - 1 - i] *= double(i) / double(out);
}

bool WriteEffect(const std::string& root, const char* name, int rate, const Signal& x,
                 double peak) {
  const std::string path = root + "/Dane/Dzwiek/Volvo7000/" + name;
  if (!WriteWav16(path, rate, 1, ToPcm(x, peak))) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// ---- engine loops ---------------------------------------------------------------------------

// A diesel at idle: the firing fundamental with falling harmonics, the half-order and the
// once-per-revolution beat of a six-cylinder, and combustion rumble gated by each firing.
// `load` adds harsher upper harmonics, more rumble and a supercharger-like whine.
Signal EngineLoop(double load, std::uint32_t seed) {
  const int n = kEngineRate;  // one second: every component below has whole cycles in it
  Signal x(std::size_t(n), 0.0);
  Signal rumble = PeriodicNoise(n, 700.0, kEngineRate, seed);
  Noise phases(seed * 7u + 3u);
  double harmonicPhase[17];
  for (double& p : harmonicPhase) p = (phases.Next() + 1.0) * kPi;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kEngineRate;
    double v = 0.0;
    for (int k = 1; k <= 16; ++k) {
      const double f = kEngineFiring * k;
      if (f > 1700.0) break;
      double a = 1.0 / std::pow(double(k), 1.25 - 0.45 * load);
      if (k == 1) a = 1.6;  // the firing note carries the engine's pitch
      v += a * std::sin(kTwoPi * f * t + harmonicPhase[k]);
    }
    // Cylinder-to-cylinder unevenness: 45 Hz half order and 15 Hz per revolution.
    v += 0.35 * std::sin(kTwoPi * 45.0 * t + 0.4);
    const double revolution = 1.0 + 0.18 * std::sin(kTwoPi * 15.0 * t);
    // Each firing opens a short burst of rumble.
    const double firingPhase = std::fmod(kEngineFiring * t, 1.0);
    const double gate = std::exp(-firingPhase * (5.0 - 2.0 * load));
    v += (0.9 + 1.6 * load) * gate * rumble[std::size_t(i)] * 6.0;
    if (load > 0.0) v += load * 0.25 * std::sin(kTwoPi * 1530.0 * t);  // 1530 = 17 x 90
    x[std::size_t(i)] = v * revolution;
  }
  return x;
}

// ---- one-shot effects -------------------------------------------------------------------------

// Starter motor: a buzzing whine that spins up, with the compressions it drags through.
Signal Starter() {
  const int n = int(kEffectRate * 0.8);
  Signal x(std::size_t(n), 0.0);
  Noise rng(11);
  double motorPhase = 0.0, crankPhase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kEffectRate;
    const double spin = std::min(1.0, t / 0.25);
    const double motorHz = 150.0 + 90.0 * spin;
    const double crankHz = 6.0 + 5.0 * spin;
    motorPhase += motorHz / kEffectRate;
    crankPhase += crankHz / kEffectRate;
    double buzz = 0.0;
    for (int k = 1; k <= 12; ++k) buzz += std::sin(kTwoPi * k * motorPhase) / k;
    const double compression = 0.55 + 0.45 * std::cos(kTwoPi * crankPhase);
    x[std::size_t(i)] = (0.6 * buzz + 0.25 * rng.Next()) * compression;
  }
  LowPass(x, 3500.0, kEffectRate);
  FadeEnds(x, kEffectRate, 15.0, 60.0);
  return x;
}

// Engine switched off: firing slows to a stop and the body settles with a last shudder.
Signal EngineStopSound() {
  const int n = int(kEffectRate * 1.3);
  Signal x(std::size_t(n), 0.0);
  Signal rumble = PeriodicNoise(n, 500.0, kEffectRate, 23);
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kEffectRate;
    const double hz = std::max(8.0, kEngineFiring * (1.0 - t / 1.0));
    phase += hz / kEffectRate;
    double v = 0.0;
    for (int k = 1; k <= 8; ++k) v += std::sin(kTwoPi * k * phase) / (k * 1.2);
    const double gate = std::exp(-std::fmod(phase, 1.0) * 4.0);
    v += gate * rumble[std::size_t(i)] * 8.0;
    const double level = std::exp(-t * 2.2);
    x[std::size_t(i)] = v * level;
  }
  // The shudder as the crank stops.
  for (int i = 0; i < int(kEffectRate * 0.25); ++i) {
    const double t = double(i) / kEffectRate;
    const std::size_t at = std::size_t(kEffectRate * 0.95) + std::size_t(i);
    if (at < x.size()) x[at] += 0.6 * std::sin(kTwoPi * 38.0 * t) * std::exp(-t * 18.0);
  }
  LowPass(x, 2500.0, kEffectRate);
  FadeEnds(x, kEffectRate, 10.0, 150.0);
  return x;
}

// Two-tone bus horn; one second holds whole cycles of both tones, so it loops cleanly.
Signal HornLoop() {
  const int n = kEffectRate;
  Signal x(std::size_t(n), 0.0);
  const double tones[2] = {370.0, 466.0};
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kEffectRate;
    double v = 0.0;
    for (double f : tones)
      for (int k = 1; f * k < 7000.0; ++k) {
        // Odd harmonics strong, even weak: the nasal square-ish horn colour. The phase puts
        // the loop's start mid-ramp, at rest, not on the waveform's steep edge.
        const double a = (k % 2 == 1 ? 1.0 : 0.35) / k;
        v += a * std::sin(kTwoPi * f * k * t + kPi * k);
      }
    x[std::size_t(i)] = v;
  }
  return x;
}

// Indicator relay: a dry click of two damped resonances and a breath of noise.
Signal IndicatorTick() {
  const int n = int(kEffectRate * 0.07);
  Signal x(std::size_t(n), 0.0);
  Noise rng(31);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kEffectRate;
    x[std::size_t(i)] = std::exp(-t * 160.0) *
                            (std::sin(kTwoPi * 2400.0 * t) + 0.7 * std::sin(kTwoPi * 1150.0 * t)) +
                        0.4 * rng.Next() * std::exp(-t * 400.0);
  }
  FadeEnds(x, kEffectRate, 0.3, 8.0);
  return x;
}

// Door warning: six alternating chime tones.
Signal WarningSignal() {
  const double toneSec = 0.25;
  const int per = int(kEffectRate * toneSec);
  Signal x(std::size_t(per * 6), 0.0);
  for (int k = 0; k < 6; ++k) {
    const double f = (k % 2 == 0) ? 988.0 : 784.0;
    for (int i = 0; i < per; ++i) {
      const double t = double(i) / kEffectRate;
      const double env =
          std::min(1.0, t / 0.008) * std::exp(-t * 7.0) * std::min(1.0, (toneSec - t) / 0.01);
      x[std::size_t(k * per + i)] =
          env * (std::sin(kTwoPi * f * t) + 0.25 * std::sin(kTwoPi * 2 * f * t));
    }
  }
  return x;
}

// Hiss of escaping air: high-passed noise under an envelope.
Signal Hiss(int n, double attackSec, double decayRate, std::uint32_t seed) {
  Noise rng(seed);
  Signal x(std::size_t(n), 0.0);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kEffectRate;
    x[std::size_t(i)] = rng.Next() * std::min(1.0, t / attackSec) * std::exp(-t * decayRate);
  }
  HighPass(x, 1800.0, kEffectRate);
  LowPass(x, 9000.0, kEffectRate);
  return x;
}

// A dull mechanical thump at `at` seconds.
void AddThump(Signal& x, double at, double level, double hz) {
  const std::size_t start = std::size_t(at * kEffectRate);
  for (std::size_t i = 0; start + i < x.size(); ++i) {
    const double t = double(i) / kEffectRate;
    const double env = std::exp(-t * 30.0);
    if (env < 1e-4) break;
    x[start + i] +=
        level * env * (std::sin(kTwoPi * hz * t) + 0.5 * std::sin(kTwoPi * hz * 2.7 * t));
  }
}

Signal AirBrake() {
  Signal x = Hiss(int(kEffectRate * 1.0), 0.005, 3.5, 41);
  AddThump(x, 0.0, 0.5, 70.0);
  FadeEnds(x, kEffectRate, 2.0, 80.0);
  return x;
}

// A knock of the body against something solid: a dull thump, the panel's ringing and a
// short rattle of glass and trim.
Signal Knock() {
  Signal x(std::size_t(kEffectRate * 0.9), 0.0);
  AddThump(x, 0.0, 1.0, 55.0);
  AddThump(x, 0.012, 0.5, 120.0);
  Noise rng(61);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double t = double(i) / kEffectRate;
    const double ring = std::exp(-t * 9.0) * (0.25 * std::sin(kTwoPi * 310.0 * t) +
                                              0.18 * std::sin(kTwoPi * 467.0 * t + 1.0) +
                                              0.12 * std::sin(kTwoPi * 733.0 * t + 2.0));
    const double rattle =
        0.35 * rng.Next() * std::exp(-t * 14.0) * (0.6 + 0.4 * std::sin(kTwoPi * 23.0 * t));
    x[i] += ring + rattle;
  }
  FadeEnds(x, kEffectRate, 1.0, 120.0);
  return x;
}

// Door leaves: the valve's hiss, the leaves travelling, the stop at the end.
Signal DoorSound(bool opening) {
  const double total = opening ? 1.6 : 1.5;
  Signal x = Hiss(int(kEffectRate * total), 0.01, opening ? 3.0 : 3.8, opening ? 51 : 53);
  // The leaves' travel: a soft low rumble.
  Signal travel = PeriodicNoise(int(x.size()), 180.0, kEffectRate, opening ? 57u : 59u);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double t = double(i) / kEffectRate;
    const double env = (t > 0.1 && t < 1.1) ? std::sin(kPi * (t - 0.1) / 1.0) : 0.0;
    x[i] = 0.45 * x[i] + 3.0 * env * travel[i];
  }
  AddThump(x, opening ? 1.15 : 1.1, opening ? 0.6 : 1.0, opening ? 85.0 : 62.0);
  FadeEnds(x, kEffectRate, 3.0, 100.0);
  return x;
}

// ---- music --------------------------------------------------------------------------------

enum Instrument { Piano, Bass, Pad, Kick, Snare, Hat, Lead };

struct Note {
  double beat;    // start, in beats
  double length;  // in beats
  int midi;       // pitch (drums ignore it)
  Instrument instrument;
  double level;
};

double MidiHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Renders notes into a circular stereo buffer of `frames`, so tails that run past the end
// come round to the start and the piece loops without a seam.
struct Mixer {
  int rate;
  int frames;
  std::vector<double> left, right;
  Noise rng{97};
  Mixer(int r, int f) : rate(r), frames(f), left(std::size_t(f), 0.0), right(std::size_t(f), 0.0) {}

  void Add(int frame, double v, double pan) {
    const std::size_t at = std::size_t(((frame % frames) + frames) % frames);
    left[at] += v * (1.0 - pan);
    right[at] += v * pan;
  }

  void Play(const Note& n, double secondsPerBeat) {
    const int start = int(n.beat * secondsPerBeat * rate);
    const double len = n.length * secondsPerBeat;
    const double f = MidiHz(n.midi);
    switch (n.instrument) {
      case Piano: {
        const int count = int((len + 0.6) * rate);
        for (int i = 0; i < count; ++i) {
          const double t = double(i) / rate;
          double env = std::min(1.0, t / 0.004) * std::exp(-t * 3.0);
          if (t > len) env *= std::exp(-(t - len) * 12.0);
          double v = std::sin(kTwoPi * f * t) +
                     0.4 * std::sin(kTwoPi * 2 * f * t) * std::exp(-t * 4.0) +
                     0.15 * std::sin(kTwoPi * 3.01 * f * t) * std::exp(-t * 6.0);
          Add(start + i, n.level * env * v, 0.4);
        }
        break;
      }
      case Lead: {
        const int count = int((len + 0.3) * rate);
        for (int i = 0; i < count; ++i) {
          const double t = double(i) / rate;
          double env = std::min(1.0, t / 0.02);
          if (t > len) env *= std::exp(-(t - len) * 20.0);
          const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 5.0 * t) * std::min(1.0, t / 0.3);
          double v = 0.0;
          for (int k = 1; k <= 5; ++k) v += std::sin(kTwoPi * f * k * vib * t) / (k * k);
          Add(start + i, n.level * env * v, 0.6);
        }
        break;
      }
      case Bass: {
        const int count = int((len + 0.15) * rate);
        for (int i = 0; i < count; ++i) {
          const double t = double(i) / rate;
          double env = std::min(1.0, t / 0.006) * std::exp(-t * 1.5);
          if (t > len) env *= std::exp(-(t - len) * 30.0);
          Add(start + i,
              n.level * env * (std::sin(kTwoPi * f * t) + 0.3 * std::sin(kTwoPi * 2 * f * t)), 0.5);
        }
        break;
      }
      case Pad: {
        const int count = int((len + 0.8) * rate);
        for (int i = 0; i < count; ++i) {
          const double t = double(i) / rate;
          double env = std::min(1.0, t / 0.35);
          if (t > len) env *= std::exp(-(t - len) * 5.0);
          double v = 0.0;
          for (int k = 1; k <= 6; ++k)
            v += (std::sin(kTwoPi * f * k * 1.002 * t) + std::sin(kTwoPi * f * k * 0.998 * t)) /
                 (k * 2.0);
          Add(start + i, n.level * env * v, (n.midi % 2) ? 0.3 : 0.7);
        }
        break;
      }
      case Kick: {
        const int count = int(0.35 * rate);
        double phase = 0.0;
        for (int i = 0; i < count; ++i) {
          const double t = double(i) / rate;
          phase += (45.0 + 90.0 * std::exp(-t * 30.0)) / rate;
          Add(start + i, n.level * std::exp(-t * 9.0) * std::sin(kTwoPi * phase), 0.5);
        }
        break;
      }
      case Snare: {
        const int count = int(0.22 * rate);
        for (int i = 0; i < count; ++i) {
          const double t = double(i) / rate;
          const double v = 0.6 * rng.Next() * std::exp(-t * 18.0) +
                           0.4 * std::sin(kTwoPi * 190.0 * t) * std::exp(-t * 25.0);
          Add(start + i, n.level * v, 0.45);
        }
        break;
      }
      case Hat: {
        const int count = int(0.06 * rate);
        double prev = 0.0;
        for (int i = 0; i < count; ++i) {
          const double t = double(i) / rate;
          const double w = rng.Next();
          Add(start + i, n.level * (w - prev) * 0.5 * std::exp(-t * 60.0), 0.65);
          prev = w;
        }
        break;
      }
    }
  }

  std::vector<std::int16_t> Interleaved(double peak) const {
    double m = 1e-9;
    for (std::size_t i = 0; i < left.size(); ++i)
      m = std::max({m, std::fabs(left[i]), std::fabs(right[i])});
    std::vector<std::int16_t> out(left.size() * 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
      out[2 * i] = std::int16_t(std::lround(left[i] / m * peak * 32767.0));
      out[2 * i + 1] = std::int16_t(std::lround(right[i] / m * peak * 32767.0));
    }
    return out;
  }
};

struct Song {
  double bpm;
  int bars;           // of four beats
  int root;           // midi note of the key
  const int* chords;  // scale-degree roots (semitones above the key) per bar, cycling
  int chordCount;
  const int* melody;  // semitones above the key per eighth note, -99 = rest, cycling
  int melodyCount;
  bool drums;
  bool minor;
  std::uint32_t seed;
};

std::vector<std::int16_t> RenderSong(const Song& s, int rate) {
  const double spb = 60.0 / s.bpm;
  const int frames = int(std::lround(s.bars * 4 * spb * rate));
  Mixer mix(rate, frames);
  mix.rng = Noise(s.seed);
  for (int bar = 0; bar < s.bars; ++bar) {
    const int degree = s.chords[bar % s.chordCount];
    // Chord quality follows the scale: in a major key ii, iii and vi are minor.
    const bool minorChord =
        s.minor ? (degree == 0 || degree == 5) : (degree == 2 || degree == 4 || degree == 9);
    const int chordRoot = s.root + degree;
    const int chord[3] = {chordRoot, chordRoot + (minorChord ? 3 : 4), chordRoot + 7};
    const double b0 = bar * 4.0;
    for (int k = 0; k < 3; ++k) mix.Play({b0, 3.8, chord[k], Pad, 0.07}, spb);
    mix.Play({b0, 1.4, chordRoot - 24, Bass, 0.5}, spb);
    mix.Play({b0 + 1.5, 0.45, chordRoot - 24, Bass, 0.35}, spb);
    mix.Play({b0 + 2.0, 1.4, chordRoot - 17, Bass, 0.45}, spb);
    mix.Play({b0 + 3.5, 0.45, chordRoot - 24 + 12, Bass, 0.3}, spb);
    for (int k = 0; k < 4; ++k)
      mix.Play({b0 + k + 0.5, 0.4, chord[(k + bar) % 3] + 12, Piano, 0.12}, spb);
    for (int e = 0; e < 8; ++e) {
      const int step = bar * 8 + e;
      const int m = s.melody[step % s.melodyCount];
      if (m == -99) continue;
      double len = 0.45;
      if (s.melody[(step + 1) % s.melodyCount] == -99) len = 0.95;
      mix.Play({b0 + e * 0.5, len, s.root + 12 + m, Lead, 0.22}, spb);
    }
    if (s.drums) {
      mix.Play({b0, 0, 0, Kick, 0.8}, spb);
      mix.Play({b0 + 2.0, 0, 0, Kick, 0.7}, spb);
      mix.Play({b0 + 2.5, 0, 0, Kick, 0.4}, spb);
      mix.Play({b0 + 1.0, 0, 0, Snare, 0.45}, spb);
      mix.Play({b0 + 3.0, 0, 0, Snare, 0.45}, spb);
      for (int e = 0; e < 8; ++e) mix.Play({b0 + e * 0.5, 0, 0, Hat, (e % 2) ? 0.12 : 0.2}, spb);
    }
  }
  return mix.Interleaved(0.7);
}

// Runs lame on a WAV file; the argument vector goes straight to the program.
bool EncodeMp3(const std::string& wav, const std::string& mp3) {
  const char* argv[] = {kLame, "--quiet",   "--nohist",  "--noreplaygain", "-m",
                        "j",   "-b",        "128",       "--cbr",          "-q",
                        "2",   wav.c_str(), mp3.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, kLame, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    std::fprintf(stderr, "datagen: cannot start %s\n", kLame);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {}
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "datagen: %s failed on %s\n", kLame, wav.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool GenerateSounds(const std::string& root) {
  return WriteEffect(root, "skrzynia_biegow.sfx", kEngineRate, EngineLoop(0.0, 5), 0.8) &&
         WriteEffect(root, "silnik.sfx", kEngineRate, EngineLoop(1.0, 7), 0.8) &&
         WriteEffect(root, "silnik_start.sfx", kEffectRate, Starter(), 0.8) &&
         WriteEffect(root, "silnik_stop.sfx", kEffectRate, EngineStopSound(), 0.8) &&
         WriteEffect(root, "klakson.sfx", kEffectRate, HornLoop(), 0.7) &&
         WriteEffect(root, "kierunkowskaz.sfx", kEffectRate, IndicatorTick(), 0.6) &&
         WriteEffect(root, "sygnal.sfx", kEffectRate, WarningSignal(), 0.6) &&
         WriteEffect(root, "hamulec_powietrze.sfx", kEffectRate, AirBrake(), 0.7) &&
         WriteEffect(root, "drzwi_o.sfx", kEffectRate, DoorSound(true), 0.7) &&
         WriteEffect(root, "drzwi_z.sfx", kEffectRate, DoorSound(false), 0.7) &&
         WriteEffect(root, "uderzenie.sfx", kEffectRate, Knock(), 0.8);
}

bool GenerateMenuMusic(const std::string& root) {
  // I-vi-IV-V in C, an easy tune over it; 16 bars at 112 bpm, about 34 seconds.
  static const int chords[] = {0, 9, 5, 7};
  static const int melody[] = {4, -99, 7,  9,   7,  4, 2, -99, 0, 4,   9,  -99, 7,  4,   0,   -99,
                               5, -99, 9,  12,  9,  5, 4, 2,   2, 4,   7,  -99, 11, 7,   2,   -99,
                               4, 7,   12, -99, 11, 9, 7, 4,   9, -99, 12, 9,   7,  4,   2,   4,
                               5, 4,   2,  0,   -1, 2, 4, 7,   2, -99, -1, -99, 2,  -99, -99, -99};
  const Song song{112.0, 16,    60, chords, 4, melody, int(sizeof melody / sizeof melody[0]),
                  true,  false, 61};
  const std::string path = root + "/Dane/Menu/muzyka.wav";
  if (!WriteWav16(path, kMusicRate, 2, RenderSong(song, kMusicRate))) {
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool GenerateRadioTracks(const std::string& root) {
  if (access(kLame, X_OK) != 0) {
    std::fprintf(stderr,
                 "datagen: %s is missing; install the lame package to make the radio tracks\n",
                 kLame);
    return false;
  }
  static const int popChords[] = {0, 7, 9, 5};
  static const int popMelody[] = {7, 7, 9,  7,  4,  -99, 2, 4,   5, 5, 4, 2, 0, -99, -99, -99,
                                  7, 9, 11, 12, 11, 9,   7, -99, 5, 4, 2, 4, 2, -99, -99, -99};
  static const int nightChords[] = {0, 8, 3, 10};
  static const int nightMelody[] = {0, -99, 3,   -99, 7,   5,   3, -99, 2,   -99, 3,
                                    2, 0,   -99, -99, -99, -2,  0, 3,   5,   7,   -99,
                                    8, 7,   5,   3,   2,   -99, 0, -99, -99, -99};
  static const int swingChords[] = {0, 5, 2, 7};
  static const int swingMelody[] = {0, 4, 7, 9,  12, 9, 7, 4,   5, 9,  12, 14, 12, 9, 5, -99,
                                    2, 5, 9, 12, 11, 7, 2, -99, 7, 11, 14, 11, 7,  5, 4, 2};
  struct Track {
    const char* name;
    Song song;
  };
  const Track tracks[] = {
      {"01_Trevik_FM.mp3", {124.0, 16, 62, popChords, 4, popMelody, 32, true, false, 71}},
      {"02_Linia_nocna.mp3", {84.0, 10, 57, nightChords, 4, nightMelody, 32, false, true, 73}},
      {"03_Petla.mp3", {140.0, 16, 65, swingChords, 4, swingMelody, 32, true, false, 79}},
  };
  const std::string folder = root + "/Dane/Radio/";
  if (!MakeFolders(folder)) return false;
  for (const Track& t : tracks) {
    const std::string mp3 = folder + t.name;
    const std::string wav = mp3 + ".tmp.wav";
    const std::string part = mp3 + ".tmp";
    bool ok = WriteWav16(wav, kRadioRate, 2, RenderSong(t.song, kRadioRate)) &&
              EncodeMp3(wav, part) && std::rename(part.c_str(), mp3.c_str()) == 0;
    std::remove(wav.c_str());
    if (!ok) {
      std::remove(part.c_str());
      std::fprintf(stderr, "datagen: cannot make %s\n", mp3.c_str());
      return false;
    }
  }
  return true;
}
