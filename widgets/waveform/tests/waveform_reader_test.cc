// The reader on real WAV files decoded by GStreamer: readings per interval
// and channel against RMS levels computed here from the samples written,
// reading a part of a file, the errors for missing and undecodable files,
// and who owns the readings.  Also the data fed from real readings.
#include <xepilgar/waveform-data.h>
#include <xepilgar/waveform-reader.h>

#include "waveform-test-support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace waveform_test;

namespace {

// WAV files with known samples are written to a temporary folder, decoded by a WaveformReader, and
// the readings compared with levels that rms_db() computes from the same sample function. That
// function is the single source for both the file and the expected value, so the two cannot drift
// apart. The lists belong to the reader: the tests do not free them, and they must not be used
// once the reader is gone unless a reading was referenced. The last test passes such lists on to
// WaveformData.
constexpr guint64 MS = 1000000;
constexpr guint64 SECOND = 1000 * MS;

// A square wave of the given amplitude, 8 samples up and 8 down.
int16_t
square (size_t frame, int amplitude)
{
  // The magnitude is constant, so the RMS equals the amplitude over any stretch of samples: 16384
  // of 32768 gives about -6.02 dB.
  return int16_t ((frame / 8) % 2 ? -amplitude : amplitude);
}

// A sine of the given peak amplitude and period in samples.
int16_t
sine (size_t frame, double amplitude, double period)
{
  // Over whole periods the RMS is the amplitude divided by the square root of 2. With a period of
  // 80, an interval of 2000 frames holds exactly 25 periods.
  return int16_t (std::lround (amplitude * std::sin (2 * G_PI * double (frame) / period)));
}

std::vector<WaveformLevelReading *>
to_vector (GList *list)
{
  // The pointers are borrowed from the list, and a null list gives an empty vector, so a failed
  // read shows up in the size checks.
  std::vector<WaveformLevelReading *> out;
  for (GList *l = list; l; l = l->next)
    out.push_back (static_cast<WaveformLevelReading *> (l->data));
  return out;
}

double
channel (WaveformLevelReading *reading, guint i)
{
  GArray *values = waveform_reader_get_channel_readings (reading);
  // NAN fails both EXPECT_NEAR and EXPECT_LE, so a missing channel is reported as a failure
  // instead of being read out of bounds.
  return i < values->len ? g_array_index (values, gdouble, i) : NAN;
}

class Reader : public ::testing::Test {
protected:
  TempDir dir;
  WaveformReader *reader = nullptr;

  void
  SetUp () override
  {
    ASSERT_FALSE (dir.path.empty ());
    reader = waveform_reader_new ();
  }

  void
  TearDown () override
  {
    // If the assertion in SetUp fails, the test body is skipped but TearDown still runs, with
    // reader still null.
    if (reader)
      g_object_unref (reader);
  }

