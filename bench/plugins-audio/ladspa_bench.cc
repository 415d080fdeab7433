// Nanoseconds per sample of every plug-in type at 48 kHz in blocks of 512,
// each driven in-process the way a host drives it.  A sample is one value
// on one audio-rate port, input or output: a block of a mono filter is 1024
// samples, a generator's 512; control-rate ports carry one value a block
// and do not count (the types with control-rate ports only are timed per
// call of run() instead).  Every figure is the best and the median of a
// number of rounds (BENCH_ROUNDS, 7 by default).
//
// Most types have no anchor of the same kind and print ours alone.  Where
// sox has a built-in effect of the same kind (compand for the levellers and
// the limiter) both run inside sox on a mono sine, alternating round by
// round: eight of the plug-in in a row through sox's ladspa effect (ours)
// against eight of the built-in effect (the anchor), each the processor
// time of the sox run less that of the same run without an effect just
// before it, two samples a frame for each effect on both sides.  The noise
// sources, which sox's ladspa effect cannot host, run in-process against
// sox's synth whitenoise less a sox run making the same length of silence.
//
// Usage: [BENCH_ROUNDS=n] mu_ladspa_bench [seconds-of-audio-per-type]
#include <dirent.h>
#include <dlfcn.h>
#include <ladspa.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rounds.h"

namespace {

constexpr unsigned long RATE = 48000;
constexpr size_t BLOCK = 512;

float default_value(const LADSPA_PortRangeHint &h) {
  const int d = h.HintDescriptor;
  const float lo = h.LowerBound, hi = h.UpperBound;
  switch (d & LADSPA_HINT_DEFAULT_MASK) {
  case LADSPA_HINT_DEFAULT_MINIMUM:
    return lo;
  case LADSPA_HINT_DEFAULT_LOW:
    return lo * 0.75f + hi * 0.25f;
  case LADSPA_HINT_DEFAULT_MIDDLE:
    return lo * 0.5f + hi * 0.5f;
  case LADSPA_HINT_DEFAULT_HIGH:
    return lo * 0.25f + hi * 0.75f;
  case LADSPA_HINT_DEFAULT_MAXIMUM:
    return hi;
  case LADSPA_HINT_DEFAULT_1:
    return 1;
  case LADSPA_HINT_DEFAULT_100:
    return 100;
  case LADSPA_HINT_DEFAULT_440:
    return 440;
  default:
    return 0;
  }
}

size_t audio_ports(const LADSPA_Descriptor *d) {
  size_t n = 0;
  for (unsigned long p = 0; p < d->PortCount; ++p)
    n += LADSPA_IS_PORT_AUDIO(d->PortDescriptors[p]);
  return n;
}

// Nanoseconds per sample on the audio-rate ports of one run over about
// the given number of frames; for a type with control-rate ports only,
// nanoseconds per call of run() on a block.
double time_type(const LADSPA_Descriptor *d, size_t frames) {
  LADSPA_Handle h = d->instantiate(d, RATE);
  if (!h)
    return -1;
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
  if (d->activate)
    d->activate(h);
  for (int i = 0; i < 50; ++i)
    d->run(h, BLOCK);
  const size_t blocks = std::max<size_t>(1, frames / BLOCK);
  const auto start = std::chrono::steady_clock::now();
  for (size_t b = 0; b < blocks; ++b)
    d->run(h, BLOCK);
  const auto stop = std::chrono::steady_clock::now();
  if (d->deactivate)
    d->deactivate(h);
  d->cleanup(h);
  const size_t ports = audio_ports(d);
  return std::chrono::duration<double, std::nano>(stop - start).count() /
         static_cast<double>(ports ? blocks * BLOCK * ports : blocks);
}

#ifdef SOX
// Processor time (user and system) in nanoseconds of one sox run from the
// null input to the null output with the given effects: less disturbed by
// the rest of the machine than wall time.
double sox_ns(const std::string &effects) {
  std::vector<std::string> words = {SOX, "-q", "-r", "48000", "-c", "1", "-n", "-t", "f32", "/dev/null"};
  for (size_t at = 0; at < effects.size();) {
    const size_t end = std::min(effects.find(' ', at), effects.size());
    if (end > at)
      words.push_back(effects.substr(at, end - at));
    at = end + 1;
  }
  std::vector<char *> args;
  for (std::string &w : words)
    args.push_back(w.data());
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stderr))
      _exit(127);
    execv(SOX, args.data());
    _exit(127);
  }
  int status = 0;
  rusage use{};
  if (pid < 0 || wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "sox failed: %s\n", effects.c_str());
    std::exit(1);
  }
  auto ns = [](const timeval &t) { return t.tv_sec * 1e9 + t.tv_usec * 1e3; };
  return ns(use.ru_utime) + ns(use.ru_stime);
}
#endif

struct Type {
  std::string library;
  const LADSPA_Descriptor *d;
  bool noise; // held against sox's synth, where sox is there
};

#ifdef SOX
constexpr bool with_sox = true;
#else
constexpr bool with_sox = false;
#endif

} // namespace

