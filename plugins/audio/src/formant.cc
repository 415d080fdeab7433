// Formant filter: five fixed tenth-order recursive vowel filters with a
// crossfade between neighbouring vowels.
#include <mu_ladspa/synthesis.h>

#include "utility.h"

// One row per vowel. Column 0 scales the input, and columns 1 to 10 weight the last ten outputs,
// newest first. The feedback terms are added, so their signs are already in the table.
MU_EXPORT const double coeff[5][11] = {
    {8.11044e-06, 8.943665402, -36.83889529, 92.01697887, -154.337906, 181.6233289, -151.8651235, 89.09614114,
     -35.10298511, 8.388101016, -0.923313471},
    {4.36215e-06, 8.90438318, -36.55179099, 91.05750846, -152.422234, 179.1170248, -149.6496211, 87.78352223,
     -34.60687431, 8.282228154, -0.914150747},
    {3.33819e-06, 8.893102966, -36.49532826, 90.96543286, -152.4545478, 179.4835618, -150.315433, 88.43409371,
     -34.98612086, 8.407803364, -0.932568035},
    {1.13572e-06, 8.994734087, -37.2084849, 93.22900521, -156.6929844, 184.596544, -154.3755513, 90.49663749,
     -35.58964535, 8.478996281, -0.929252233},
    {4.09431e-07, 8.997322763, -37.20218544, 93.11385476, -156.2530937, 183.7080141, -153.2631681, 89.59539726,
     -35.12454591, 8.338655623, -0.910251753},
};

namespace {
enum {
  P_VOWEL = 0,
  P_IN,
  P_OUT,
  PORT_COUNT
};
constexpr int VOWELS = 5;
constexpr int ORDER = 10;

struct Formant {
  LADSPA_Data *ports[PORT_COUNT];
  // Each vowel feeds back only its own past outputs, so the five filters do not affect one
  // another.
  double history[VOWELS][ORDER]; // most recent first
};

const mu::PortSpec PORTS[PORT_COUNT] = {
    {mu::CONTROL_IN, "Vowel", mu::HINT_BOUNDED_DEFAULT_0, 0, 4},
    {mu::AUDIO_IN, "Input", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
};
} // namespace

MU_VISIBLE LADSPA_Descriptor *formant_vc_desc = nullptr;

// Line through (x0, y0) and (x1, y1) evaluated at x. Note that y1 comes before y0 in the
// arguments: linear(0, 1, 0.25, 8, 4) gives 8 * 0.25 + 4 * 0.75 = 5. x0 and x1 must differ.
MU_EXPORT float linear(float x0, float x1, float x, float y1, float y0) {
  const float t = (x - x0) / (x1 - x0);
  return y1 * t + (1.0f - t) * y0;
}

MU_EXPORT LADSPA_Handle formant_instantiate(const LADSPA_Descriptor *, unsigned long) {
  return calloc(1, sizeof(Formant));
}

MU_EXPORT void formant_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<Formant *>(h)->ports[port] = data;
}

// Without this the feedback would let the end of an earlier stream ring on into the new one.
MU_EXPORT void formant_activate(LADSPA_Handle h) {
  auto *s = static_cast<Formant *>(h);
  for (auto &row : s->history)
    for (double &v : row)
      v = 0.0;
}

MU_EXPORT void formant_run_vc(LADSPA_Handle h, unsigned long n) {
  auto *s = static_cast<Formant *>(h);
  const float V = *s->ports[P_VOWEL];
  const LADSPA_Data *in = s->ports[P_IN];
  LADSPA_Data *out = s->ports[P_OUT];
  for (unsigned long i = 0; i < n; ++i) {
    const float x = in[i];
    float y[VOWELS];
    // All five filters run on every sample although at most two are heard. Their histories stay
    // current that way, and a vowel change meets a filter that has been following the input.
    for (int v = 0; v < VOWELS; ++v) {
      double *hist = s->history[v];
      double sum = coeff[v][0] * static_cast<double>(0.1f * x);
      for (int k = 1; k <= ORDER; ++k)
        sum += coeff[v][k] * hist[k - 1];
      // The sum is rounded to float and this rounded value is what goes into the history, so the
      // precision here is part of the filter's feedback.
      y[v] = static_cast<float>(sum);
      // Moves from the oldest entry down, so each value is copied before it is overwritten.
      for (int k = ORDER - 1; k > 0; --k)
        hist[k] = hist[k - 1];
      hist[0] = static_cast<double>(y[v]);
    }
    // Blends the two vowels around V: 2.25 gives 0.25 * y[3] + 0.75 * y[2]. Values below 0 use the
    // first vowel and those above 4 the last, where NaN also ends up because it fails each
    // comparison.
    float r;
    if (V <= 0.0f)
      r = y[0];
    else if (V < 1.0f)
      r = y[1] * V + y[0] * (1.0f - V);
    else if (V == 1.0f)
      r = y[1];
    else if (V < 2.0f)
      r = y[2] * (V - 1.0f) + y[1] * (1.0f - (V - 1.0f));
    else if (V == 2.0f)
      r = y[2];
    else if (V < 3.0f)
      r = y[3] * (V - 2.0f) + y[2] * (1.0f - (V - 2.0f));
    else if (V == 3.0f)
      r = y[3];
    else if (V < 4.0f)
      r = y[4] * (V - 3.0f) + y[3] * (1.0f - (V - 3.0f));
    else
      r = y[4];
    out[i] = r;
  }
}

MU_EXPORT void formant_cleanup(LADSPA_Handle h) {
  free(h);
}
MU_EXPORT void formant_delete_descriptor(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

MU_EXPORT void _init(void) {
  LADSPA_Descriptor t = mu::utility_template(4300, "formant_vc", "Formant Filter (CR vowel)", formant_instantiate,
                                             formant_connect_port, formant_run_vc, formant_cleanup);
  // Set separately because the template call takes no activate function.
  t.activate = formant_activate;
  formant_vc_desc = mu::build_descriptor(t, PORTS, PORT_COUNT, true);
}

MU_EXPORT void _fini(void) {
  // Passes on the same true that the descriptor was built with.
  formant_delete_descriptor(formant_vc_desc);
  formant_vc_desc = nullptr;
}

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  return index == 0 ? formant_vc_desc : nullptr;
}
