// A minimal LADSPA host for the tests: loads a library with dlopen, finds
// descriptors through ladspa_descriptor and drives instances through the
// descriptor callbacks with one buffer per port.
#pragma once

#include <dlfcn.h>
#include <ladspa.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef AUDIO_PLUGIN_DIR
#error "AUDIO_PLUGIN_DIR must name the directory of the built libraries"
#endif

namespace host {

// Takes a plugin from a library's base name to processed samples. Library keeps the shared object
// open and hands out descriptors that live inside it, so it has to outlive each Instance made from
// them. Instance creates the plugin, gives every port a buffer of its own and connects it; a test
// then sets controls, activates, runs and reads the same buffers back. process() does this for a
// signal longer than one block.
inline std::string plugin_path(const std::string &name) {
  return std::string(AUDIO_PLUGIN_DIR) + "/" + name + ".so";
}

class Library {
public:
  // RTLD_NOW resolves every symbol at load, so a library with a missing dependency fails here with
  // dlopen's message and not in the middle of a run.
  explicit Library(const std::string &name, int flags = RTLD_NOW | RTLD_LOCAL) {
    handle_ = dlopen(plugin_path(name).c_str(), flags);
    if (!handle_)
      throw std::runtime_error(std::string("dlopen: ") + dlerror());
    entry_ = reinterpret_cast<LADSPA_Descriptor_Function>(dlsym(handle_, "ladspa_descriptor"));
    if (!entry_)
      throw std::runtime_error("no ladspa_descriptor in " + name);
  }
  ~Library() {
    if (handle_)
      dlclose(handle_);
  }
  // The handle has one owner; a copy would close it a second time.
  Library(const Library &) = delete;
  Library &operator=(const Library &) = delete;

  const LADSPA_Descriptor *descriptor(unsigned long index) const { return entry_(index); }
  const LADSPA_Descriptor *find(const std::string &label) const {
    // Descriptor indices run from 0 without gaps and the first null ends the list, so an unknown
    // label ends in the exception and not in an endless loop.
    for (unsigned long i = 0;; ++i) {
      const LADSPA_Descriptor *d = entry_(i);
      if (!d)
        throw std::runtime_error("no type " + label);
      if (label == d->Label)
        return d;
    }
  }
  void *symbol(const char *name) const { return dlsym(handle_, name); }

private:
  void *handle_ = nullptr;
  LADSPA_Descriptor_Function entry_ = nullptr;
};

// The default a host derives from a hint (0 when there is none).
inline float default_value(const LADSPA_PortRangeHint &h, unsigned long rate) {
  const int d = h.HintDescriptor;
  float lo = h.LowerBound, hi = h.UpperBound;
  // Such bounds are fractions of the sample rate: an upper bound of 0.5 at 44100 becomes 22050.
  // This has to come before the mixing below, which works on the final bounds.
  if (LADSPA_IS_HINT_SAMPLE_RATE(d)) {
    lo *= rate;
    hi *= rate;
  }
  const bool logarithmic = LADSPA_IS_HINT_LOGARITHMIC(d);
  // Weighted mean of the bounds, geometric for logarithmic ports. For 1 to 10000, LOW gives 10,
  // MIDDLE 100 and HIGH 1000, where the linear mean for LOW would be 2500.75. A bound of 0 or less
  // has no logarithm and falls back to the linear mean.
  auto mix = [&](float wlo, float whi) {
    if (logarithmic && lo > 0 && hi > 0)
      return std::exp(std::log(lo) * wlo + std::log(hi) * whi);
    return lo * wlo + hi * whi;
  };
  float v = 0.0f;
  switch (d & LADSPA_HINT_DEFAULT_MASK) {
  case LADSPA_HINT_DEFAULT_MINIMUM:
    v = lo;
    break;
  case LADSPA_HINT_DEFAULT_LOW:
    v = mix(0.75f, 0.25f);
    break;
  case LADSPA_HINT_DEFAULT_MIDDLE:
    v = mix(0.5f, 0.5f);
    break;
  case LADSPA_HINT_DEFAULT_HIGH:
    v = mix(0.25f, 0.75f);
    break;
  case LADSPA_HINT_DEFAULT_MAXIMUM:
    v = hi;
    break;
  case LADSPA_HINT_DEFAULT_0:
    v = 0;
    break;
  case LADSPA_HINT_DEFAULT_1:
    v = 1;
    break;
  case LADSPA_HINT_DEFAULT_100:
    v = 100;
    break;
  case LADSPA_HINT_DEFAULT_440:
    v = 440;
    break;
  default:
    v = 0;
    break;
  }
  // Rounding comes last, after the mixing: MIDDLE of 0 to 5 is 2.5 and becomes 3.
  if (LADSPA_IS_HINT_INTEGER(d))
    v = std::round(v);
  return v;
}

class Instance {
public:
  Instance(const LADSPA_Descriptor *d, unsigned long rate, size_t block = 4096)
      : d_(d), rate_(rate), buffers_(d->PortCount) {
    handle_ = d->instantiate(d, rate);
    if (!handle_)
      throw std::runtime_error("instantiate failed");
    for (unsigned long p = 0; p < d->PortCount; ++p) {
      const bool audio = LADSPA_IS_PORT_AUDIO(d->PortDescriptors[p]);
      // An audio port gets a whole block, a control port a single value. The block is therefore
      // the largest count run() may be given while the ports use these buffers.
      buffers_[p].assign(audio ? block : 1, 0.0f);
      if (!audio && LADSPA_IS_PORT_INPUT(d->PortDescriptors[p]))
        buffers_[p][0] = default_value(d->PortRangeHints[p], rate);
      // The plugin keeps this raw pointer. Contents may change freely, but growing a buffer past
      // its capacity moves its storage and leaves the port on the old memory.
      d->connect_port(handle_, p, buffers_[p].data());
    }
  }
  ~Instance() {
    // LADSPA wants deactivate only after activate, and before cleanup; the callback itself is
    // optional and may be null.
    if (active_ && d_->deactivate)
      d_->deactivate(handle_);
    d_->cleanup(handle_);
  }
  Instance(const Instance &) = delete;
  Instance &operator=(const Instance &) = delete;

