// The volume-levelling algorithm and the plug-in instance around it.
#pragma once

#include <cstddef>
#include <cstdint>

// Delays the signal through a look-ahead ring and multiplies it by the
// smoothed amplitude raised to -strength.  The amplitude follows the
// steepest straight line towards the loudest sample still in the ring.
class VolumeLeveler {
public:
  VolumeLeveler(size_t samples, size_t channels, float strength, float max_multiplier);
  ~VolumeLeveler();
  VolumeLeveler(const VolumeLeveler &) = delete;
  VolumeLeveler &operator=(const VolumeLeveler &) = delete;

  // Returns false, keeping the current ring, when memory runs out.
  bool SetSamplesAndChannels(size_t samples, size_t channels);
  void Flush();
  void SetStrength(float s) { strength_ = s; }
  void SetMaxMultiplier(float m);
  float GetMultiplier() const;
  size_t GetSamples() const { return samples_; }
  size_t Exchange(const float *const *in, float *const *out, size_t n);

private:
  void Exchange_n(const float *const *in, float *const *out, size_t n);
  float PeakAt(size_t pos) const;
  void FreeRing();

  float **ring_ = nullptr;
  size_t samples_ = 0;
  size_t channels_ = 0;
  size_t pos_ = 0;
  size_t pending_ = 0;
  float strength_ = 0.0f;
  float max_multiplier_ = 0.0f;
  float avg_amp_ = 0.0f;
  float slope_ = 0.0f;
  size_t target_pos_ = 0;
  float target_amp_ = 0.0f;
};

// One plug-in instance: maps the ports onto a VolumeLeveler.
class MugradaInstance {
public:
  MugradaInstance(size_t channels, unsigned long rate);
  ~MugradaInstance();
  MugradaInstance(const MugradaInstance &) = delete;
  MugradaInstance &operator=(const MugradaInstance &) = delete;

  // False when a part of the instance could not be allocated.
  bool Complete() const;
  void ConnectPort(unsigned long port, float *data);
  void Activate();
  void Deactivate() {}
  void Run(unsigned long n);

private:
  VolumeLeveler *leveler_;
  size_t channels_;
  uint32_t rate_;
  float **ports_;
  float **ins_;
  float **outs_;
};
