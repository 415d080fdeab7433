// Blind peak meter: measures the peak of each block and announces the level
// band it reaches with a short sequence of tone bursts.
#include "common.h"

namespace {

// Each run scans a block sample by sample: it tracks the louder input's peak after the meter gain,
// and at the same time plays whatever tone sequence is pending in the meter state. Only after the
// loop is the peak compared with the four band levels, so a sequence started by one block is first
// heard in the next. A newly reached higher band loads the tone counters, and a hold time then
// keeps the same or lower bands from starting again. The run callbacks share one template, whose
// flag selects replacing or adding to the outputs.
constexpr unsigned long PORT_COUNT = 32;
constexpr int BANDS = 4;

// Band k, counted from 0, uses ports 5 + 5k to 9 + 5k, so the last band ends at port 24 and the
// level output follows at 25. These numbers must match the rows of PORTS.
enum {
  P_VU_GAIN = 0,
  P_SOLO,
  P_CROSSFADE,
  P_TONE_DURATION,
  P_SILENCE_DURATION,
  P_BAND1 = 5, // five ports per band: level, frequency, count, hold, tone level
  P_LEVEL_OUT = 25,
  P_RESULT_OUT,
  P_IN1,
  P_IN2,
  P_OUT1,
  P_OUT2,
  P_LATENCY,
};

struct Meter {
  LADSPA_Data *ports[PORT_COUNT];
  int sample_rate;
  // Index of the band last announced, or -1 when none is held.
  int active_band;
  // Samples left before the active band is dropped; it is counted down by whole blocks.
  int hold;
  int silence_countdown;
  // Position in the current tone, counted down from tone_length to 1.
  int phase;
  int silences_left;
  int tones_left;
  float period;
  int silence_length;
  int tone_length;
  float amplitude;
  float adding_gain;
};

// Leaves ports, sample_rate and adding_gain alone, so activate can clear the running state without
// losing what the host has set.
void reset(Meter *m) {
  m->active_band = -1;
  m->hold = 0;
  m->silence_countdown = 0;
  m->phase = 0;
  m->silences_left = 0;
  m->tones_left = 0;
  m->silence_length = 0;
  m->tone_length = 0;
  m->period = 480.0f;
  m->amplitude = 1.0f;
}

LADSPA_Handle instantiate(const LADSPA_Descriptor *, unsigned long rate) {
  auto *m = static_cast<Meter *>(calloc(1, sizeof(Meter)));
  if (!m)
    return nullptr;
  m->sample_rate = static_cast<int>(rate);
  m->adding_gain = 1.0f;
  reset(m);
  return m;
}

void connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<Meter *>(h)->ports[port] = data;
}

void activate(LADSPA_Handle h) {
  reset(static_cast<Meter *>(h));
}