  unsigned long port(const std::string &name) const {
    for (unsigned long p = 0; p < d_->PortCount; ++p)
      if (name == d_->PortNames[p])
        return p;
    throw std::runtime_error("no port " + name);
  }
  float &control(const std::string &name) { return buffers_[port(name)][0]; }
  std::vector<float> &buffer(const std::string &name) { return buffers_[port(name)]; }
  std::vector<float> &buffer(unsigned long p) { return buffers_[p]; }
  // Moves the port to the caller's memory, which must stay valid while the plugin runs. control()
  // and buffer() still return the instance's own storage, which the port then no longer uses.
  void connect(const std::string &name, float *data) { d_->connect_port(handle_, port(name), data); }
  void connect(unsigned long p, float *data) { d_->connect_port(handle_, p, data); }

  void activate() {
    if (d_->activate)
      d_->activate(handle_);
    active_ = true;
  }
  void run(unsigned long n) { d_->run(handle_, n); }
  void run_adding(unsigned long n) { d_->run_adding(handle_, n); }
  void set_run_adding_gain(float g) { d_->set_run_adding_gain(handle_, g); }
  LADSPA_Handle handle() const { return handle_; }
  const LADSPA_Descriptor *descriptor() const { return d_; }

private:
  const LADSPA_Descriptor *d_;
  unsigned long rate_;
  LADSPA_Handle handle_ = nullptr;
  std::vector<std::vector<float>> buffers_;
  bool active_ = false;
};

// Runs an instance over a whole signal in blocks, feeding the named input
// and collecting the named output.
inline std::vector<float> process(Instance &inst, const std::string &in, const std::string &out,
                                  const std::vector<float> &signal, size_t block) {
  std::vector<float> result;
  // These are the instance's own buffers, so both ports must still be connected to them, and block
  // must be above 0 and no larger than they are.
  auto &ib = inst.buffer(in);
  auto &ob = inst.buffer(out);
  for (size_t at = 0; at < signal.size(); at += block) {
    // The last block may be short: 250 samples in blocks of 100 run as 100, 100 and 50.
    const size_t n = std::min(block, signal.size() - at);
    std::copy(signal.begin() + at, signal.begin() + at + n, ib.begin());
    inst.run(n);
    result.insert(result.end(), ob.begin(), ob.begin() + n);
  }
  return result;
}

// Zero, normal numbers, infinities and NaN all give false.
inline bool is_denormal(float x) {
  return std::fpclassify(x) == FP_SUBNORMAL;
}

} // namespace host
