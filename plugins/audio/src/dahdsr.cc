// DAHDSR envelope generator: delay, attack, hold, decay, sustain and release
// stages started by a rising gate or trigger.  Built with an exponential
// attack (muenvo) or, with DAHDSR_LINEAR_ATTACK, a linear one (muenvi).
#include <mu_ladspa/dahdsr.h>

#include "common.h"

namespace {

// Has to match the number of P_ constants below, since it sizes both the port pointer array and
// the port table, and the constants index them.
constexpr unsigned long PORT_COUNT = 9;
enum {
  P_GATE = 0,
  P_TRIGGER,
  P_DELAY,
  P_ATTACK,
  P_HOLD,
  P_DECAY,
  P_SUSTAIN,
  P_RELEASE,
  P_OUT
};
enum Stage : unsigned {
  IDLE = 0,
  DELAY,
  ATTACK,
  HOLD,
  DECAY,
  SUSTAIN,
  RELEASE
};

// Natural logarithm of 1000. Divided by a stage's length in samples, it gives the per-sample rate
// at which a level grows or falls about a thousandfold over that stage.
constexpr double LN_1000 = 6.907755278982137;

// State carried from one block to the next. Each sample first looks for a rising edge, then for a
// falling gate, and then advances the current stage, which writes level and picks the following
// stage.
struct Dahdsr {
  LADSPA_Data *ports[PORT_COUNT];
  float rate;
  float inv_rate;
  float last_gate;
  float last_trigger;
  // Level at the start of the current stage; the linear attack interpolates from it up to 1.
  float from_level;
  float level;
  unsigned stage;
  // Samples spent in the current stage. Zero also marks a stage that has just begun, so each stage
  // change has to reset it.
  unsigned elapsed;
};

const mu::PortSpec PORTS[PORT_COUNT] = {
    {mu::AUDIO_IN, "Gate", mu::HINT_TOGGLED, 0, 0},
    {mu::AUDIO_IN, "Trigger", mu::HINT_TOGGLED, 0, 0},
    {mu::CONTROL_IN, "Delay Time (s)", mu::HINT_BELOW_DEFAULT_MIN, 0, 0},
    {mu::CONTROL_IN, "Attack Time (s)", mu::HINT_BELOW_DEFAULT_MIN, 0, 0},
    {mu::CONTROL_IN, "Hold Time (s)", mu::HINT_BELOW_DEFAULT_MIN, 0, 0},
    {mu::CONTROL_IN, "Decay Time (s)", mu::HINT_BELOW_DEFAULT_MIN, 0, 0},
    {mu::CONTROL_IN, "Sustain Level", mu::HINT_DEFAULT_MAX, 0, 1},
    {mu::CONTROL_IN, "Release Time (s)", mu::HINT_BELOW_DEFAULT_MIN, 0, 0},
    {mu::AUDIO_OUT, "Envelope Out", mu::HINT_NONE, 0, 0},
};

} // namespace

MU_VISIBLE LADSPA_Descriptor **dahdsr_descriptors = nullptr;

// Sets only the two rates. The stage, levels and edge history get their values in activateDahdsr,
// which has to run before the first block.
MU_EXPORT LADSPA_Handle instantiateDahdsr(const LADSPA_Descriptor *, unsigned long rate) {
  auto *s = static_cast<Dahdsr *>(malloc(sizeof(Dahdsr)));
  if (!s)
    return nullptr;
  s->rate = static_cast<float>(rate);
  s->inv_rate = 1.0f / s->rate;
  return s;
}

MU_EXPORT void connectPortDahdsr(LADSPA_Handle instance, unsigned long port, LADSPA_Data *data) {
  if (port < PORT_COUNT)
    static_cast<Dahdsr *>(instance)->ports[port] = data;
}

MU_EXPORT void activateDahdsr(LADSPA_Handle instance) {
  auto *s = static_cast<Dahdsr *>(instance);
  s->stage = IDLE;
  s->elapsed = 0;
  s->last_gate = s->last_trigger = 0.0f;
  s->from_level = s->level = 0.0f;
}