  std::string
  wav (const std::string &name, unsigned rate, unsigned channels, size_t frames, const SampleFn &fn)
  {
    // An ASSERT macro would need a function returning void, so a failed write is only recorded
    // here and the test goes on.
    EXPECT_TRUE (write_wav (dir.file (name), rate, channels, frames, fn));
    return dir.uri (name);
  }
};

// A file, the interval asked for, and the readings expected: one per
// interval, each channel at the RMS level of its samples in that interval.
struct LevelCase {
  const char *name;
  unsigned rate;
  unsigned channels;
  // Samples per channel. It should be a multiple of the samples in one interval, because the test
  // expects no reading for a remainder.
  size_t frames;
  guint64 interval; // 0: the level element's default of 100 ms
  SampleFn sample;
};

[[maybe_unused]] void
PrintTo (const LevelCase &c, std::ostream *os)
{
  *os << c.name;
}

class ReadsLevels : public Reader, public ::testing::WithParamInterface<LevelCase> {};

TEST_P (ReadsLevels, OneReadingPerIntervalWithTheRmsOfEachChannel)
{
  const LevelCase &c = GetParam ();
  const std::string uri = wav ("in.wav", c.rate, c.channels, c.frames, c.sample);
  GError *error = nullptr;
  GList *list = waveform_reader_get_levels (reader, uri.c_str (), c.interval, 0, 0, &error);
  // The message is evaluated only when the assertion fails, so a null error is not dereferenced.
  ASSERT_EQ (error, nullptr) << error->message;

  const guint64 interval = c.interval ? c.interval : 100 * MS;
  // Multiplying before dividing keeps the integer result exact: 100 ms at 8000 Hz is 100000000 *
  // 8000 / 1000000000 = 800 samples, so 8000 frames give 10 readings.
  const size_t per_interval = size_t (interval * c.rate / SECOND);
  const auto readings = to_vector (list);
  ASSERT_EQ (readings.size (), c.frames / per_interval);
  for (size_t k = 0; k < readings.size (); k++)
    {
      SCOPED_TRACE ("reading " + std::to_string (k));
      EXPECT_EQ (waveform_reader_get_start_time (readings[k]), k * interval);
      EXPECT_EQ (waveform_reader_get_end_time (readings[k]), (k + 1) * interval);
      EXPECT_EQ (waveform_reader_get_subreadings (readings[k]), nullptr);
      ASSERT_EQ (waveform_reader_get_channel_readings (readings[k])->len, c.channels);
      for (unsigned ch = 0; ch < c.channels; ch++)
        {
          const double expected = rms_db (c.sample, ch, k * per_interval, per_interval);
          // All-zero samples have an RMS of 0, whose logarithm is minus infinity, and no finite
          // level could be near that.
          if (std::isinf (expected))
            // Silence: the level element's floor, far below anything
            // the view shows.
            EXPECT_LE (channel (readings[k], ch), -100) << "channel " << ch;
          else
            EXPECT_NEAR (channel (readings[k], ch), expected, 0.01) << "channel " << ch;
        }
    }
}

// Channels of one file differ in level so that swapped or mixed channels are noticed; the
// four-channel file doubles the amplitude from each channel to the next, about 6 dB a step.
INSTANTIATE_TEST_SUITE_P (Files, ReadsLevels,
    ::testing::Values (LevelCase{ "StereoOneChannelLouder", 8000, 2, 8000, 100 * MS,
                           [] (size_t f, unsigned ch) { return square (f, ch == 0 ? 16384 : 4096); } },
        LevelCase{ "SineOfKnownRms", 8000, 1, 8000, 250 * MS,
            [] (size_t f, unsigned) { return sine (f, 16384, 80); } },
        LevelCase{ "DefaultInterval", 8000, 2, 4000, 0,
            [] (size_t f, unsigned ch) { return square (f, ch == 0 ? 1000 : 20000); } },
        LevelCase{ "SilentRightChannel", 16000, 2, 16000, 200 * MS,
            [] (size_t f, unsigned ch) { return ch == 0 ? square (f, 8192) : int16_t (0); } },
        LevelCase{ "LoudnessChangingOverTime", 8000, 2, 16000, 500 * MS,
            [] (size_t f, unsigned ch) {
              // Channel 0 goes from 30000 to 300 and channel 1 from 10000 to 400, so the louder
              // channel changes sides. The change at frame 8000 falls between readings 1 and 2,
              // each interval being 4000 frames.
              return square (f, int (f < 8000 ? 30000 - 20000 * ch : 300 + 100 * ch));
            } },
        LevelCase{ "FourChannels", 8000, 4, 8000, 500 * MS,
            [] (size_t f, unsigned ch) { return square (f, 2000 << ch); } }),
    [] (const ::testing::TestParamInfo<LevelCase> &info) { return std::string (info.param.name); });

// Three seconds, each louder than the next.
int16_t
three_steps (size_t frame, unsigned)
{
  // Each step lasts 8000 frames, which is one second only at 8000 Hz. The index is capped at 2, so
  // later frames keep the last amplitude.
  static const int amplitude[] = { 24000, 6000, 1500 };
  return square (frame, amplitude[std::min<size_t> (frame / 8000, 2)]);
}

TEST_F (Reader, ReadsOnlyTheRequestedPart)
{
  const std::string uri = wav ("steps.wav", 8000, 1, 24000, three_steps);
  LogCapture log;
  GError *error = nullptr;
  const auto readings
      = to_vector (waveform_reader_get_levels (reader, uri.c_str (), 250 * MS, SECOND, 2 * SECOND, &error));
  ASSERT_EQ (error, nullptr) << error->message;
  EXPECT_TRUE (log.has_trace ("Doing seeking 1000000000 2000000000\n"));
  // The part from 1 s to 2 s holds 1000 / 250 = 4 intervals.
  ASSERT_EQ (readings.size (), 4u);
  for (size_t k = 0; k < readings.size (); k++)
    {
      SCOPED_TRACE ("reading " + std::to_string (k));
      // Times count from the start of the file, not from the start of the part: the first reading
      // begins at 1 s.
      EXPECT_EQ (waveform_reader_get_start_time (readings[k]), SECOND + k * 250 * MS);
      EXPECT_EQ (waveform_reader_get_end_time (readings[k]), SECOND + (k + 1) * 250 * MS);
      // The whole part has amplitude 6000. Its neighbours are four times louder or quieter, about
      // 12 dB, so a reading taken from the wrong second clearly fails.
      EXPECT_NEAR (channel (readings[k], 0), rms_db (three_steps, 0, 8000 + k * 2000, 2000), 0.01);
    }
}

TEST_F (Reader, TracesEachReadingAndTheEnd)
{
  const std::string uri
      = wav ("in.wav", 8000, 2, 1600, [] (size_t f, unsigned ch) { return square (f, ch ? 8192 : 16384); });
  const std::string mono
      = wav ("mono.wav", 8000, 1, 800, [] (size_t f, unsigned) { return square (f, 16384); });
  LogCapture log;
  testing::internal::CaptureStdout ();
  ASSERT_NE (waveform_reader_get_levels (reader, uri.c_str (), 100 * MS, 0, 0, nullptr), nullptr);
  EXPECT_EQ (testing::internal::GetCapturedStdout (), "Dynamic pad created, linking decoder/converter\n");
  // 16384 is half of full scale and 8192 a quarter: 20 * log10 (0.5) = -6.0206 and 20 * log10
  // (0.25) = -12.0412.
  EXPECT_TRUE (log.has_trace ("1 : 0 : 100000000 : -6.020600 : -12.041200"));
  EXPECT_TRUE (log.has_trace ("1 : 100000000 : 200000000 : -6.020600 : -12.041200"));
  EXPECT_TRUE (log.has_trace ("End of the song."));
  EXPECT_TRUE (log.has_trace ("Size: 2"));
  // The trace lines are debug messages: a reading prints nothing by default.
  EXPECT_EQ (log.messages (), std::vector<std::string> ());
  // One channel: nothing stands for the second.
  log.clear ();
  // The log was cleared, so the lines of the stereo file cannot satisfy the checks on the mono
  // one.
  ASSERT_NE (waveform_reader_get_levels (reader, mono.c_str (), 100 * MS, 0, 0, nullptr), nullptr);
  EXPECT_TRUE (log.has_trace ("1 : 0 : 100000000 : -6.020600 : nan"));
  EXPECT_TRUE (log.has_trace ("Size: 1"));
}

TEST_F (Reader, MissingFileIsNotFound)
{
  LogCapture log;
  // Two rounds, without and with an error location. The address of log only serves as a non-null
  // marker and is not dereferenced; the call gets &error.
  for (GError **location : { (GError **) nullptr, (GError **) &log })
    {
      GError *error = nullptr;
      GList *list = waveform_reader_get_levels (
          reader, dir.uri ("absent.wav").c_str (), 0, 0, 0, location ? &error : nullptr);
      EXPECT_EQ (list, nullptr);
      if (!location)
        continue;
      ASSERT_NE (error, nullptr);
      EXPECT_TRUE (g_error_matches (error, WAVEFORM_READER_ERROR, WAVEFORM_READER_ERROR_NOT_FOUND));
      EXPECT_STREQ (error->message, "File not found. Check it's path and/or access permissions.");
      EXPECT_STREQ (g_quark_to_string (error->domain), "waveform-reader-error-quark");
      g_error_free (error);
    }
  EXPECT_TRUE (log.has_trace ("Stream provided by URI not found."));
}

// Files that exist but cannot be decoded report GStreamer's own error.
struct BadFile {
  const char *name;
  // A std::string because the contents may hold zero bytes; the size is passed along when the file
  // is written.
  std::string contents;
};

[[maybe_unused]] void
PrintTo (const BadFile &c, std::ostream *os)
{
  *os << c.name;
}

class Undecodable : public Reader, public ::testing::WithParamInterface<BadFile> {};

TEST_P (Undecodable, ReportsTheDecodingError)
{
  const BadFile &c = GetParam ();
  ASSERT_TRUE (
      g_file_set_contents (dir.file ("bad").c_str (), c.contents.data (), gssize (c.contents.size ()), NULL));
  GError *error = nullptr;
  EXPECT_EQ (waveform_reader_get_levels (reader, dir.uri ("bad").c_str (), 0, 0, 0, &error), nullptr);
  ASSERT_NE (error, nullptr);
  // GStreamer's error arrives in its own domain, not wrapped in the reader's.
  EXPECT_NE (error->domain, WAVEFORM_READER_ERROR);
  EXPECT_STREQ (g_quark_to_string (error->domain), "gst-stream-error-quark") << error->message;
  g_error_free (error);
}

// The RIFF contents include zero bytes, so their length of 24 is given explicitly. The literal is
// split before abcd because those letters would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P (Files, Undecodable,
    ::testing::Values (BadFile{ "Empty", "" }, BadFile{ "Text", std::string (4096, 'x') },
        BadFile{ "RiffWithoutFormat", std::string ("RIFF\x24\x00\x00\x00"
                                                   "WAVEjunk\x04\x00\x00\x00"
                                                   "abcd",
                                          24) }),
    [] (const ::testing::TestParamInfo<BadFile> &info) { return std::string (info.param.name); });

