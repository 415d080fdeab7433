// Volume leveller, mono and stereo.
#include "volume_leveller.h"

#include <mu_ladspa/mugrada.h>

#include <cassert>
#include <limits>
#include <new>

#include "common.h"

namespace {
// The signal is delayed by a ring of look-ahead samples and multiplied by a gain derived from a
// smoothed amplitude. That amplitude moves in straight lines towards peaks still waiting in the
// ring, so it arrives at a peak just as that peak is output. VolumeLeveler does this work;
// MugradaInstance connects it to the ports and applies the controls at the start of each block.
// Two constant descriptors, mono and stereo, share the same callbacks and tables.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
enum {
  P_LOOKAHEAD = 0,
  P_STRENGTH,
  P_USE_MAX,
  P_MAX,
  P_UNDO,
  P_MULTIPLIER,
  P_IN1,
  P_OUT1
};
} // namespace

// A failed ring allocation is not reported here; MugradaInstance::Complete finds it by checking
// the sample count.
VolumeLeveler::VolumeLeveler(size_t samples, size_t channels, float strength, float max_multiplier) {
  SetSamplesAndChannels(samples, channels);
  SetStrength(strength);
  SetMaxMultiplier(max_multiplier);
}

VolumeLeveler::~VolumeLeveler() {
  FreeRing();
}

// Uses channels_ to walk the old ring, so it has to run before that member takes its new value.
void VolumeLeveler::FreeRing() {
  if (ring_) {
    for (size_t c = 0; c < channels_; ++c)
      delete[] ring_[c];
    delete[] ring_;
    ring_ = nullptr;
  }
}

bool VolumeLeveler::SetSamplesAndChannels(size_t samples, size_t channels) {
  assert(samples > 1 && channels > 0);
  // The new ring is allocated before the old one goes, so that when memory
  // runs out the leveller carries on with the ring it has.
  float **ring = new (std::nothrow) float *[channels]();
  if (!ring)
    return false;
  for (size_t c = 0; c < channels; ++c) {
    ring[c] = new (std::nothrow) float[samples];
    if (!ring[c]) {
      // Buffers from c onwards were not allocated, so just the earlier ones are freed.
      for (size_t k = 0; k < c; ++k)
        delete[] ring[k];
      delete[] ring;
      return false;
    }
  }
  FreeRing();
  ring_ = ring;
  samples_ = samples;
  channels_ = channels;
  // The new buffers are uninitialised, and Flush clears them using the sizes stored just above.
  Flush();
  return true;
}

void VolumeLeveler::Flush() {
  for (size_t c = 0; c < channels_; ++c)
    for (size_t i = 0; i < samples_; ++i)
      ring_[c][i] = 0.0f;
  // The whole ring is now silence that has to come out before any real input does.
  pending_ = samples_;
  pos_ = 0;
  target_pos_ = 0;
  avg_amp_ = 0.0f;
  target_amp_ = 0.0f;
  slope_ = 0.0f;
}

void VolumeLeveler::SetMaxMultiplier(float m) {
  // Zero or a negative value means no limit; Run passes -1 for that.
  max_multiplier_ = m <= 0.0f ? kInfinity : m;
}

// An amplitude of 0.25 with strength 0.5 gives a multiplier of 2, which brings that level to 0.5.
// With a positive strength, amplitude 0 gives infinity, which the maximum then caps.
float VolumeLeveler::GetMultiplier() const {
  float m = static_cast<float>(std::pow(static_cast<double>(avg_amp_), -static_cast<double>(strength_)));
  return std::min(max_multiplier_, m);
}

// Taking the loudest channel gives all channels one common gain, which keeps their balance.
float VolumeLeveler::PeakAt(size_t pos) const {
  float v = 0.0f;
  for (size_t c = 0; c < channels_; ++c)
    v = std::max(v, std::fabs(ring_[c][pos]));
  return v;
}

// Returns how many of the leading output samples came from the initial silence. With a ring of 4
// and blocks of 3, the calls return 3, then 1, then 0.
size_t VolumeLeveler::Exchange(const float *const *in, float *const *out, size_t n) {
  Exchange_n(in, out, n);
  size_t from_zero = std::min(pending_, n);
  pending_ -= from_zero;
  return from_zero;
}

