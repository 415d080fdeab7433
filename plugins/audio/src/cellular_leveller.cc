// Cellular leveller: remembers the peaks of the last 64 cells of a few
// seconds each and ramps the gain towards the level that brings the
// programme's peaks to a reference.  Built once with two channels (muzelo)
// and once with one (muzelom).
#include "common.h"

#ifndef MUZELO_CHANNELS
// Every run applies one shared gain to all channels and moves it in small steps towards a target.
// The loudest sample of any channel is gathered as the running peak of the current cell. When the
// cell's time is up, at the end of a run, that peak enters a ring of 64 cells and a list ordered
// by loudness, and the chosen algorithm sets a new target and ramp direction for the following
// runs. activate must come before the first run, since it fills the ring and makes the order list
// a valid permutation.
#define MUZELO_CHANNELS 2
#endif

namespace {

constexpr int CHANNELS = MUZELO_CHANNELS;
constexpr int CELLS = 64;
constexpr int CONTROLS = 13;
// Controls, inputs, outputs and one latency port: 13 + 4 + 1 = 18 for two channels, 16 for one.
constexpr unsigned long PORT_COUNT = CONTROLS + 2 * CHANNELS + 1;
constexpr unsigned long PORT_IN1 = CONTROLS;
constexpr unsigned long PORT_OUT1 = CONTROLS + CHANNELS;

enum {
  P_REFERENCE = 0,
  P_SILENCE,
  P_CELL_DURATION,
  P_ALGORITHM,
  P_UP_CELLS,
  P_UP_SPEED,
  P_UP_MAX,
  P_DOWN_CELLS,
  P_DOWN_SPEED,
  P_DOWN_MAX,
  P_GAIN_OUT,
  P_TARGET_OUT,
  P_MAX_EVAL_OUT,
};

struct Leveller {
  LADSPA_Data *ports[PORT_COUNT];
  unsigned sample_rate;
  float *cells;
  // A permutation of the cell indices, loudest first; reorder keeps each index in it exactly once.
  int *order;
  int cell_index;
  long samples_left;
  float running_peak;
  float target;
  float current;
  // RAMP_DOWN, RAMP_UP, or 0 while the gain is held.
  unsigned ramp;
  float adding_gain;

