#pragma once
// A two-pole state-variable filter (the trapezoidal form, stable under fast cutoff sweeps):
// one input, low-, band- and high-pass outputs at once.
//
//   Filter f;  f.set(1200, 0.7f, 44100);  float y = f.lowpass(x);

namespace platform {

class Filter {
 public:
  // cutoff in Hz (clamped below the Nyquist rate), q ~0.5 (soft) .. 10 (ringing).
  void set(float cutoffHz, float q, int sampleRate);
  float lowpass(float x) { step(x); return low_; }
  float bandpass(float x) { step(x); return band_; }
  float highpass(float x) { step(x); return high_; }
  void reset() { ic1_ = ic2_ = low_ = band_ = high_ = 0; }

 private:
  void step(float x);
  float a1_ = 1, a2_ = 0, a3_ = 0, k_ = 1.4f;
  float ic1_ = 0, ic2_ = 0, low_ = 0, band_ = 0, high_ = 0;
};

}  // namespace platform