void VolumeLeveler::Exchange_n(const float *const *in, float *const *out, size_t n) {
  const size_t L = samples_;
  for (size_t i = 0; i < n; ++i) {
    const float m = GetMultiplier();
    float fresh = 0.0f;
    for (size_t c = 0; c < channels_; ++c) {
      // Read the input before writing the output so that a host may pass
      // the same buffer for both.
      const float x = in[c][i];
      const float delayed = ring_[c][pos_];
      // A silent sample stays silent even when the multiplier is unbounded
      // (silent ring, no maximum): 0 times infinity would give NaN.
      out[c][i] = delayed == 0.0f ? 0.0f : delayed * m;
      ring_[c][pos_] = x;
      fresh = std::max(fresh, std::fabs(x));
    }
    avg_amp_ = avg_amp_ + slope_;
    pos_ = (pos_ + 1) % L;
    // The target is the next sample to go out, so a new one is chosen from the rest of the ring:
    // the one needing the steepest slope. From amplitude 0.2, a peak of 0.5 three samples ahead
    // (slope 0.1) beats one of 0.6 ten samples ahead (slope 0.04).
    if (pos_ == target_pos_) {
      // Lets the first candidate win even when the amplitude has to fall.
      slope_ = -kInfinity;
      for (size_t k = 1; k < L; ++k) {
        const size_t at = (pos_ + k) % L;
        const float v = PeakAt(at);
        const float q = (v - avg_amp_) / static_cast<float>(k);
        // On equal slopes the later sample wins, which puts the next full scan further away.
        if (q >= slope_) {
          slope_ = q;
          target_amp_ = v;
          target_pos_ = at;
        }
      }
    } else {
      // Adding L keeps the unsigned difference from wrapping: with L = 8, pos_ 6 and target 1 the
      // distance is 3. It cannot be 0, as that case took the other branch.
      slope_ = (target_amp_ - avg_amp_) / static_cast<float>((target_pos_ + L - pos_) % L);
      // The sample just stored is the last to come out, L - 1 steps ahead. It takes over as target
      // if it needs a slope at least as steep, which spares a scan of the ring.
      const float q = (fresh - avg_amp_) / static_cast<float>(L - 1);
      if (slope_ <= q) {
        slope_ = q;
        target_amp_ = fresh;
        target_pos_ = (pos_ + L - 1) % L;
      }
    }
  }
}

// Two samples is the smallest ring allowed; Run sets the real length from the look-ahead port. The
// port array has six controls plus an input and an output per channel.
MugradaInstance::MugradaInstance(size_t channels, unsigned long rate)
    : leveler_(new (std::nothrow) VolumeLeveler(2, channels, 0.8f, 25.0f)), channels_(channels),
      rate_(static_cast<uint32_t>(rate)), ports_(new (std::nothrow) float *[2 * channels + 6]()),
      ins_(new (std::nothrow) float *[channels]()), outs_(new (std::nothrow) float *[channels]()) {}

bool MugradaInstance::Complete() const {
  return leveler_ && leveler_->GetSamples() > 1 && ports_ && ins_ && outs_;
}

MugradaInstance::~MugradaInstance() {
  delete[] ports_;
  delete[] ins_;
  delete[] outs_;
  delete leveler_;
}

void MugradaInstance::ConnectPort(unsigned long port, float *data) {
  if (port >= 2 * channels_ + 6)
    return;
  ports_[port] = data;
  // Audio ports alternate from 6 on, so ports 8 and 9 are the input and output of channel 1,
  // counted from 0.
  if (port > 5) {
    if (port % 2 == 0)
      ins_[(port - 6) / 2] = data;
    else
      outs_[(port - 6) / 2] = data;
  }
}

void MugradaInstance::Activate() {
  leveler_->Flush();
}

void MugradaInstance::Run(unsigned long n) {
  const float rate = static_cast<float>(rate_);
  const float wanted = rate * *ports_[P_LOOKAHEAD];
  const uint64_t longest = 60ull * rate_;
  uint64_t length = 2;
  // Compared before the conversion, which is undefined for values past the
  // integer's range (an infinite look-ahead).
  if (wanted >= 2.0f)
    length = wanted < static_cast<float>(longest) ? static_cast<uint64_t>(wanted) : longest;
  // The order matters: at a rate of 0 the cap is 0, and the lower bound must come last to restore
  // 2.
  length = std::min<uint64_t>(length, longest);
  length = std::max<uint64_t>(length, 2);
  // Resizing clears the ring, so it is done just when the length changes. If it fails, the old
  // length stays and the next block tries again.
  if (length != leveler_->GetSamples())
    leveler_->SetSamplesAndChannels(length, channels_);

  if (*ports_[P_USE_MAX] > 0.0f)
    leveler_->SetMaxMultiplier(*ports_[P_MAX]);
  else
    leveler_->SetMaxMultiplier(-1.0f);

  float s = *ports_[P_STRENGTH];
  // Levelling turns amplitude a into a^(1 - s), and this strength inverts that. For s = 0.5 it is
  // -1: 0.25 was levelled to 0.5, whose multiplier is now 0.5, giving 0.25 again.
  if (*ports_[P_UNDO] > 0.0f)
    s = s / (s - 1.0f);
  leveler_->SetStrength(s);

  leveler_->Exchange(ins_, outs_, n);
  *ports_[P_MULTIPLIER] = leveler_->GetMultiplier();
}