  // Gain limits of one run, as linear factors.
  float up_max, down_max, reference, silence;
};

constexpr unsigned RAMP_DOWN = 1;
constexpr unsigned RAMP_UP = 2;

// Smallest power of two not below v: 48 gives 64, and 0 gives 1.
unsigned next_pow2(unsigned long v) {
  unsigned w = 1;
  while (w < v)
    w <<= 1;
  return w;
}

// Keeps the order list sorted by descending peak after cell x got peak v.
void reorder(Leveller *s, int x, float v) {
  int *order = s->order;
  int i = CELLS - 1;
  for (int p = 0; p < CELLS; ++p)
    if (order[p] == x) {
      i = p;
      break;
    }
  // The caller has already stored v in cell x, so x itself is skipped. With <= the newer of two
  // equal peaks goes first.
  int k = -1;
  for (int p = 0; p < CELLS; ++p)
    if (order[p] != x && s->cells[order[p]] <= v) {
      k = p;
      break;
    }
  if (k < 0) {
    for (int p = i; p < CELLS - 1; ++p)
      order[p] = order[p + 1];
    order[CELLS - 1] = x;
  } else if (i < k) {
    // Taking x out moves the later entries one place forward, so it lands at k - 1. If the loudest
    // of 0.9, 0.5, 0.3 drops to 0.4, then i = 0 and k = 2, and it ends up second.
    for (int p = i; p < k - 1; ++p)
      order[p] = order[p + 1];
    order[k - 1] = x;
  } else if (i > k) {
    for (int p = i; p > k; --p)
      order[p] = order[p - 1];
    order[k] = x;
  }
}

// Tells whether cell j is among the m newest, t being the newest, with wrap-around. For t = 2 and
// m = 5, r is -3, so cells 62, 63, 0, 1 and 2 match.
bool in_last(int j, int t, int m) {
  // In 64 bits: a window of any size, even one far past the ring's.
  const long long r = static_cast<long long>(t) - m;
  if (r >= 0)
    return r < j && j <= t;
  return j > r + CELLS || j <= t;
}

// Walks the cells from the loudest down and, for each window, passes over the top tenth plus one
// so that rare peaks do not set the gain. A window of 20 skips 3 and takes the fourth loudest; a
// window of 1 skips none. If the walk finds no cell, the index stays 0.
int reference_cell(const Leveller *s, int up_window, int down_window) {
  long long su = static_cast<long long>(up_window) * 10 / 100 + 1;
  if (su >= up_window)
    su = 0;
  long long sd = static_cast<long long>(down_window) * 10 / 100 + 1;
  if (sd >= down_window)
    sd = 0;
  int up = 0, down = 0;
  bool up_open = true, down_open = true;
  int t = s->cell_index;
  for (int p = 0; p < CELLS && (up_open || down_open); ++p) {
    int j = s->order[p];
    if (up_open && in_last(j, t, up_window)) {
      if (su > 0)
        --su;
      else {
        up = j;
        up_open = false;
      }
    }
    if (down_open && in_last(j, t, down_window)) {
      if (sd > 0)
        --sd;
      else {
        down = j;
        down_open = false;
      }
    }
  }
  // The up window wins only when its cell is above silence and louder than the down window's, so
  // the result leans towards the lower gain.
  if (s->cells[up] > s->silence && s->cells[up] > s->cells[down])
    return up;
  return down;
}

// Callers pass only x above the silence level, which is at least 0, so the division is never by
// zero.
float limited_gain(const Leveller *s, float x) {
  float k = s->reference / x;
  if (k > s->up_max)
    k = s->up_max;
  if (k < s->down_max)
    k = s->down_max;
  return k;
}

// A lower gain is accepted at once, but a settled gain rises only for a step of at least 1 dB.
// From a settled 1.0, k = 1.1 is ignored and 1.2 starts a ramp. A ramp that stopped short of its
// target may resume without that margin.
void aim_at(Leveller *s, float k) {
  if (s->current >= k) {
    s->target = k;
    s->ramp = k < s->current ? RAMP_DOWN : 0;
  } else if (k / s->target >= 1.1220185f || s->current != s->target) {
    s->target = k;
    s->ramp = RAMP_UP;
  } else {
    s->ramp = 0;
  }
}

// Silent cells stop the ramp, so the gain does not climb during pauses. Algorithm 0 follows each
// cell directly, 1 adds the margin of aim_at, and 2 aims by the cell history; other values change
// nothing.
void evaluate(Leveller *s, int algorithm, float p, int up_window, int down_window) {
  switch (algorithm) {
  case 0:
    if (p <= s->silence) {
      s->ramp = 0;
      return;
    }
    s->target = limited_gain(s, p);
    s->ramp = s->target > s->current ? RAMP_UP : (s->target < s->current ? RAMP_DOWN : 0);
    return;
  case 1:
    if (p <= s->silence) {
      s->ramp = 0;
      return;
    }
    aim_at(s, limited_gain(s, p));
    return;
  case 2: {
    int c = reference_cell(s, up_window, down_window);
    if (p > s->silence && s->cells[c] > s->silence)
      aim_at(s, limited_gain(s, s->cells[c]));
    else
      s->ramp = 0;
    return;
  }
  default:
    return;
  }
}

LADSPA_Handle instantiate(const LADSPA_Descriptor *, unsigned long rate) {
  auto *s = static_cast<Leveller *>(calloc(1, sizeof(Leveller)));
  if (!s)
    return nullptr;
  s->cells = static_cast<float *>(calloc(CELLS, sizeof(float)));
  s->order = static_cast<int *>(calloc(CELLS, sizeof(int)));
  // Freeing null does nothing, so one path covers either allocation failing.
  if (!s->cells || !s->order) {
    free(s->cells);
    free(s->order);
    free(s);
    return nullptr;
  }
  s->sample_rate = static_cast<unsigned>(rate);
  s->target = 0.0f;
  s->current = 1.0f;
  s->running_peak = 0.01f;
  s->adding_gain = 1.0f;
  return s;
}

void connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  auto *s = static_cast<Leveller *>(h);
  if (port < PORT_COUNT)
    s->ports[port] = data;
}