TEST_F (Reader, ListWithoutErrorLocation)
{
  const std::string uri = wav ("in.wav", 8000, 1, 8000, [] (size_t f, unsigned) { return square (f, 4000); });
  // One second at the default interval of 100 ms makes 10 readings; a failed read would return
  // null and count as 0.
  EXPECT_EQ (g_list_length (waveform_reader_get_levels (reader, uri.c_str (), 0, 0, 0, nullptr)), 10u);
}

// The readings of an earlier call stay valid (and unchanged) after a later
// call of the same reader, until the reader is finalized.
TEST_F (Reader, EarlierListsStayValid)
{
  const std::string loud
      = wav ("loud.wav", 8000, 1, 8000, [] (size_t f, unsigned) { return square (f, 30000); });
  const std::string quiet
      = wav ("quiet.wav", 8000, 1, 8000, [] (size_t f, unsigned) { return square (f, 30); });
  // The two files differ by a factor of 1000, or 60 dB, so a reading overwritten by a later call
  // could not pass for a loud one.
  GList *first = waveform_reader_get_levels (reader, loud.c_str (), 0, 0, 0, nullptr);
  // The extra reference has to be taken while the reader still exists, since the reader's own one
  // goes with it.
  WaveformLevelReading *kept = waveform_level_reading_ref (static_cast<WaveformLevelReading *> (first->data));
  for (int i = 0; i < 3; i++)
    ASSERT_NE (waveform_reader_get_levels (reader, quiet.c_str (), 0, 0, 0, nullptr), nullptr);
  ASSERT_EQ (g_list_length (first), 10u);
  for (auto *reading : to_vector (first))
    EXPECT_NEAR (channel (reading, 0), 20 * std::log10 (30000 / 32768.0), 0.01);
  // A reference taken by the caller outlives the reader.
  g_clear_object (&reader);
  // The count was 2 and the reader gave up its share. From here on the list in first must not be
  // touched; only kept is still owned.
  EXPECT_EQ (WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (kept), 1);
  EXPECT_NEAR (channel (kept, 0), 20 * std::log10 (30000 / 32768.0), 0.01);
  waveform_level_reading_unref (kept);
}