// Descriptor callbacks.

MU_EXPORT LADSPA_Handle Instantiate(const LADSPA_Descriptor *descriptor, unsigned long rate) {
  size_t channels;
  if (descriptor->UniqueID == 1981)
    channels = 1;
  else if (descriptor->UniqueID == 1982)
    channels = 2;
  else
    return nullptr;
  auto *instance = new (std::nothrow) MugradaInstance(channels, rate);
  // A partly allocated instance is deleted here, so the other methods can rely on all arrays being
  // present.
  if (instance && !instance->Complete()) {
    delete instance;
    return nullptr;
  }
  return instance;
}

MU_EXPORT void ConnectPort(LADSPA_Handle instance, unsigned long port, LADSPA_Data *data) {
  static_cast<MugradaInstance *>(instance)->ConnectPort(port, data);
}
MU_EXPORT void Activate(LADSPA_Handle instance) {
  static_cast<MugradaInstance *>(instance)->Activate();
}
MU_EXPORT void Run(LADSPA_Handle instance, unsigned long sample_count) {
  static_cast<MugradaInstance *>(instance)->Run(sample_count);
}
MU_EXPORT void Deactivate(LADSPA_Handle instance) {
  static_cast<MugradaInstance *>(instance)->Deactivate();
}
MU_EXPORT void Cleanup(LADSPA_Handle instance) {
  delete static_cast<MugradaInstance *>(instance);
}

// Static descriptors; both types share the port tables.

MU_EXPORT const LADSPA_PortDescriptor mugrada_port_descriptors[10] = {
    mu::CONTROL_IN,  mu::CONTROL_IN, mu::CONTROL_IN, mu::CONTROL_IN, mu::CONTROL_IN,
    mu::CONTROL_OUT, mu::AUDIO_IN,   mu::AUDIO_OUT,  mu::AUDIO_IN,   mu::AUDIO_OUT,
};

// Entries follow the port enum and the alternation in ConnectPort; the mono type uses the first
// eight.
MU_EXPORT const char *const mugrada_port_names[10] = {
    "Look-ahead (seconds)",
    "Strength",
    "Use Maximum Multiplier",
    "Maximum Multiplier",
    "Undo",
    "Current Multiplier",
    "Input 1",
    "Output 1",
    "Input 2",
    "Output 2",
};

MU_EXPORT const LADSPA_PortRangeHint mugrada_port_range_hints[10] = {
    {mu::HINT_DEFAULT_MIDDLE, 0, 5},
    {mu::HINT_DEFAULT_HIGH, 0, 1},
    {mu::HINT_TOGGLED_DEFAULT_1, 0, 0},
    {mu::HINT_DEFAULT_MIDDLE, 0, 20},
    {mu::HINT_TOGGLED_DEFAULT_0, 0, 0},
    {mu::HINT_BOUNDED, 0, 20},
    {mu::HINT_NONE, 0, 0},
    {mu::HINT_NONE, 0, 0},
    {mu::HINT_NONE, 0, 0},
    {mu::HINT_NONE, 0, 0},
};

// Properties is 0, so no hard real-time promise is made; Run may allocate a new ring.
MU_EXPORT const LADSPA_Descriptor mugrada_descriptor_mono = {
    1981,
    "mugrada_mono",
    0,
    "Mugrada (Mono)",
    MU_MAKER,
    MU_COPYRIGHT,
    8,
    mugrada_port_descriptors,
    mugrada_port_names,
    mugrada_port_range_hints,
    nullptr,
    Instantiate,
    ConnectPort,
    Activate,
    Run,
    nullptr,
    nullptr,
    Deactivate,
    Cleanup,
};

MU_EXPORT const LADSPA_Descriptor mugrada_descriptor_stereo = {
    1982,
    "mugrada_stereo",
    0,
    "Mugrada (Stereo)",
    MU_MAKER,
    MU_COPYRIGHT,
    10,
    mugrada_port_descriptors,
    mugrada_port_names,
    mugrada_port_range_hints,
    nullptr,
    Instantiate,
    ConnectPort,
    Activate,
    Run,
    nullptr,
    nullptr,
    Deactivate,
    Cleanup,
};

// The descriptors are constants, so they need no building at load or release at unload.
MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  switch (index) {
  case 0:
    return &mugrada_descriptor_mono;
  case 1:
    return &mugrada_descriptor_stereo;
  default:
    return nullptr;
  }
}