void activate(LADSPA_Handle h) {
  auto *s = static_cast<Leveller *>(h);
  for (int i = 0; i < CELLS; ++i) {
    // About -158 dB, far below the silence port's range, so cells not yet filled count as silence.
    s->cells[i] = 1.2e-8f;
    s->order[i] = i;
  }
  s->target = 0.0f;
  s->current = 1.0f;
  s->ramp = 0;
  // With nothing left to count, the first run already closes a cell.
  s->samples_left = 0;
  s->cell_index = 0;
  s->running_peak = 0.0f;
}

template <bool ADDING> void process(Leveller *s, unsigned long n) {
  LADSPA_Data **P = s->ports;
  const float rate = static_cast<float>(s->sample_rate);
  unsigned long q = s->sample_rate / 1000;
  // The gain moves once every w samples, about a millisecond: 64 at 48000 Hz. w must be a power of
  // two for the mask test in the loop, also in short blocks, where 32 samples give w = 8.
  unsigned w = q <= 1 ? 1 : next_pow2(q);
  if (n < w)
    w = next_pow2(n / 4);

  // Speed is in dB per second, so it is scaled to one step: 6 dB/s with w = 64 at 48000 Hz is
  // 0.008 dB.
  const float up_step = mu::db_to_gain(*P[P_UP_SPEED] * static_cast<float>(w) / rate);
  const float down_step = mu::db_to_gain(*P[P_DOWN_SPEED] * static_cast<float>(w) / rate);
  s->up_max = mu::db_to_gain(*P[P_UP_MAX]);
  s->down_max = mu::db_to_gain(*P[P_DOWN_MAX]);
  s->reference = mu::db_to_gain(*P[P_REFERENCE]);
  s->silence = mu::db_to_gain(*P[P_SILENCE]);
  const float cell_duration = *P[P_CELL_DURATION];
  const int algorithm = mu::truncate_to<int>(*P[P_ALGORITHM]);
  const int up_window = mu::truncate_to<int>(*P[P_UP_CELLS]);
  const int down_window = mu::truncate_to<int>(*P[P_DOWN_CELLS]);
  const float g = s->adding_gain;

  const LADSPA_Data *in[CHANNELS];
  LADSPA_Data *out[CHANNELS];
  for (int c = 0; c < CHANNELS; ++c) {
    in[c] = P[PORT_IN1 + c];
    out[c] = P[PORT_OUT1 + c];
  }

  for (unsigned long i = 0; i < n; ++i) {
    float x[CHANNELS];
    for (int c = CHANNELS - 1; c >= 0; --c) {
      x[c] = in[c][i];
      float a = std::fabs(x[c]);
      if (a > s->running_peak)
        s->running_peak = a;
    }
    if ((i & (w - 1)) == 0) {
      if (s->ramp & RAMP_DOWN) {
        float v = s->current * down_step;
        if (v < s->down_max) {
          v = s->down_max;
          s->ramp = 0;
        }
        s->current = v;
        if (s->current < s->target) {
          s->current = s->target;
          s->ramp = 0;
        }
      }
      if (s->ramp & RAMP_UP) {
        float v = s->current * up_step;
        if (v > s->up_max) {
          v = s->up_max;
          s->ramp = 0;
        }
        // Stops the rise once the cell's peak so far would pass the reference. The step just
        // computed is still applied.
        if (s->running_peak * v > s->reference)
          s->ramp = 0;
        s->current = v;
        if (s->current > s->target) {
          s->current = s->target;
          s->ramp = 0;
        }
      }
    }
    for (int c = 0; c < CHANNELS; ++c) {
      if (ADDING)
        out[c][i] = mu::flush(out[c][i] + x[c] * s->current * g);
      else
        out[c][i] = mu::flush(x[c] * s->current);
    }
  }

  s->samples_left -= static_cast<long>(n);
  // A cell ends only at a block boundary: 144000 samples in blocks of 1024 take 141 blocks.
  if (s->samples_left < 1) {
    float p = s->running_peak;
    // The peak must be stored and sorted before evaluate reads the list, and cell_index may
    // advance only afterwards, because the window test takes it as the newest cell.
    s->cells[s->cell_index] = p;
    reorder(s, s->cell_index, p);
    evaluate(s, algorithm, p, up_window, down_window);
    // A duration of 0 or less ends the next cell at the end of the next run
    // whatever its value, so it is kept at 0, where counting down cannot
    // overflow.
    s->samples_left = std::max(0L, mu::truncate_to<long>(rate * cell_duration));
    s->cell_index = (s->cell_index + 1) % CELLS;
    s->running_peak = 0.0f;
  }

  *P[P_GAIN_OUT] = mu::gain_to_db(s->current);
  *P[P_TARGET_OUT] = mu::gain_to_db(s->target);
  *P[P_MAX_EVAL_OUT] = mu::gain_to_db(s->cells[(s->cell_index + CELLS - 1) % CELLS]);
}

