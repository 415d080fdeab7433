// Nanoseconds per sample of every plug-in type at 48 kHz in blocks of 512,
// each driven in-process the way a host drives it.  Where sox has a
// built-in effect of the same kind (compand for the levellers and the
// limiter, synth for the noise sources) both run side by side inside sox:
// the built-in effect against the plug-in through sox's ladspa effect.
//
// Usage: mu_ladspa_bench [seconds-of-audio-per-type]
#include <dirent.h>
#include <dlfcn.h>
#include <ladspa.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr unsigned long RATE = 48000;
constexpr size_t BLOCK = 512;

float default_value(const LADSPA_PortRangeHint &h) {
  const int d = h.HintDescriptor;
  const float lo = h.LowerBound, hi = h.UpperBound;
  switch (d & LADSPA_HINT_DEFAULT_MASK) {
    case LADSPA_HINT_DEFAULT_MINIMUM: return lo;
    case LADSPA_HINT_DEFAULT_LOW: return lo * 0.75f + hi * 0.25f;
    case LADSPA_HINT_DEFAULT_MIDDLE: return lo * 0.5f + hi * 0.5f;
    case LADSPA_HINT_DEFAULT_HIGH: return lo * 0.25f + hi * 0.75f;
    case LADSPA_HINT_DEFAULT_MAXIMUM: return hi;
    case LADSPA_HINT_DEFAULT_1: return 1;
    case LADSPA_HINT_DEFAULT_100: return 100;
    case LADSPA_HINT_DEFAULT_440: return 440;
    default: return 0;
  }
}

double time_type(const LADSPA_Descriptor *d, size_t samples) {
  LADSPA_Handle h = d->instantiate(d, RATE);
  if (!h) return -1;
  std::vector<std::vector<float>> buffers(d->PortCount);
  for (unsigned long p = 0; p < d->PortCount; ++p) {
    const bool audio = LADSPA_IS_PORT_AUDIO(d->PortDescriptors[p]);
    buffers[p].assign(audio ? BLOCK : 1, 0.0f);
    if (audio && LADSPA_IS_PORT_INPUT(d->PortDescriptors[p]))
      for (size_t i = 0; i < BLOCK; ++i)
        buffers[p][i] = 0.1f * (p + 1) + 0.4f * std::sin(0.013f * (p + 1) * i) * ((i / 128) % 2 ? 1 : 0.1f);
    else if (!audio && LADSPA_IS_PORT_INPUT(d->PortDescriptors[p]))
      buffers[p][0] = default_value(d->PortRangeHints[p]);
    d->connect_port(h, p, buffers[p].data());
  }
  if (d->activate) d->activate(h);
  for (int i = 0; i < 50; ++i) d->run(h, BLOCK);
  const size_t blocks = std::max<size_t>(1, samples / BLOCK);
  const auto start = std::chrono::steady_clock::now();
  for (size_t b = 0; b < blocks; ++b) d->run(h, BLOCK);
  const auto stop = std::chrono::steady_clock::now();
  if (d->deactivate) d->deactivate(h);
  d->cleanup(h);
  return std::chrono::duration<double, std::nano>(stop - start).count() / static_cast<double>(blocks * BLOCK);
}

#ifdef SOX
// Wall time in nanoseconds of a sox run from the null input to the null
// output with the given effects; the best of three runs.
double sox_ns(const std::string &effects) {
  const std::string cmd =
      std::string("timeout 300 ") + SOX + " -q -r 48000 -c 1 -n -t f32 /dev/null " + effects + " 2>/dev/null";
  double best = -1.0;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) return -1.0;
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    if (best < 0 || ns < best) best = ns;
  }
  return best;
}
#endif

}  // namespace

int main(int argc, char **argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  const size_t samples = static_cast<size_t>(seconds * RATE);
  std::vector<std::string> names;
  if (DIR *dir = opendir(AUDIO_PLUGIN_DIR)) {
    while (dirent *e = readdir(dir)) {
      std::string n = e->d_name;
      if (n.size() > 3 && n.substr(n.size() - 3) == ".so") names.push_back(n);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::printf("%-18s %-18s %12s\n", "library", "type", "ns/sample");
  for (const std::string &n : names) {
    const std::string path = std::string(AUDIO_PLUGIN_DIR) + "/" + n;
    void *lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) continue;
    auto entry = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(lib, "ladspa_descriptor"));
    for (unsigned long i = 0; entry && entry(i); ++i)
      std::printf("%-18s %-18s %12.2f\n", n.substr(0, n.size() - 3).c_str(), entry(i)->Label,
                  time_type(entry(i), samples));
    dlclose(lib);
  }

#ifdef SOX
  // Side by side inside sox, mono 48 kHz: each figure is the run with the
  // effect less the same run without it.
  char len[32];
  std::snprintf(len, sizeof len, "%g", seconds);
  const std::string dir = AUDIO_PLUGIN_DIR;
  const std::string sine = std::string("synth ") + len + " sine 440 vol 0.5 ";
  struct Pair {
    const char *what;
    std::string builtin, plugin;
  };
  const std::vector<Pair> pairs = {
      {"limiter vs compand", "compand 0.001,0.1 -6,-6 0 -90 0.005",
       "ladspa " + dir + "/mulimra_3895.so mulimra 0 -6 0.1 0 0"},
      {"cellular leveller vs compand", "compand 0.3,1 6:-70,-60,-20 -5 -90 0.2",
       "ladspa " + dir + "/muzelom_3890.so muzelom 0 -60 3 0 1 5 7.5 1 -5 -22.5 0 0 0 0"},
      {"volume leveller vs compand", "compand 0.3,1 6:-70,-60,-20 -5 -90 0.2",
       "ladspa " + dir + "/mugrada-ladspa.so mugrada_mono 0.5 0.8 1 10 0 0"},
  };
  const double per = 1.0 / (seconds * RATE);
  std::printf("\nside by side in sox, ns/sample (sox's own work subtracted)\n");
  const double base = sox_ns(sine);
  for (const Pair &p : pairs)
    std::printf("%-30s sox %8.2f   plug-in %8.2f\n", p.what, (sox_ns(sine + p.builtin) - base) * per,
                (sox_ns(sine + p.plugin) - base) * per);
  const double silence = sox_ns(std::string("trim 0 ") + len);
  std::printf("%-30s sox %8.2f   (in-process figures of intNoise and floatNoise above)\n", "noise: synth whitenoise",
              (sox_ns(std::string("synth ") + len + " whitenoise") - silence) * per);
#endif
  return 0;
}
