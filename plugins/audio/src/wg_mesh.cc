// Waveguide mesh: an 8 x 8 two-dimensional mesh of junctions struck by a
// rising trigger; rings like a drum.
#include <mu_ladspa/synthesis.h>

#include "utility.h"

namespace {
// These numbers index both Mesh::ports and PORTS, so the order here and the row order there have
// to change together.
enum {
  P_TRIGGER = 0,
  P_OUT,
  P_TENSION,
  P_POWER,
  P_EXCITE_X,
  P_EXCITE_Y,
  PORT_COUNT
};
constexpr int SIZE = 8;

struct Junction {
  float v;
  float wN, wS, wW, wE; // waves arriving from y + 1, y - 1, x - 1, x + 1
  float s;              // self-loop wave
  float pS, pW;         // wS and wW of the previous sweep
};

struct Mesh {
  LADSPA_Data *ports[PORT_COUNT];
  Junction j[SIZE][SIZE]; // [x][y]
  float last_trigger;
};

const mu::PortSpec PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Trigger", 0, 0, 0},
    {mu::AUDIO_OUT, "Output", 0, 0, 0},
    {mu::CONTROL_IN, "Tension", mu::HINT_DEFAULT_MIDDLE, 0.0001f, 0.22f},
    {mu::AUDIO_IN, "Power", mu::HINT_BELOW_DEFAULT_1, 0, 20},
    {mu::CONTROL_IN, "Excitation X", mu::HINT_INT_DEFAULT_1, 0.95f, 7.01f},
    {mu::CONTROL_IN, "Excitation Y", mu::HINT_INT_DEFAULT_1, 0.95f, 7.01f},
};

int clamp_index(int v) {
  return v < 0 ? 0 : (v > SIZE - 1 ? SIZE - 1 : v);
}

// Advances the inner 6 x 6 junctions by one time step, in place. The self-loop is weighted by t -
// 4 and the sum divided by t, so t must not be zero. At the top hinted tension of 0.22, t is about
// 23.2 and the self-loop weight stays positive.
void sweep(Mesh *m, float t) {
  Junction(&J)[SIZE][SIZE] = m->j;
  for (int x = 1; x <= 6; ++x) {
    for (int y = 1; y <= 6; ++y) {
      Junction &c = J[x][y];
      const float w = 2.0f * (c.wN + c.wS + c.wW + c.wE + c.s * (t - 4.0f)) / t;
      c.v = w;
      J[x][y + 1].wS = w - c.wN;
      // For y above 1 the junction at y - 1 has already replaced wS in this pass, so the wave sent
      // back to it subtracts the older copy in pS. That copy may be refreshed only after this use;
      // pW follows the same rule along x.
      J[x][y - 1].wN = w - c.pS;
      J[x + 1][y].wW = w - c.wE;
      c.s = w - c.s;
      c.pS = c.wS;
      J[x - 1][y].wE = w - c.pW;
      c.pW = c.wW;
    }
    // Rim of row x: waves reaching the rim come back inverted.
    const float z = J[x][0].wS;
    // The old rim wave is handed inwards before the new inverted one replaces it, so a reflection
    // is used two sweeps after it was sent. No inner junction feeds wS at y = 1, which is why both
    // wS and pS are set here.
    J[x][1].pS = z;
    J[x][0].wS = -J[x][0].wN;
    J[x][1].wS = z;
    J[x][6].wN = J[x][7].wN;
    J[x][7].wN = -J[x][7].wS;
    // Rim of column r = x.
    const int r = x;
    J[1][r].pW = J[0][r].wW;
    J[1][r].wW = J[0][r].wW;
    J[0][r].wW = -J[0][r].wE;
    J[6][r].wE = J[7][r].wE;
    J[7][r].wE = -J[7][r].wW;
  }
}
} // namespace

MU_VISIBLE LADSPA_Descriptor *wg_mesh_cr_desc = nullptr;

MU_EXPORT LADSPA_Handle wgmesh_instantiate(const LADSPA_Descriptor *, unsigned long) {
  // Zeroed memory is a mesh at rest, and a last_trigger of 0 lets a positive first sample count as
  // a strike. A failed allocation is returned as null.
  return calloc(1, sizeof(Mesh));
}

MU_EXPORT void wgmesh_connect_port(LADSPA_Handle h, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<Mesh *>(h)->ports[port] = data;
}

// Strikes junction (x, y) with the given power.  Coordinates outside the
// mesh are moved to its nearest rim.
MU_EXPORT void excite_mesh(LADSPA_Handle h, float power, int x, int y) {
  auto *m = static_cast<Mesh *>(h);
  Junction &c = m->j[clamp_index(x)][clamp_index(y)];
  // A power of 1 gives e = 0.125 and adds about 1.758 to each of the four waves.
  const float e = 2.0f * power * 0.0625f;
  c.v += e;
  const float w = e * 112.5f * 0.125f;
  c.wN += w;
  c.wS += w;
  c.wW += w;
  c.wE += w;
}

MU_EXPORT void wgmesh_run_cr(LADSPA_Handle h, unsigned long n) {
  auto *m = static_cast<Mesh *>(h);
  LADSPA_Data **P = m->ports;
  float T = *P[P_TENSION];
  // A zero tension would make the divisor of t zero; 0.0001 yields a t of about 1.1e8 instead.
  if (T == 0.0f)
    T = 0.0001f;
  const int X = mu::truncate_to<int>(*P[P_EXCITE_X]);
  const int Y = mu::truncate_to<int>(*P[P_EXCITE_Y]);
  const LADSPA_Data *trigger = P[P_TRIGGER], *power = P[P_POWER];
  LADSPA_Data *out = P[P_OUT];
  const float t = 72.0f / (T * T * 64.0f);
  float q = m->j[6][6].v;
  for (unsigned long i = 0; i < n; ++i) {
    const float trig = trigger[i];
    // Only a step from zero or below to above zero strikes, so a held trigger strikes once.
    // last_trigger outlives the call, which keeps this true across block borders.
    if (trig > 0.0f && m->last_trigger <= 0.0f)
      excite_mesh(m, power[i], X, Y);
    sweep(m, t);
    const float u = m->j[6][6].v;
    m->j[6][6].v = static_cast<float>(static_cast<double>(q + u) * 0.2);
    q = u;
    out[i] = m->j[2][1].v;
    m->last_trigger = trig;
  }
}

MU_EXPORT void wgmesh_cleanup(LADSPA_Handle h) {
  free(h);
}
MU_EXPORT void wgmesh_delete_descriptor(LADSPA_Descriptor *d) {
  mu::release_descriptor(d, true);
}

MU_EXPORT void _init(void) {
  wg_mesh_cr_desc =
      mu::build_descriptor(mu::utility_template(2670, "wg_mesh_cr", "Simple waveguide mesh (CR Controls)",
                                                wgmesh_instantiate, wgmesh_connect_port, wgmesh_run_cr, wgmesh_cleanup),
                           PORTS, PORT_COUNT, true);
}

MU_EXPORT void _fini(void) {
  wgmesh_delete_descriptor(wg_mesh_cr_desc);
  wg_mesh_cr_desc = nullptr;
}

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  return index == 0 ? wg_mesh_cr_desc : nullptr;
}