// Control ports are read once per block, so a changed time or level takes effect at the next
// block, even in the middle of a stage.
MU_EXPORT void runDahdsr_Control(LADSPA_Handle instance, unsigned long sample_count) {
  auto *s = static_cast<Dahdsr *>(instance);
  LADSPA_Data **P = s->ports;
  const float R = s->rate;
  // Turns a time into the fraction of the stage covered by one sample: 0.5 s at 48000 Hz gives
  // 1/24000. A time of zero or less gives R, which the has_ flags below read as "stage absent".
  auto step_of = [&](float t) { return t > 0.0f ? s->inv_rate / t : R; };
  const float delay = *P[P_DELAY], attack = *P[P_ATTACK], hold = *P[P_HOLD];
  const float decay = *P[P_DECAY], release = *P[P_RELEASE];
  const float st_delay = step_of(delay), st_attack = step_of(attack), st_hold = step_of(hold);
  const float st_decay = step_of(decay), st_release = step_of(release);
  const bool has_delay = st_delay < R, has_attack = st_attack < R, has_hold = st_hold < R;
  const bool has_decay = st_decay < R, has_release = st_release < R;
  const float sustain_port = *P[P_SUSTAIN];
  // A sustain of exactly 0 becomes 0.001 because the logarithms below need a positive value.
  const float S = sustain_port == 0.0f ? 0.001f : std::min(sustain_port, 1.0f);
#ifndef DAHDSR_LINEAR_ATTACK
  const float ca = static_cast<float>(LN_1000 / static_cast<double>(attack * R));
#endif
  // Per-sample rate that takes the level from 1 to about S over the decay. With S = 0.5 and 1 s at
  // 48000 Hz it is -0.693 / 48000. A decay time of 0 makes the result infinite or NaN, but the
  // step is then R, so the DECAY test fails before cd is used.
  const float cd = static_cast<float>(std::log(static_cast<double>(S)) / static_cast<double>(decay * R));
  // Shrinks the level by a factor of 1000 * S over the release, so a release from S ends near
  // 0.001. With S = 0.5 the factor is 500; a release that starts from 1 instead ends near 0.002
  // before it is set to 0.
  const float cr = static_cast<float>((-LN_1000 - std::log(static_cast<double>(S))) / static_cast<double>(release * R));

  const LADSPA_Data *gate = P[P_GATE], *trigger = P[P_TRIGGER];
  LADSPA_Data *out = P[P_OUT];

  for (unsigned long i = 0; i < sample_count; ++i) {
    const float g = gate[i], t = trigger[i];
    // These three lambdas return the next stage that has a length. SUSTAIN is chosen only while
    // the gate is high, so an envelope started by a trigger alone passes straight on to its
    // release.
    auto after_attack = [&]() -> unsigned {
      if (has_hold)
        return HOLD;
      if (has_decay)
        return DECAY;
      if (g > 0.0f)
        return SUSTAIN;
      if (has_release)
        return RELEASE;
      return IDLE;
    };
    auto after_hold = [&]() -> unsigned {
      if (has_decay)
        return DECAY;
      if (g > 0.0f)
        return SUSTAIN;
      if (has_release)
        return RELEASE;
      return IDLE;
    };
    auto after_decay = [&]() -> unsigned {
      if (g > 0.0f)
        return SUSTAIN;
      if (has_release)
        return RELEASE;
      return IDLE;
    };

    // A rising edge restarts the envelope from any stage. The level is kept, so a retrigger
    // continues from the current output, unless both delay and attack are absent and it jumps to
    // 1.
    if ((t > 0.0f && s->last_trigger <= 0.0f) || (g > 0.0f && s->last_gate <= 0.0f)) {
      s->elapsed = 0;
      if (has_delay) {
        s->stage = DELAY;
      } else if (has_attack) {
        s->stage = ATTACK;
      } else {
        s->level = 1.0f;
        s->stage = after_attack();
      }
    }

    // Runs after the edge test, so a gate that falls on the same sample as a trigger edge still
    // ends in RELEASE or IDLE. With the gate low throughout, last_gate stays at 0 and a triggered
    // envelope is not cut short.
    if (s->stage != IDLE && s->stage != RELEASE && s->last_gate > 0.0f && g <= 0.0f) {
      s->stage = has_release ? RELEASE : IDLE;
      s->elapsed = 0;
      s->from_level = s->level;
    } else if (s->elapsed == 0) {
      s->from_level = s->level;
    }

    switch (s->stage) {
    // The level is left alone here, so the output holds its earlier value during the delay. With a
    // delay of 8 samples the step is 0.125, and the ninth sample reaches 1.125 and ends the stage.
    case DELAY:
      s->elapsed += 1;
      if (static_cast<float>(s->elapsed) * st_delay > 1.0f) {
        s->elapsed = 0;
        if (has_attack) {
          s->stage = ATTACK;
        } else {
          s->level = 1.0f;
          s->stage = after_attack();
        }
      }
      break;
    case ATTACK:
#ifndef DAHDSR_LINEAR_ATTACK
      if (static_cast<float>(s->elapsed + 1) * st_attack <= 1.0f) {
        s->elapsed += 1;
        s->level = s->level + s->level * ca;
      } else {
        // Sets the peak to exactly 1, which removes the error left by the repeated multiplication.
        s->elapsed = 0;
        s->level = 1.0f;
        s->stage = after_attack();
      }
#else
      s->elapsed += 1;
      if (static_cast<float>(s->elapsed) * st_attack <= 1.0f) {
        s->level = (1.0f - s->from_level) * static_cast<float>(s->elapsed) * st_attack + s->from_level;
      } else {
        s->elapsed = 0;
        s->level = 1.0f;
        s->stage = after_attack();
      }
#endif
      break;
    case HOLD:
      s->elapsed += 1;
      if (static_cast<float>(s->elapsed) * st_hold > 1.0f) {
        s->elapsed = 0;
        s->stage = after_hold();
      }
      break;
    case DECAY:
      if (static_cast<float>(s->elapsed + 1) * st_decay <= 1.0f) {
        s->elapsed += 1;
        s->level = s->level + s->level * cd;
      } else {
        s->level = S;
        s->elapsed = 0;
        s->stage = after_decay();
      }
      break;
    // Left only through the falling gate test or a new edge. The stage is entered with the gate
    // high and last_gate is stored on that same sample, so the fall cannot be missed.
    case SUSTAIN:
      s->level = S;
      break;
    case RELEASE:
      if (static_cast<float>(s->elapsed + 1) * st_release <= 1.0f) {
        s->elapsed += 1;
        s->level = s->level + s->level * cr;
      } else {
        s->elapsed = 0;
        s->stage = IDLE;
        s->level = 0.0f;
      }
      break;
    default:
      s->level = 0.0f;
      break;
    }

    out[i] = s->level;
    // Stored in the instance so that an edge lying between two blocks is still found.
    s->last_gate = g;
    s->last_trigger = t;
  }
}

