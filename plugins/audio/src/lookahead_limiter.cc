// Look-ahead peak limiter: delays the signal by 5 ms and lowers the gain
// ahead of the peaks it sees coming.
#include "common.h"

namespace {

constexpr unsigned long PORT_COUNT = 7;
// Must stay above the ten chunks that process looks back over. As a power of two it also keeps the
// modulo right when chunk_num - 10 wraps below zero: for chunk_num = 0 and k = 1 the slot is 7.
constexpr unsigned RING = 16;

enum {
  P_INPUT_GAIN = 0,
  P_LIMIT,
  P_RELEASE,
  P_ATTENUATION,
  P_IN,
  P_OUT,
  P_LATENCY
};

// Incoming peaks are gathered per chunk of about half a millisecond. At each chunk's end a new
// gain slope is chosen, and that slope is applied sample by sample to the delayed signal.
struct Limiter {
  LADSPA_Data *ports[PORT_COUNT];
  float gain;
  float smoothed;
  float *delay;
  unsigned length; // power of two
  unsigned write_pos;
  unsigned chunk_size;
  unsigned chunk_pos;
  unsigned chunk_num;
  float *chunk_peaks; // RING entries
  unsigned lookahead;
  // Gain change per sample, held until the next chunk ends or the gain has risen past 1.
  float delta;
  unsigned sample_rate;
  float chunk_peak;
  float adding_gain;
};

LADSPA_Handle instantiate(const LADSPA_Descriptor *, unsigned long rate) {
  auto *s = static_cast<Limiter *>(calloc(1, sizeof(Limiter)));
  if (!s)
    return nullptr;
  // Doubles until the line holds 5.3 ms, a little more than the look-ahead, so the read position
  // stays within it. At 48000 Hz 254.4 samples are needed, which gives 256 for a look-ahead of
  // 240.
  unsigned length = 128;
  while (0.0053 * static_cast<double>(rate) > length)
    length *= 2;
  s->delay = static_cast<float *>(calloc(length, sizeof(float)));
  s->chunk_peaks = static_cast<float *>(calloc(RING, sizeof(float)));
  if (!s->delay || !s->chunk_peaks) {
    free(s->delay);
    free(s->chunk_peaks);
    free(s);
    return nullptr;
  }
  s->length = length;
  s->sample_rate = static_cast<unsigned>(rate);
  s->chunk_size = static_cast<unsigned>(rate / 2000);
  s->lookahead = static_cast<unsigned>(static_cast<double>(rate) * 0.005);
  s->gain = s->smoothed = 1.0f;
  s->adding_gain = 1.0f;
  return s;
}

void connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<Limiter *>(h)->ports[port] = data;
}

// A new activation starts from silence: the delay line and the peak ring
// are cleared so nothing of an earlier stream is replayed.
void activate(LADSPA_Handle h) {
  // write_pos may keep its value, because in a zeroed ring each starting point is equivalent.
  auto *s = static_cast<Limiter *>(h);
  s->gain = s->smoothed = 1.0f;
  s->chunk_num = 0;
  s->chunk_pos = 0;
  s->delta = 0.0f;
  s->chunk_peak = 0.0f;
  memset(s->delay, 0, s->length * sizeof(float));
  memset(s->chunk_peaks, 0, RING * sizeof(float));
}

