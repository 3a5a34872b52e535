/*
 * Test helpers for sound checks. TempFolder makes a unique folder with mkdtemp and deletes it when
 * destroyed. Capture registers itself as the render sink, so each SoundAdvance call appends
 * averaged mono frames to its buffer, and Render returns the part added by one advance. The free
 * functions measure those buffers or make input files: a sine WAV, and an mp3 made by running
 * lame.
 */
#include "tests/sound/sound_test_util.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "game/sound/sound_layer.h"
#include "tools/datagen/writers.h"

extern char** environ;

TempFolder::TempFolder() {
  // mkdtemp rewrites the trailing XXXXXX in place, so the pattern is copied into a writable,
  // NUL-terminated buffer.
  std::string pattern = (std::filesystem::temp_directory_path() / "trevik-sound-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const char* made = mkdtemp(buf.data());
  // If mkdtemp fails, path stays empty and the destructor removes nothing.
  path = made ? made : "";
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path.empty()) std::filesystem::remove_all(path, ec);
}

namespace {
void Collect(const float* frames, int count, void* user) {
  auto* c = static_cast<Capture*>(user);
  // Frames arrive interleaved left/right, so frame i sits at indices 2i and 2i+1.
  for (int i = 0; i < count; ++i) c->mono.push_back(0.5f * (frames[2 * i] + frames[2 * i + 1]));
}
}  // namespace

void Capture::Install() { SoundSetRenderSink(Collect, this); }

std::vector<float> Capture::Render(int ms) {
  const std::size_t before = mono.size();
  SoundAdvance(ms);
  // Frames rendered by earlier calls stay in mono but are not returned.
  return std::vector<float>(mono.begin() + long(before), mono.end());
}

float Peak(const std::vector<float>& x, std::size_t from) {
  float p = 0.0f;
  for (std::size_t i = from; i < x.size(); ++i) p = std::max(p, std::fabs(x[i]));
  return p;
}

float Rms(const std::vector<float>& x) {
  double s = 0.0;
  for (float v : x) s += double(v) * v;
  return x.empty() ? 0.0f : float(std::sqrt(s / double(x.size())));
}

double ZeroCrossingHz(const std::vector<float>& x, int rate) {
  int first = -1, last = -1, count = 0;
  for (std::size_t i = 1; i < x.size(); ++i)
    if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
      if (first < 0) first = int(i);
      last = int(i);
      ++count;
    }
  if (count < 2) return 0.0;
  // Fewer than two crossings gives 0. At 8000 Hz, a 100 Hz tone crosses upward every 80 samples,
  // so 5 crossings span 320 samples: 4 * 8000 / 320 = 100.
  return double(count - 1) * rate / double(last - first);
}

double PeakHz(const std::vector<float>& x, int rate, double lo, double hi, double step) {
  double best = 0.0, bestHz = 0.0;
  for (double f = lo; f <= hi; f += step) {
    // Goertzel: the power of one DFT bin without a sine or cosine per sample.
    const double c = 2.0 * std::cos(2.0 * M_PI * f / rate);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x) {
      const double s0 = v + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    // Returns the squared magnitude of bin f after the whole buffer.
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    if (power > best) {
      best = power;
      bestHz = f;
    }
  }
  return bestHz;
}

std::vector<short> Tone(int rate, double hz, double seconds, double level) {
  // The count is truncated, so 44100 * 0.5 gives 22050 samples.
  std::vector<short> s(std::size_t(rate * seconds));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = short(std::lround(level * 32767.0 * std::sin(2.0 * M_PI * hz * double(i) / rate)));
  return s;
}

void WriteToneWav(const std::string& path, int rate, double hz, double seconds) {
  std::vector<short> s = Tone(rate, hz, seconds);
  // Inside a void helper, ASSERT_TRUE on failure returns only from this function.
  ASSERT_TRUE(WriteWav16(path, rate, 1, std::vector<std::int16_t>(s.begin(), s.end()))) << path;
}

bool LameEncode(const std::string& wav, const std::string& mp3) {
  const char* argv[] = {"/usr/bin/lame", "--quiet", "-b", "128", wav.c_str(), mp3.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return false;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return false;
  // Returns true only when lame exits normally with status 0; being killed by a signal counts as
  // failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