MU_EXPORT void cleanupDahdsr(LADSPA_Handle instance) {
  free(instance);
}

MU_EXPORT void _init(void) {
  dahdsr_descriptors = static_cast<LADSPA_Descriptor **>(calloc(1, sizeof(LADSPA_Descriptor *)));
  if (!dahdsr_descriptors)
    return;
  LADSPA_Descriptor t{};
#ifndef DAHDSR_LINEAR_ATTACK
  t.UniqueID = 2664;
  t.Label = "muenvo";
  t.Name = "DAHDSR Envelope full exp, adr";
#else
  t.UniqueID = 2663;
  t.Label = "muenvi";
  t.Name = "DAHDSR Envelope linear attack exp dr";
#endif
  t.Properties = mu::HARD_RT;
  t.Maker = MU_MAKER;
  t.Copyright = MU_COPYRIGHT;
  t.instantiate = instantiateDahdsr;
  t.connect_port = connectPortDahdsr;
  t.activate = activateDahdsr;
  t.run = runDahdsr_Control;
  t.cleanup = cleanupDahdsr;
  dahdsr_descriptors[0] = mu::build_descriptor(t, PORTS, PORT_COUNT, false);
}

MU_EXPORT void _fini(void) {
  if (!dahdsr_descriptors)
    return;
  // The descriptor goes before the array that holds its pointer. Clearing the global afterwards
  // makes a later lookup return nullptr.
  mu::release_descriptor(dahdsr_descriptors[0], false);
  free(dahdsr_descriptors);
  dahdsr_descriptors = nullptr;
}

MU_EXPORT const LADSPA_Descriptor *ladspa_descriptor(unsigned long index) {
  if (!dahdsr_descriptors || index != 0)
    return nullptr;
  return dahdsr_descriptors[0];
}
