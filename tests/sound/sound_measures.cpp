/*
 * Renders audio from a player and reduces samples to numbers that a test can put a limit on.
 * Stereo is interleaved, so frame i sits at 2i and 2i + 1. One FFT serves two measures: the repeat
 * search goes through the power spectrum to the autocorrelation, and the band spectrum sums power
 * by frequency. Both pad with zeros to the power of two that the transform needs.
 */
#include "sound_measures.h"

#include <algorithm>
#include <cmath>

namespace velmora::test {

namespace {

// Transforms in place. The first loop puts the elements in bit-reversed order (for n = 8, index 1
// swaps with 4 and 3 with 6); the second joins blocks of 2, 4, 8 and so on. Dividing by n at the
// end makes the inverse undo the forward pass.
void fft(std::vector<std::complex<double>>& a, bool inverse) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Swaps each pair once; a second swap would undo the first.
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2 * M_PI / static_cast<double>(len) * (inverse ? 1 : -1);
    const std::complex<double> w(std::cos(angle), std::sin(angle));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk(1);
      for (size_t k = 0; k < len / 2; ++k) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
  if (inverse)
    for (auto& v : a) v /= static_cast<double>(n);
}

}  // namespace

std::vector<float> Render(MusicPlayer& player, double seconds) {
  return RenderFrames(player, static_cast<size_t>(seconds * player.sampleRate()));
}

std::vector<float> RenderFrames(MusicPlayer& player, size_t frames) {
  std::vector<float> out(2 * frames);
  player.render(out.data(), frames);
  return out;
}

std::vector<double> MonoDecimated(const std::vector<float>& stereo, size_t every) {
  std::vector<double> out;
  const size_t frames = stereo.size() / 2;
  out.reserve(frames / every + 1);
  for (size_t i = 0; i + every <= frames; i += every) {
    double sum = 0;
    for (size_t k = i; k < i + every; ++k) sum += stereo[2 * k] + stereo[2 * k + 1];
    out.push_back(sum / static_cast<double>(every));
  }
  return out;
}

Repeat StrongestRepeat(const std::vector<double>& x, double rate, double minSeconds, double maxSeconds) {
  const size_t n = x.size();
  // Padding to at least 2n stops the correlation from wrapping round: past the end of x, x[t +
  // lag] meets zeros and not the start of x.
  size_t size = 1;
  while (size < 2 * n) size <<= 1;
  std::vector<std::complex<double>> a(size);
  for (size_t i = 0; i < n; ++i) a[i] = x[i];
  fft(a, false);
  for (auto& v : a) v = std::norm(v);
  fft(a, true);  // a[lag] = sum of x[t] x[t + lag]
  std::vector<double> energy(n + 1, 0.0);  // energy[i] = sum of x[t]^2 for t < i
  for (size_t i = 0; i < n; ++i) energy[i + 1] = energy[i] + x[i] * x[i];
  Repeat best;
  const auto first = static_cast<size_t>(minSeconds * rate), last = std::min(n - 1, static_cast<size_t>(maxSeconds * rate));
  for (size_t lag = first; lag <= last; ++lag) {
    // The energies of the two stretches that overlap at this lag. Dividing by the root of their
    // product keeps a long lag, with its shorter overlap, from being marked down.
    const double head = energy[n - lag], tail = energy[n] - energy[lag];
    if (head <= 0 || tail <= 0) continue;
    const double r = a[lag].real() / std::sqrt(head * tail);
    if (r > best.correlation) best = {static_cast<double>(lag) / rate, r};
  }
  return best;
}

std::vector<double> BandSpectrum(const std::vector<float>& mono, int rate) {
  size_t size = 1;
  while (size < mono.size()) size <<= 1;
  std::vector<std::complex<double>> a(size);
  for (size_t i = 0; i < mono.size(); ++i) a[i] = mono[i];
  fft(a, false);
  std::vector<double> bands;
  for (double low = 50; low < 16000; low *= std::pow(2.0, 1.0 / 3)) {
    const double high = low * std::pow(2.0, 1.0 / 3);
    double e = 0;
    // Bin k stands for k * rate / size Hz. Bands above half the rate get no bins and stay 0.
    for (auto k = static_cast<size_t>(low * size / rate); k < std::min(size / 2, static_cast<size_t>(high * size / rate)); ++k)
      e += std::norm(a[k]);
    bands.push_back(std::sqrt(e));
  }
  double norm = 0;
  for (double b : bands) norm += b * b;
  norm = std::sqrt(norm);
  for (double& b : bands) b = norm > 0 ? b / norm : 0;
  return bands;
}

double Similarity(const std::vector<double>& a, const std::vector<double>& b) {
  double dot = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) dot += a[i] * b[i];
  return dot;
}

float LargestStep(const std::vector<float>& stereo, size_t first, size_t last, int channel) {
  float most = 0;
  // Starts at frame 1 at the earliest, since a step needs the frame before it.
  for (size_t i = std::max<size_t>(first, 1); i < std::min(last, stereo.size() / 2); ++i)
    most = std::max(most, std::fabs(stereo[2 * i + static_cast<size_t>(channel)] - stereo[2 * (i - 1) + static_cast<size_t>(channel)]));
  return most;
}

}  // namespace velmora::test