TEST_F (Reader, ArgumentChecks)
{
  LogCapture log;
  // The reader is checked first, so the URI is not opened.
  EXPECT_EQ (waveform_reader_get_levels (nullptr, "file:///x", 0, 0, 0, nullptr), nullptr);
  EXPECT_TRUE (log.has_critical ("WAVEFORM_IS_READER (reader)"));
  EXPECT_EQ (waveform_reader_get_levels (reader, nullptr, 0, 0, 0, nullptr), nullptr);
  EXPECT_TRUE (log.has_critical ("uri != NULL"));
}

// Rough readings of one second from a file, and finer ones of 250 ms from
// the same file placed inside them.
TEST_F (Reader, FinerReadingsFromAFileBecomeSubreadings)
{
  const std::string uri = wav ("steps.wav", 8000, 1, 24000, three_steps);
  GList *rough = waveform_reader_get_levels (reader, uri.c_str (), SECOND, 0, 0, nullptr);
  // The same reader makes both lists, which relies on the rough one staying valid through this
  // second call.
  GList *fine = waveform_reader_get_levels (reader, uri.c_str (), 250 * MS, 0, 0, nullptr);
  WaveformData *data = waveform_data_new ();
  EXPECT_TRUE (waveform_data_add (data, rough));
  EXPECT_TRUE (waveform_data_add (data, fine));
  const auto shown = to_vector (waveform_data_get (data));
  ASSERT_EQ (shown.size (), 3u);
  for (size_t k = 0; k < shown.size (); k++)
    {
      SCOPED_TRACE ("rough reading " + std::to_string (k));
      EXPECT_NEAR (channel (shown[k], 0), rms_db (three_steps, 0, k * 8000, 8000), 0.01);
      ASSERT_NE (shown[k]->subreadings, nullptr);
      // A single finer period was added, so there is one group.
      EXPECT_EQ (shown[k]->subreadings->len, 1u);
      const auto sub = to_vector (waveform_reader_get_subreadings (shown[k]));
      ASSERT_EQ (sub.size (), 4u);
      for (size_t j = 0; j < sub.size (); j++)
        {
          // Reading j = 3 under k = 2 starts at 2000 + 750 = 2750 ms.
          EXPECT_EQ (sub[j]->start_time, k * SECOND + j * 250 * MS);
          EXPECT_NEAR (channel (sub[j], 0), rms_db (three_steps, 0, k * 8000 + j * 2000, 2000), 0.01);
        }
    }
  // The data is released before TearDown drops the reader, which owns the readings that the data
  // points to.
  g_object_unref (data);
}

} // namespace