int main(int argc, char **argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  const size_t frames = static_cast<size_t>(seconds * RATE);
  const int rounds = bench_rounds(BENCH_DEFAULT_ROUNDS);
  std::vector<std::string> names;
  if (DIR *dir = opendir(AUDIO_PLUGIN_DIR)) {
    while (dirent *e = readdir(dir)) {
      std::string n = e->d_name;
      if (n.size() > 3 && n.substr(n.size() - 3) == ".so")
        names.push_back(n);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<void *> libs;
  std::vector<Type> types;
  for (const std::string &n : names) {
    const std::string path = std::string(AUDIO_PLUGIN_DIR) + "/" + n;
    void *lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
      continue;
    libs.push_back(lib);
    auto entry = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(lib, "ladspa_descriptor"));
    for (unsigned long i = 0; entry && entry(i); ++i) {
      const std::string label = entry(i)->Label;
      types.push_back(
          {n.substr(0, n.size() - 3), entry(i), with_sox && (label == "intNoise" || label == "floatNoise")});
    }
  }
  if (types.empty()) {
    std::fprintf(stderr, "no plug-ins in %s\n", AUDIO_PLUGIN_DIR);
    return 1;
  }

  // In-process, every type once a round; the noise sources run next to
  // their anchor below.
  std::vector<BenchSamples> in_process(types.size(), BenchSamples BENCH_SAMPLES_INIT);
  for (int r = 0; r < rounds; ++r)
    for (size_t t = 0; t < types.size(); ++t)
      if (!types[t].noise)
        bench_samples_add(&in_process[t], time_type(types[t].d, frames));
  std::printf("in-process, %g s of audio a type a round, %d rounds; no anchor of the same kind\n", seconds, rounds);
  bench_print_header(stdout, "ns/sample");
  for (size_t t = 0; t < types.size(); ++t) {
    const std::string what = types[t].library + " " + types[t].d->Label;
    if (!types[t].noise && audio_ports(types[t].d))
      bench_print_row(stdout, what.c_str(), &in_process[t], NULL, BENCH_LOWER_IS_BETTER);
  }
  std::printf("\ncontrol-rate ports only, no samples: one run() of a %zu-frame block\n", BLOCK);
  bench_print_header(stdout, "ns/run");
  for (size_t t = 0; t < types.size(); ++t) {
    const std::string what = types[t].library + " " + types[t].d->Label;
    if (!audio_ports(types[t].d))
      bench_print_row(stdout, what.c_str(), &in_process[t], NULL, BENCH_LOWER_IS_BETTER);
  }

#ifdef SOX
  // Side by side inside sox, mono 48 kHz, the plug-in and the built-in
  // effect alternating; each figure is the processor time of the run with
  // the effect less that of the same run without it just before.
  char len[32];
  std::snprintf(len, sizeof len, "%g", seconds);
  const std::string dir = AUDIO_PLUGIN_DIR;
  const std::string sine = std::string("synth ") + len + " sine 440 vol 0.5 ";
  struct Pair {
    const char *what;
    std::string builtin, plugin;
    BenchSamples ours, anchor;
  };
  std::vector<Pair> pairs = {
      {"limiter vs compand", "compand 0.001,0.1 -6,-6 0 -90 0.005",
       "ladspa " + dir + "/mulimra_3895.so mulimra 0 -6 0.1 0 0", BENCH_SAMPLES_INIT, BENCH_SAMPLES_INIT},
      {"cellular lev. vs compand", "compand 0.3,1 6:-70,-60,-20 -5 -90 0.2",
       "ladspa " + dir + "/muzelom_3890.so muzelom 0 -60 3 0 1 5 7.5 1 -5 -22.5 0 0 0 0", BENCH_SAMPLES_INIT,
       BENCH_SAMPLES_INIT},
      {"volume lev. vs compand", "compand 0.3,1 6:-70,-60,-20 -5 -90 0.2",
       "ladspa " + dir + "/mugrada-ladspa.so mugrada_mono 0.5 0.8 1 10 0 0", BENCH_SAMPLES_INIT, BENCH_SAMPLES_INIT},
  };
  // Eight of the same effect in a row, so that their work outweighs the
  // swings of sox's own; one mono input and one output: two samples a
  // frame for each.
  constexpr int chain = 8;
  auto repeat = [](const std::string &effect) {
    std::string all;
    for (int i = 0; i < chain; ++i)
      all += " " + effect;
    return all;
  };
  const double per_filter = 1.0 / (seconds * RATE * 2 * chain);
  const double per_generator = 1.0 / (seconds * RATE);
  BenchSamples whitenoise = BENCH_SAMPLES_INIT;
  for (int r = 0; r < rounds; ++r) {
    for (Pair &p : pairs) {
      const double base = sox_ns(sine);
      bench_samples_add(&p.ours, (sox_ns(sine + repeat(p.plugin)) - base) * per_filter);
      bench_samples_add(&p.anchor, (sox_ns(sine + repeat(p.builtin)) - base) * per_filter);
    }
    for (size_t t = 0; t < types.size(); ++t)
      if (types[t].noise)
        bench_samples_add(&in_process[t], time_type(types[t].d, frames));
    const double silence = sox_ns(std::string("trim 0 ") + len);
    bench_samples_add(&whitenoise, (sox_ns(std::string("synth ") + len + " whitenoise") - silence) * per_generator);
  }
  std::printf("\nside by side in sox, %d rounds, sox's own work subtracted; anchor: sox's built-in effect (the same "
              "kind of work, another algorithm)\n",
              rounds);
  bench_print_header(stdout, "ns/sample");
  for (const Pair &p : pairs)
    bench_print_row(stdout, p.what, &p.ours, &p.anchor, BENCH_LOWER_IS_BETTER);
  std::printf("\nnoise: ours in-process, anchor sox's synth whitenoise less sox making silence\n");
  bench_print_header(stdout, "ns/sample");
  for (size_t t = 0; t < types.size(); ++t)
    if (types[t].noise)
      bench_print_row(stdout, (types[t].library + " " + types[t].d->Label).c_str(), &in_process[t], &whitenoise,
                      BENCH_LOWER_IS_BETTER);
#endif
  for (void *lib : libs)
    dlclose(lib);
  return 0;
}