void run(LADSPA_Handle h, unsigned long n) {
  process<false>(static_cast<Leveller *>(h), n);
}
void run_adding(LADSPA_Handle h, unsigned long n) {
  process<true>(static_cast<Leveller *>(h), n);
}
void set_run_adding_gain(LADSPA_Handle h, LADSPA_Data gain) {
  static_cast<Leveller *>(h)->adding_gain = gain;
}

void cleanup(LADSPA_Handle h) {
  auto *s = static_cast<Leveller *>(h);
  free(s->cells);
  free(s->order);
  free(s);
}

const mu::PortSpec PORTS[PORT_COUNT] = {
    {mu::CONTROL_IN, "Reference Level (dB)", mu::HINT_BOUNDED_DEFAULT_0, -20, 0},
    {mu::CONTROL_IN, "Silence threshold (dB)", mu::HINT_DEFAULT_LOW, -80, 0},
    {mu::CONTROL_IN, "Cell Duration (s)", mu::HINT_DEFAULT_LOW, 0.1f, 60},
    {mu::CONTROL_IN, "Algorithm", mu::HINT_INT_DEFAULT_0, 0, 2},
    {mu::CONTROL_IN, "Up Cell number", mu::HINT_INT_DEFAULT_1, 1, 64},
    {mu::CONTROL_IN, "Up speed (dB/s)", mu::HINT_DEFAULT_LOW, 0.01f, 20},
    {mu::CONTROL_IN, "Up Max (dB)", mu::HINT_DEFAULT_LOW, 0, 30},
    {mu::CONTROL_IN, "Down Cell number", mu::HINT_INT_DEFAULT_1, 1, 64},
    {mu::CONTROL_IN, "Down speed (dB/s)", mu::HINT_DEFAULT_HIGH, -20, -0.01f},
    {mu::CONTROL_IN, "Down Max (dB)", mu::HINT_DEFAULT_LOW, -30, 0},
    {mu::CONTROL_OUT, "Gain (dB)", mu::HINT_BOUNDED, -50, 30},
    {mu::CONTROL_OUT, "Target Level (dB)", mu::HINT_BOUNDED, -50, 30},
    {mu::CONTROL_OUT, "Max Evaluation (dB)", mu::HINT_BOUNDED, -50, 30},
    {mu::AUDIO_IN, "Input 1", mu::HINT_NONE, 0, 0},
#if MUZELO_CHANNELS == 2
    {mu::AUDIO_IN, "Input 2", mu::HINT_NONE, 0, 0},
#endif
    {mu::AUDIO_OUT, "Output 1", mu::HINT_NONE, 0, 0},
#if MUZELO_CHANNELS == 2
    {mu::AUDIO_OUT, "Output 2", mu::HINT_NONE, 0, 0},
#endif
    {mu::CONTROL_OUT, "latency", mu::HINT_NONE, 0, 0},
};

LADSPA_Descriptor *descriptor = nullptr;

// Each channel variant has its own ID and label, so a host can tell the two libraries apart.
__attribute__((constructor)) void build() {
  LADSPA_Descriptor t{};
#if MUZELO_CHANNELS == 2
  t.UniqueID = 3893;
  t.Label = "muzelo";
  t.Name = "Cellular Leveler";
#else
  t.UniqueID = 3890;
  t.Label = "muzelom";
  t.Name = "Cellular Leveler mono";
#endif
  t.Properties = mu::HARD_RT;
  t.Maker = MU_MAKER;
  t.Copyright = MU_COPYRIGHT;
  t.instantiate = instantiate;
  t.connect_port = connect_port;
  t.activate = activate;
  t.run = run;
  t.run_adding = run_adding;
  t.set_run_adding_gain = set_run_adding_gain;
  t.deactivate = nullptr;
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