template <bool ADDING> void process(Limiter *s, unsigned long n) {
  LADSPA_Data **P = s->ports;
  const float limit = mu::db_to_gain(*P[P_LIMIT]);
  const float trim = mu::db_to_gain(*P[P_INPUT_GAIN]);
  const float release = *P[P_RELEASE];
  const float rate = static_cast<float>(s->sample_rate);
  const unsigned mask = s->length - 1;
  const LADSPA_Data *in = P[P_IN];
  LADSPA_Data *out = P[P_OUT];
  const float g = s->adding_gain;

  for (unsigned long i = 0; i < n; ++i) {
    const unsigned j = s->write_pos + static_cast<unsigned>(i);
    const float x = in[i];
    if (s->chunk_pos == s->chunk_size) {
      s->chunk_pos = 0;
      // Slope for recovery, used if no peak asks for less gain. A gain of 0.5 with a 0.5 s release
      // at 48000 Hz rises by 0.5 / 24000 per sample.
      float delta = mu::flush((1.0f - s->gain) / (rate * release));
      for (unsigned k = 1; k <= 10; ++k) {
        float q = s->chunk_peaks[(s->chunk_num - 10 + k) % RING];
        // Slope that would take the gain to limit / q in about k half milliseconds. With gain 1,
        // limit 0.5, q = 1 and k = 2 at 48000 Hz it is -0.5 / 49. The lowest slope wins, so the
        // most urgent peak decides. An empty slot holds 0, which makes the quotient infinite, and
        // is passed over.
        float d = (limit / q - s->gain) / (static_cast<float>(k) * rate * 0.0005f + 1.0f);
        if (d < delta)
          delta = d;
      }
      s->delta = delta;
      s->chunk_peaks[s->chunk_num % RING] = s->chunk_peak;
      s->chunk_peak = 0.0f;
      s->chunk_num += 1;
    } else {
      s->chunk_pos += 1;
    }
    // The tiny offset keeps silence from filling the line with denormal numbers, which are slow on
    // many processors.
    s->delay[j & mask] = x * trim + 1e-30f;
    // Measured on the incoming sample with the same trim, so the peak is known before that sample
    // leaves the delay line.
    s->chunk_peak = std::max(s->chunk_peak, (std::fabs(x) + 1e-30f) * trim);
    s->gain += s->delta;
    // Takes a tenth of the new gain per sample to soften corners between slopes: if the gain
    // dropped from 1 to 0.5 at once, this would go 0.95, 0.905 and so on.
    s->smoothed = s->gain * 0.1f + s->smoothed * 0.9f;
    // Recovery stops at unity, so the limiter does not amplify beyond the input trim.
    if (s->delta > 0.0f && s->gain > 1.0f) {
      s->gain = 1.0f;
      s->delta = 0.0f;
    }
    float y = mu::flush(s->delay[(j - s->lookahead) & mask] * s->smoothed);
    // The smoothed gain can lag behind a peak, so this hard clip is what enforces the limit.
    if (y > limit)
      y = limit;
    if (y < -limit)
      y = -limit;
    if (ADDING)
      out[i] += y * g;
    else
      out[i] = y;
  }
  // Advanced only after the loop because j adds i to it. Wrapping is harmless, as the ring length
  // is a power of two.
  s->write_pos += static_cast<unsigned>(n);
  *P[P_ATTENUATION] = -mu::gain_to_db(s->gain);
  // The latency port may be left unconnected. It reports the delay in samples.
  if (P[P_LATENCY])
    *P[P_LATENCY] = static_cast<float>(s->lookahead);
}

void run(LADSPA_Handle h, unsigned long n) {
  process<false>(static_cast<Limiter *>(h), n);
}
void run_adding(LADSPA_Handle h, unsigned long n) {
  process<true>(static_cast<Limiter *>(h), n);
}
void set_run_adding_gain(LADSPA_Handle h, LADSPA_Data gain) {
  static_cast<Limiter *>(h)->adding_gain = gain;
}

void cleanup(LADSPA_Handle h) {
  auto *s = static_cast<Limiter *>(h);
  free(s->delay);
  free(s->chunk_peaks);
  free(s);
}

const mu::PortSpec PORTS[PORT_COUNT] = {
    {mu::CONTROL_IN, "Input gain (dB)", mu::HINT_BOUNDED_DEFAULT_0, -20, 20},
    {mu::CONTROL_IN, "Limit (dB)", mu::HINT_BOUNDED_DEFAULT_0, -20, 0},
    {mu::CONTROL_IN, "Release time (s)", mu::HINT_DEFAULT_LOW, 0.01f, 2},
    {mu::CONTROL_OUT, "Attenuation (dB)", mu::HINT_BOUNDED, 0, 70},
    {mu::AUDIO_IN, "Input 1", mu::HINT_NONE, 0, 0},
    {mu::AUDIO_OUT, "Output 1", mu::HINT_NONE, 0, 0},
    {mu::CONTROL_OUT, "latency", mu::HINT_NONE, 0, 0},
};

LADSPA_Descriptor *descriptor = nullptr;

// Runs when the library is loaded, so the descriptor exists before a host can ask for it; release
// is the counterpart at unload.
__attribute__((constructor)) void build() {
  LADSPA_Descriptor t{};
  t.UniqueID = 3895;
  t.Label = "mulimra";
  t.Properties = mu::HARD_RT;
  t.Name = "Fast Lookahead limiter mono";
  t.Maker = MU_MAKER;
  t.Copyright = MU_COPYRIGHT;
  t.instantiate = instantiate;
  t.connect_port = connect_port;
  t.activate = activate;
  t.run = run;
  t.run_adding = run_adding;
  t.set_run_adding_gain = set_run_adding_gain;
  t.cleanup = cleanup;
  descriptor = mu::build_descriptor(t, PORTS, PORT_COUNT, false);
}

__attribute__((destructor)) void release() {
  mu::release_descriptor(descriptor, false);
  descriptor = nullptr;
}

} // namespace

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  return index == 0 ? descriptor : nullptr;
}
