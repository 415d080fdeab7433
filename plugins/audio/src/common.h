// Shared helpers of the LADSPA plug-in libraries: decibel conversion, the
// denormal flush and the building and releasing of heap descriptors.
#pragma once

#include <ladspa.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace mu {

enum : LADSPA_PortDescriptor {
  CONTROL_IN = LADSPA_PORT_INPUT | LADSPA_PORT_CONTROL,   // 5
  CONTROL_OUT = LADSPA_PORT_OUTPUT | LADSPA_PORT_CONTROL, // 6
  AUDIO_IN = LADSPA_PORT_INPUT | LADSPA_PORT_AUDIO,       // 9
  AUDIO_OUT = LADSPA_PORT_OUTPUT | LADSPA_PORT_AUDIO,     // 10
};

// Hint words used by the plug-ins.
enum : LADSPA_PortRangeHintDescriptor {
  HINT_NONE = 0,
  HINT_BOUNDED = 3,
  HINT_TOGGLED = 4,
  HINT_BELOW_DEFAULT_MIN = 65,
  HINT_DEFAULT_LOW = 131,
  HINT_DEFAULT_MIDDLE = 195,
  HINT_DEFAULT_HIGH = 259,
  HINT_DEFAULT_MAX = 323,
  HINT_INT_DEFAULT_MAX = 355,
  HINT_DEFAULT_0 = 512,
  HINT_BOUNDED_DEFAULT_0 = 515,
  HINT_TOGGLED_DEFAULT_0 = 516,
  HINT_INT_DEFAULT_0 = 547,
  HINT_DEFAULT_1 = 576,
  HINT_BELOW_DEFAULT_1 = 577,
  HINT_BOUNDED_DEFAULT_1 = 579,
  HINT_TOGGLED_DEFAULT_1 = 580,
  HINT_INT_DEFAULT_1 = 611,
};

inline constexpr LADSPA_Properties HARD_RT = LADSPA_PROPERTY_HARD_RT_CAPABLE; // 4

// Level in decibels to a linear gain; -132 dB or less is silence.
inline float db_to_gain(float db) {
  if (db <= -132.0f)
    return 0.0f;
  return static_cast<float>(std::pow(10.0, static_cast<double>(db * 0.05f)));
}

// Linear level to decibels for the level outputs; 0 gives -infinity.
inline float gain_to_db(float x) {
  return static_cast<float>(20.0 * std::log10(static_cast<double>(x)));
}

// Pushes values too small to matter out of the denormal range.
inline float flush(float y) {
  float t = static_cast<float>(static_cast<double>(y) + 1e-18);
  return static_cast<float>(static_cast<double>(t) - 1e-18);
}

// A control value truncated towards zero, as a C conversion does, for values
// an integer can hold; beyond them the nearest end of the range, and 0 for
// NaN.  A plain conversion of such values (a host ignoring the port's
// bounds) is undefined.
template <typename Int> inline Int truncate_to(float x) {
  if (std::isnan(x))
    return 0;
  // The limits as floats: the upper one rounds up to a power of two, so
  // the comparison is "at or above".
  constexpr float lo = static_cast<float>(std::numeric_limits<Int>::min());
  constexpr float hi = static_cast<float>(std::numeric_limits<Int>::max());
  if (x <= lo)
    return std::numeric_limits<Int>::min();
  if (x >= hi)
    return std::numeric_limits<Int>::max();
  return static_cast<Int>(x);
}

struct PortSpec {
  LADSPA_PortDescriptor kind;
  const char *name;
  LADSPA_PortRangeHintDescriptor hint;
  float lower;
  float upper;
};

inline char *copy_text(const char *s) {
  return s ? strdup(s) : nullptr;
}

// Releases a descriptor made by build_descriptor.  Texts are freed only when
// the descriptor owns copies of them.
inline void release_descriptor(LADSPA_Descriptor *d, bool owns_texts) {
  if (!d)
    return;
  if (owns_texts) {
    free(const_cast<char *>(d->Label));
    free(const_cast<char *>(d->Name));
    free(const_cast<char *>(d->Maker));
    free(const_cast<char *>(d->Copyright));
    if (d->PortNames)
      for (unsigned long i = 0; i < d->PortCount; ++i)
        free(const_cast<char *>(d->PortNames[i]));
  }
  free(const_cast<LADSPA_PortDescriptor *>(d->PortDescriptors));
  free(const_cast<const char **>(d->PortNames));
  free(const_cast<LADSPA_PortRangeHint *>(d->PortRangeHints));
  free(d);
}

// Builds a heap descriptor from a template holding the texts and callbacks
// and a table of ports.  With copy_texts every text is duplicated onto the
// heap.  Returns null when memory runs out.
inline LADSPA_Descriptor *build_descriptor(const LADSPA_Descriptor &tmpl, const PortSpec *ports, unsigned long count,
                                           bool copy_texts) {
  auto *d = static_cast<LADSPA_Descriptor *>(calloc(1, sizeof(LADSPA_Descriptor)));
  if (!d)
    return nullptr;
  *d = tmpl;
  d->PortCount = count;
  d->ImplementationData = nullptr;
  d->Label = d->Name = d->Maker = d->Copyright = nullptr;
  d->PortDescriptors = nullptr;
  d->PortNames = nullptr;
  d->PortRangeHints = nullptr;
  auto *kinds = static_cast<LADSPA_PortDescriptor *>(calloc(count, sizeof(LADSPA_PortDescriptor)));
  auto *names = static_cast<const char **>(calloc(count, sizeof(const char *)));
  auto *hints = static_cast<LADSPA_PortRangeHint *>(calloc(count, sizeof(LADSPA_PortRangeHint)));
  d->PortDescriptors = kinds;
  d->PortNames = names;
  d->PortRangeHints = hints;
  if (!kinds || !names || !hints) {
    release_descriptor(d, false);
    return nullptr;
  }
  bool ok = true;
  auto text = [&](const char *s) -> const char * {
    if (!s)
      return nullptr;
    char *c = copy_text(s);
    if (!c)
      ok = false;
    return c;
  };
  if (!copy_texts) {
    d->Label = tmpl.Label;
    d->Name = tmpl.Name;
    d->Maker = tmpl.Maker;
    d->Copyright = tmpl.Copyright;
  } else {
    d->Label = text(tmpl.Label);
    d->Name = text(tmpl.Name);
    d->Maker = text(tmpl.Maker);
    d->Copyright = text(tmpl.Copyright);
  }
  for (unsigned long i = 0; i < count; ++i) {
    kinds[i] = ports[i].kind;
    names[i] = copy_texts ? text(ports[i].name) : ports[i].name;
    hints[i].HintDescriptor = ports[i].hint;
    hints[i].LowerBound = ports[i].lower;
    hints[i].UpperBound = ports[i].upper;
  }
  if (!ok) {
    release_descriptor(d, copy_texts);
    return nullptr;
  }
  return d;
}

// Pseudo-random integer of the C library generator reduced to the range
// 0..32767 the plug-ins' arithmetic was designed for.
inline int rand15() {
  return std::rand() & 0x7FFF;
}

} // namespace mu

#define MU_VISIBLE __attribute__((visibility("default")))
#define MU_EXPORT extern "C" MU_VISIBLE

#define MU_MAKER "The mu plug-in developers"
#define MU_COPYRIGHT "GPL"
