// Helpers shared by the waveform tests: capturing the library's trace lines
// and critical warnings, and writing PCM WAV files of known samples.
#ifndef XEPILGAR_WAVEFORM_TEST_SUPPORT_H
#define XEPILGAR_WAVEFORM_TEST_SUPPORT_H

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace waveform_test {

// Records every message of GLib's default log domain (where the library
// logs its trace lines and argument checks) while it lives.
class LogCapture {
  guint handler = 0;
  std::mutex lock;
  std::vector<std::string> lines;
  std::vector<GLogLevelFlags> levels;

  static void
  record (const gchar *, GLogLevelFlags level, const gchar *message, gpointer self)
  {
    auto *capture = static_cast<LogCapture *> (self);
    std::lock_guard<std::mutex> guard (capture->lock);
    capture->lines.emplace_back (message ? message : "");
    capture->levels.push_back (GLogLevelFlags (level & G_LOG_LEVEL_MASK));
  }

public:
  LogCapture ()
  {
    handler = g_log_set_handler (
        NULL, GLogLevelFlags (G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION), record, this);
  }
  ~LogCapture ()
  {
    g_log_remove_handler (NULL, handler);
  }
  LogCapture (const LogCapture &) = delete;
  LogCapture &operator= (const LogCapture &) = delete;

  // The messages logged at level, in order.
  std::vector<std::string>
  at (GLogLevelFlags level)
  {
    std::lock_guard<std::mutex> guard (lock);
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size (); i++)
      if (levels[i] == level)
        out.push_back (lines[i]);
    return out;
  }

  // The trace lines: debug messages, so that a user sees them only with
  // G_MESSAGES_DEBUG set.
  std::vector<std::string>
  traces ()
  {
    return at (G_LOG_LEVEL_DEBUG);
  }

  std::vector<std::string>
  messages ()
  {
    return at (G_LOG_LEVEL_MESSAGE);
  }

  std::vector<std::string>
  criticals ()
  {
    return at (G_LOG_LEVEL_CRITICAL);
  }

  bool
  has_trace (const std::string &text)
  {
    const auto all = traces ();
    return std::find (all.begin (), all.end (), text) != all.end ();
  }

  // Whether a critical warning names the failed condition.
  bool
  has_critical (const std::string &condition)
  {
    for (const auto &line : criticals ())
      if (line.find (condition) != std::string::npos)
        return true;
    return false;
  }

  void
  clear ()
  {
    std::lock_guard<std::mutex> guard (lock);
    lines.clear ();
    levels.clear ();
  }
};

#ifdef XEPILGAR_TEST_PLUGINS
// GStreamer sees only the plug-ins of the test's folder, through a
// registry of the test's own, from before anything starts it.
[[maybe_unused]] static const bool plugins_chosen = [] {
  g_setenv ("GST_PLUGIN_SYSTEM_PATH_1_0", XEPILGAR_TEST_PLUGINS, TRUE);
  g_setenv ("GST_PLUGIN_PATH_1_0", "", TRUE);
  g_setenv ("GST_REGISTRY_1_0", XEPILGAR_TEST_REGISTRY, TRUE);
  g_setenv ("LC_ALL", "C.UTF-8", TRUE);
  g_setenv ("LANGUAGE", "", TRUE);
  return true;
}();
#endif

// One 16-bit sample of a frame and channel.
using SampleFn = std::function<int16_t (size_t frame, unsigned channel)>;

// Writes a 16-bit PCM WAV file of frames frames.
inline bool
write_wav (const std::string &path, unsigned rate, unsigned channels, size_t frames, const SampleFn &sample)
{
  std::vector<uint8_t> out;
  auto put32 = [&out] (uint32_t v) {
    for (int i = 0; i < 4; i++)
      out.push_back (uint8_t (v >> (8 * i)));
  };
  auto put16 = [&out] (uint16_t v) {
    out.push_back (uint8_t (v));
    out.push_back (uint8_t (v >> 8));
  };
  auto tag = [&out] (const char *t) {
    for (int i = 0; i < 4; i++)
      out.push_back (uint8_t (t[i]));
  };
  const uint32_t data_size = uint32_t (frames * channels * 2);
  tag ("RIFF");
  put32 (36 + data_size);
  tag ("WAVE");
  tag ("fmt ");
  put32 (16);
  put16 (1);
  put16 (uint16_t (channels));
  put32 (rate);
  put32 (rate * channels * 2);
  put16 (uint16_t (channels * 2));
  put16 (16);
  tag ("data");
  put32 (data_size);
  for (size_t f = 0; f < frames; f++)
    for (unsigned c = 0; c < channels; c++)
      put16 (uint16_t (sample (f, c)));
  return g_file_set_contents (
      path.c_str (), reinterpret_cast<const gchar *> (out.data ()), gssize (out.size ()), NULL);
}

// The RMS level in dB of frames [first, first + count) of a channel, with
// full scale (32768) as 0 dB.
inline double
rms_db (const SampleFn &sample, unsigned channel, size_t first, size_t count)
{
  double sum = 0;
  for (size_t f = first; f < first + count; f++)
    {
      const double v = sample (f, channel) / 32768.0;
      sum += v * v;
    }
  return 10 * std::log10 (sum / double (count));
}

// A temporary folder removed with everything in it.
class TempDir {
public:
  std::string path;

  TempDir ()
  {
    gchar *dir = g_dir_make_tmp ("xepilgar-XXXXXX", NULL);
    path = dir ? dir : "";
    g_free (dir);
  }
  ~TempDir ()
  {
    if (path.empty ())
      return;
    if (GDir *dir = g_dir_open (path.c_str (), 0, NULL))
      {
        while (const gchar *name = g_dir_read_name (dir))
          g_remove ((path + "/" + name).c_str ());
        g_dir_close (dir);
      }
    g_rmdir (path.c_str ());
  }
  TempDir (const TempDir &) = delete;
  TempDir &operator= (const TempDir &) = delete;

  std::string
  file (const std::string &name) const
  {
    return path + "/" + name;
  }

  std::string
  uri (const std::string &name) const
  {
    gchar *u = g_filename_to_uri (file (name).c_str (), NULL, NULL);
    std::string out = u ? u : "";
    g_free (u);
    return out;
  }
};

} // namespace waveform_test

#endif
