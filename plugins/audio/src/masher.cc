// Granular masher: cuts the input into grains at zero crossings and replays
// them faster, densely or sparsely.
#include <mu_ladspa/synthesis.h>

#include "utility.h"

namespace {
enum {
  P_IN = 0,
  P_PITCH,
  P_DENSITY,
  P_OUT,
  PORT_COUNT
};
constexpr unsigned SLOTS = 100;
constexpr unsigned long GRAIN_MAX = 2048;

struct Grain {
  float *data;
  unsigned long length;
};

struct Masher {
  LADSPA_Data *ports[PORT_COUNT];
  Grain store[SLOTS];
  // Grains counted since activation. Modulo SLOTS it names the slot to fill next, so new grains
  // replace the oldest slots in turn.
  unsigned long long counter;
};

const mu::PortSpec PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Input", 0, 0, 0},
    {mu::CONTROL_IN, "Grain Pitch", mu::HINT_BOUNDED_DEFAULT_1, 1, 10},
    {mu::CONTROL_IN, "Density", mu::HINT_DEFAULT_MIDDLE, 0, 800},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};

// Leaves null pointers and zero lengths behind, so it can be called again on a store that is
// already empty.
void free_store(Masher *m) {
  for (Grain &g : m->store) {
    free(g.data);
    g.data = nullptr;
    g.length = 0;
  }
}
} // namespace

MU_VISIBLE LADSPA_Descriptor *masher_desc = nullptr;

// Picks one of 10000 even steps from a up to, but not including, b: a draw of 2500 between 1 and 3
// gives 1.5.
MU_EXPORT float rand_range(float a, float b) {
  return static_cast<float>(std::rand() % 10000) / 10000.0f * (b - a) + a;
}

// Adds the grain to what is already in out, so grains may overlap. The read position is truncated,
// without interpolation: at pitch 2 every second sample is used and 100 samples fill 50. Whatever
// would pass n is dropped, not carried into the next block.
MU_EXPORT void mix_pitch(const LADSPA_Data *grain, unsigned long grain_length, LADSPA_Data *out, unsigned long start,
                         unsigned long n, float pitch) {
  float f = 0.0f;
  unsigned long index = start;
  // A negative pitch (a host ignoring the port's bounds) would read before
  // the grain: the read position never leaves the grain.
  while (f >= 0.0f && f < static_cast<float>(grain_length) && index < n) {
    out[index] += grain[static_cast<unsigned long>(f)];
    index += 1;
    f += pitch;
  }
}

MU_EXPORT LADSPA_Handle masher_instantiate(const LADSPA_Descriptor *, unsigned long) {
  return calloc(1, sizeof(Masher));
}

MU_EXPORT void masher_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<Masher *>(h)->ports[port] = data;
}

MU_EXPORT void masher_activate(LADSPA_Handle h) {
  auto *m = static_cast<Masher *>(h);
  // Releases the buffers of an earlier activation first, which would otherwise leak. An allocation
  // that fails leaves a null pointer, and masher_run skips that slot.
  free_store(m);
  for (Grain &g : m->store)
    g.data = static_cast<float *>(calloc(GRAIN_MAX, sizeof(float)));
  m->counter = 0;
}

MU_EXPORT void masher_run(LADSPA_Handle h, unsigned long n) {
  auto *m = static_cast<Masher *>(h);
  LADSPA_Data **P = m->ports;
  const float pitch = *P[P_PITCH];
  const float density = *P[P_DENSITY];
  const LADSPA_Data *in = P[P_IN];
  LADSPA_Data *out = P[P_OUT];
  if (n == 0)
    return;

  // Capture before the output is cleared: the host may process in place.
  float s = in[0];
  unsigned long last = 0;
  bool seen = false;
  for (unsigned long i = 0; i < n; ++i) {
    const float x = in[i];
    // s is the value at the last crossing, not the previous sample, and only its sign matters.
    // Exact zeros match neither case and do not end a grain.
    if ((s < 0.0f && x > 0.0f) || (s > 0.0f && x < 0.0f)) {
      // The first crossing only marks a start. Crossings at 10, 50 and 90 yield two grains of 40
      // samples, and the input after 90 is not stored.
      if (seen) {
        const unsigned long length = i - last;
        Grain &g = m->store[m->counter % SLOTS];
        // A grain too long for its buffer is not copied, but the counter still moves on, so that
        // slot keeps its older grain.
        if (length <= GRAIN_MAX && g.data) {
          memcpy(g.data, in + last, length * sizeof(float));
          g.length = length;
        }
        m->counter += 1;
      }
      seen = true;
      last = i;
      s = x;
    }
  }

  for (unsigned long i = 0; i < n; ++i)
    out[i] = 0.0f;

  // End of the latest grain at its original length. From there on a new grain starts at once;
  // before it, each sample starts one with a chance of density / 1000, so 50 means 5 percent and 0
  // means no overlap.
  unsigned long next = 0;
  unsigned long played = 0;
  for (unsigned long i = 0; i < n; ++i) {
    bool start = true;
    if (i < next)
      start = static_cast<float>(std::rand() % 1000) < density;
    if (!start)
      continue;
    const Grain &g = m->store[played % SLOTS];
    if (g.data)
      mix_pitch(g.data, g.length, out, i, n, pitch);
    // Uses the unpitched length: at pitch 2 a grain of 100 samples sounds for 50, and the rest
    // stays silent unless density starts another grain.
    next = i + g.length;
    played += 1;
    (void)std::rand();
  }
}

MU_EXPORT void masher_cleanup(LADSPA_Handle h) {
  auto *m = static_cast<Masher *>(h);
  // The buffers are reachable only through the instance, so they are freed before it.
  free_store(m);
  free(m);
}

MU_EXPORT void masher_delete_descriptor(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

MU_EXPORT void _init(void) {
  LADSPA_Descriptor t = mu::utility_template(4310, "yorm_masher", "Masher", masher_instantiate, masher_connect_port,
                                             masher_run, masher_cleanup);
  // The grain buffers are allocated in activate, so without this line the store would stay empty
  // and the output silent.
  t.activate = masher_activate;
  masher_desc = mu::build_descriptor(t, PORTS, PORT_COUNT, true);
}

MU_EXPORT void _fini(void) {
  masher_delete_descriptor(masher_desc);
  masher_desc = nullptr;
}

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  return index == 0 ? masher_desc : nullptr;
}
