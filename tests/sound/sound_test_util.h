#pragma once
// Helpers shared by the sound tests: a private temp folder, rendering through the loopback
// output into a buffer, and measurements on the rendered sound.
#include <string>
#include <vector>

// A fresh folder under the system temp dir, removed with its files on destruction.
struct TempFolder {
  std::string path;
  TempFolder();
  ~TempFolder();
};

// Everything SoundAdvance rendered since the last Clear(), as mono (left + right) / 2.
struct Capture {
  std::vector<float> mono;
  void Install();
  void Clear() { mono.clear(); }
  // Renders `ms` and returns the mono frames of just that stretch.
  std::vector<float> Render(int ms);
};

float Peak(const std::vector<float>& x, std::size_t from = 0);
float Rms(const std::vector<float>& x);
// Frequency of a pure tone from its upward zero crossings.
double ZeroCrossingHz(const std::vector<float>& x, int rate);
// Strongest frequency between lo and hi Hz (single-bin DFT scan, `step` Hz apart).
double PeakHz(const std::vector<float>& x, int rate, double lo, double hi, double step);

// A sine tone as 16-bit mono samples.
std::vector<short> Tone(int rate, double hz, double seconds, double level = 0.5);
// Writes a WAV file; fails the test on error.
void WriteToneWav(const std::string& path, int rate, double hz, double seconds);
// Encodes a WAV to mp3 with /usr/bin/lame; true on success.
bool LameEncode(const std::string& wav, const std::string& mp3);