template <bool ADDING> void process(Meter *m, unsigned long n) {
  LADSPA_Data **P = m->ports;
  const float Gi = mu::db_to_gain(*P[P_VU_GAIN]);
  const float X = mu::db_to_gain(*P[P_CROSSFADE]);
  const float solo = *P[P_SOLO];
  const float Tt = *P[P_TONE_DURATION];
  const float Ts = *P[P_SILENCE_DURATION];
  const float rate = static_cast<float>(m->sample_rate);

  float vu[BANDS], f[BANDS], H[BANDS], A[BANDS];
  int N[BANDS];
  for (int k = 0; k < BANDS; ++k) {
    LADSPA_Data **b = P + P_BAND1 + 5 * k;
    vu[k] = mu::db_to_gain(*b[0]);
    f[k] = *b[1];
    N[k] = mu::truncate_to<int>(*b[2]);
    H[k] = *b[3];
    A[k] = mu::db_to_gain(*b[4]);
  }
  // Levels must not fall from one band to the next, and a band below its direct predecessor is
  // switched off. With -20, -10, -15 and 0 dB the third band is disabled, while the fourth is
  // compared with -15 and stays on.
  for (int k = 0; k < BANDS - 1; ++k)
    if (vu[k + 1] < vu[k])
      N[k + 1] = 0;
  // At 48000 Hz the ceiling is about 21818 Hz, and a frequency of 0, which would divide by zero in
  // the period, becomes 12000 Hz.
  const double nyquist_limit = m->sample_rate / 2.2;
  for (int k = 0; k < BANDS; ++k) {
    if (f[k] > nyquist_limit)
      f[k] = static_cast<float>(nyquist_limit);
    else if (f[k] == 0.0f)
      f[k] = static_cast<float>(m->sample_rate / 4);
  }

  const float g = m->adding_gain;
  const LADSPA_Data *in1 = P[P_IN1], *in2 = P[P_IN2];
  LADSPA_Data *out1 = P[P_OUT1], *out2 = P[P_OUT2];
  float p = 0.0f;
  for (unsigned long i = 0; i < n; ++i) {
    const float x1 = in1[i], x2 = in2[i];
    p = std::max(p, std::max(std::fabs(x1 * Gi), std::fabs(x2 * Gi)));

    float t = 0.0f;
    // Equal counters mean a silence is due, fewer silences than tones mean a tone is due. A count
    // of 2 therefore plays silence, tone, silence, tone. A zero length still takes one sample,
    // because the countdown is tested after the decrement.
    if (m->tones_left == 0 && m->silences_left == 0) {
      t = 0.0f;
    } else if (m->silences_left >= m->tones_left) {
      m->silence_countdown -= 1;
      if (m->silence_countdown < 1) {
        m->silences_left -= 1;
        m->phase = m->tone_length;
      }
    } else {
      float ratio = static_cast<float>(m->phase) / m->period;
      t = static_cast<float>(m->amplitude * std::sin(6.2831853072 * ratio));
      // In solo mode the tone keeps its full level, as there is no input to balance it against.
      if (solo == 0.0f)
        t = t * X;
      m->phase -= 1;
      if (m->phase < 1) {
        m->tones_left -= 1;
        m->silence_countdown = m->silence_length;
      }
    }

    if (solo != 0.0f) {
      if (ADDING) {
        out1[i] += g * t;
        out2[i] += g * t;
      } else {
        out1[i] = t;
        out2[i] = t;
      }
    } else if (ADDING) {
      // X is the tone's share and 1 - X the input's: a crossfader at 0 dB mutes the input, one at
      // -132 dB mutes the tone.
      out1[i] = mu::flush(out1[i] + g * (x1 * (1.0f - X) + t));
      out2[i] = mu::flush(out2[i] + g * (x2 * (1.0f - X) + t));
    } else {
      out1[i] = mu::flush(x1 * (1.0f - X) + t);
      out2[i] = mu::flush(x2 * (1.0f - X) + t);
    }
  }

  bool triggered = false;
  // The search runs from the top and stops at the first enabled band the peak reaches. A level of
  // -132 dB converts to 0, which even a silent block reaches.
  for (int k = BANDS - 1; k >= 0; --k) {
    if (N[k] == 0 || p < vu[k])
      continue;
    // Only a band above the active one starts a sequence, and it overwrites any sequence still
    // playing.
    if (k > m->active_band) {
      triggered = true;
      m->active_band = k;
      m->hold = mu::truncate_to<int>(rate * H[k]);
      m->period = rate / f[k];
      if (m->period == 0.0f)
        m->period = 1.0f;
      m->silence_length = mu::truncate_to<int>(Ts * rate);
      // The tone is cut to whole cycles so that it ends near a zero crossing. At 48000 Hz, a 1000
      // Hz tone of 0.0205 s spans 20.5 periods of 48 samples and is shortened to 20, or 960
      // samples.
      float whole = std::floor(rate * Tt / m->period);
      m->tone_length = mu::truncate_to<int>(whole * m->period);
      m->silence_countdown = m->silence_length;
      m->phase = m->tone_length;
      m->silences_left = m->tones_left = N[k];
      m->amplitude = A[k];
    }
    break;
  }
  // The hold runs down even while the level stays high. Once the band is dropped, a later block
  // that still reaches it announces it again.
  if (!triggered && m->active_band >= 0) {
    m->hold -= static_cast<int>(n);
    if (m->hold <= 0) {
      m->hold = 0;
      m->active_band = -1;
    }
  }

  *P[P_LEVEL_OUT] = mu::gain_to_db(p);
  *P[P_RESULT_OUT] = mu::gain_to_db(m->active_band >= 0 ? vu[m->active_band] : 0.0f);
}

void run(LADSPA_Handle h, unsigned long n) {
  process<false>(static_cast<Meter *>(h), n);
}
void run_adding(LADSPA_Handle h, unsigned long n) {
  process<true>(static_cast<Meter *>(h), n);
}
void set_run_adding_gain(LADSPA_Handle h, LADSPA_Data gain) {
  static_cast<Meter *>(h)->adding_gain = gain;
}
void cleanup(LADSPA_Handle h) {
  free(h);
}

// Rows are in port number order, because the host passes a row's index to connect_port.
const mu::PortSpec PORTS[PORT_COUNT] = {
    {mu::CONTROL_IN, "Vu-meter gain (dB)", mu::HINT_DEFAULT_MIDDLE, -70, 70},
    {mu::CONTROL_IN, "Solo Tone (0=No, 1=yes)", mu::HINT_INT_DEFAULT_0, 0, 1},
    {mu::CONTROL_IN, "Audio/Tone Crossfader (dB)", mu::HINT_DEFAULT_HIGH, -132, 0},
    {mu::CONTROL_IN, "Tone Duration (s)", mu::HINT_DEFAULT_MIDDLE, 0, 3},
    {mu::CONTROL_IN, "Silence duration (s)", mu::HINT_DEFAULT_MIDDLE, 0, 3},
#define BAND(B)                                                                                                        \
  {mu::CONTROL_IN, B " - Vu level (dB)", mu::HINT_DEFAULT_MIDDLE, -132, 30},                                           \
      {mu::CONTROL_IN, B " - Tone Frequency (Hz)", mu::HINT_DEFAULT_MIDDLE, 50, 12000},                                \
      {mu::CONTROL_IN, B " - Tone number (0=Disable to 8)", mu::HINT_INT_DEFAULT_1, 0, 8},                             \
      {mu::CONTROL_IN, B " - Hold time (s)", mu::HINT_DEFAULT_LOW, 0, 180}, {                                          \
    mu::CONTROL_IN, B " - Tone Level (dB)", mu::HINT_DEFAULT_MIDDLE, -132, 30                                          \
  }
    BAND("B1"),
    BAND("B2"),
    BAND("B3"),
    BAND("B4"),
#undef BAND
    {mu::CONTROL_OUT, "Level + gain (dB)", mu::HINT_BOUNDED, -50, 30},
    {mu::CONTROL_OUT, "Blind peak meter result (dB)", mu::HINT_BOUNDED, -50, 30},
    {mu::AUDIO_IN, "Input 1", mu::HINT_NONE, 0, 0},
    {mu::AUDIO_IN, "Input 2", mu::HINT_NONE, 0, 0},
    {mu::AUDIO_OUT, "Output 1", mu::HINT_NONE, 0, 0},
    {mu::AUDIO_OUT, "Output 2", mu::HINT_NONE, 0, 0},
    {mu::CONTROL_OUT, "latency", mu::HINT_NONE, 0, 0},
};

LADSPA_Descriptor *descriptor = nullptr;

// Runs when the library is loaded, before a host can ask for the descriptor. The texts are not
// copied, so release must pass the same false.
__attribute__((constructor)) void build() {
  LADSPA_Descriptor t{};
  t.UniqueID = 3891;
  t.Label = "mutonal";
  t.Properties = mu::HARD_RT;
  t.Name = "Blind Peak Meter";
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

// Hosts count the index up until they get null; index 0 also gives null if building the descriptor
// failed.
MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  return index == 0 ? descriptor : nullptr;
}
