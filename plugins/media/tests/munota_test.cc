/* The MIDI synthesis element in real pipelines: a small MIDI file made
   here, rendered through the element into an appsink. */
#include "gst-test-env.h"

#include <gst/app/gstappsink.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using media_test::PipelineRun;

namespace {

// Frame rate that the expected times and offsets are worked out from; RendersSongInPullAndPushMode
// checks that the element's caps agree with it.
constexpr int rate = 44100;

// Big-endian bytes, as the chunk lengths of a MIDI file need. The braces build the string from
// four characters, so zero bytes are kept: 6 gives 00 00 00 06.
std::string
be32 (uint32_t v)
{
  return { char (v >> 24), char (v >> 16), char (v >> 8), char (v) };
}

// Variable-length quantity of a MIDI file: seven bits a byte, highest group first, with the top
// bit set on all bytes but the last. 960 is 7 * 128 + 64, so it becomes 87 40.
std::string
vlq (uint32_t v)
{
  // The lowest group is stored before the loop, so 0 still gives one byte, as an event without
  // delay needs.
  std::string out (1, char (v & 0x7f));
  while ((v >>= 7) != 0)
    out.insert (out.begin (), char (0x80 | (v & 0x7f)));
  return out;
}

/* One track at 480 ticks a quarter note and 120 beats a minute (960 ticks
   a second): one second of silence, then middle C for one second. */
std::string
song_file ()
{
  std::string track;
  // Tempo event: 0x07a120 is 500000 microseconds a quarter note. The explicit lengths here and
  // below matter where the data holds a zero byte, at which a plain literal would be cut off.
  track += vlq (0) + std::string ("\xff\x51\x03\x07\xa1\x20", 6);
  track += vlq (0) + std::string ("\xc0\x00", 2);
  // Delta times count from the previous event, so both 960s mean one second: note on at 1 s, note
  // off at 2 s.
  track += vlq (960) + std::string ("\x90\x3c\x64", 3);
  track += vlq (960) + std::string ("\x80\x3c\x40", 3);
  // End-of-track event, with no delay after the note off.
  track += vlq (0) + std::string ("\xff\x2f\x00", 3);
  // Header body: format 0, one track, and 0x01e0 = 480 ticks a quarter note. The length before it
  // must stay 6.
  std::string file = "MThd" + be32 (6) + std::string ("\0\0\0\1\x01\xe0", 6);
  // The length is taken from the finished track (24 bytes for these events), so events can be
  // changed without counting by hand.
  file += "MTrk" + be32 (track.size ()) + track;
  return file;
}

std::string
song_path ()
{
  // The static makes the file be written on the first call; later calls in the same process return
  // the same path.
  static std::string path = media_test::write_file ("song.mid", song_file ());
  return path;
}

// Views raw audio bytes as 16-bit samples, left and right in turn. An odd last byte is dropped,
// and the values are right where the host's byte order is that of the data (S16LE).
std::vector<int16_t>
samples (const std::string &bytes)
{
  std::vector<int16_t> out (bytes.size () / 2);
  // Copying, rather than casting the string's pointer, avoids alignment and aliasing trouble.
  std::memcpy (out.data (), bytes.data (), out.size () * 2);
  return out;
}

/* Root mean square of the stereo frames [from, to). */
double
rms (const std::vector<int16_t> &s, size_t from, size_t to)
{
  // The range must not be empty, since its length is the divisor.
  double sum = 0;
  for (size_t i = from * 2; i < to * 2 && i < s.size (); i++)
    sum += double (s[i]) * s[i];
  // Divides by the full range even if the data ended early, so missing samples count as silence
  // and lower the result.
  return std::sqrt (sum / double ((to - from) * 2));
}

class Munota : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    media_test::init_gstreamer ();
  }

  // The argument is pasted in as launch syntax, so it may carry properties ("wildmidi name=synth")
  // or further elements ("queue ! wildmidi"). With sync=false the sink does not wait for the
  // clock, and a song renders as fast as it can.
  std::string
  pipeline (const std::string &element = "wildmidi")
  {
    return "filesrc location=" + song_path () + " ! " + element + " ! appsink name=sink sync=false";
  }
};

TEST_F (Munota, ElementFoundIsOurs)
{
  GstElementFactory *factory = gst_element_factory_find ("wildmidi");
  ASSERT_NE (factory, nullptr);
  // This returns a reference of its own, released below together with the factory's.
  GstPlugin *plugin = gst_plugin_feature_get_plugin (GST_PLUGIN_FEATURE (factory));
  ASSERT_NE (plugin, nullptr);
  EXPECT_STREQ (gst_plugin_get_filename (plugin), MEDIA_GST_PLUGIN_DIR "/libgstmunota.so");
  EXPECT_STREQ (gst_plugin_get_name (plugin), "wildmidi");
  EXPECT_STREQ (gst_plugin_get_description (plugin), "Wildmidi Plugin");
  EXPECT_STREQ (gst_plugin_get_version (plugin), "1.12.0");
  EXPECT_STREQ (gst_plugin_get_license (plugin), "GPL");
  EXPECT_STREQ (gst_plugin_get_origin (plugin), "Unknown package origin");
  EXPECT_STREQ (gst_plugin_get_release_date_string (plugin), "2017-05-04");
  EXPECT_EQ (gst_plugin_feature_get_rank (GST_PLUGIN_FEATURE (factory)), GST_RANK_SECONDARY);
  EXPECT_STREQ (gst_element_factory_get_metadata (factory, GST_ELEMENT_METADATA_LONGNAME), "WildMidi");
  EXPECT_STREQ (
      gst_element_factory_get_metadata (factory, GST_ELEMENT_METADATA_KLASS), "Codec/Decoder/Audio");
  EXPECT_STREQ (gst_element_factory_get_metadata (factory, GST_ELEMENT_METADATA_DESCRIPTION),
      "Midi Synthesizer Element");
  gst_object_unref (plugin);
  gst_object_unref (factory);
}

/* The registry holds our plug-ins and the chosen system ones only: no other
   audio decoder can stand in for ours. */
TEST_F (Munota, RegistrySeesOnlyTheChosenPlugins)
{
  GList *plugins = gst_registry_get_plugin_list (gst_registry_get ());
  std::vector<std::string> names;
  for (GList *l = plugins; l != nullptr; l = l->next)
    {
      GstPlugin *plugin = GST_PLUGIN (l->data);
      const gchar *file = gst_plugin_get_filename (plugin);
      if (file == nullptr)
        continue; /* GStreamer's own static features */
      std::string path = file;
      // rfind from position 0 is a prefix test. The slash at the end keeps a sibling directory
      // whose name merely begins alike from matching.
      bool ours = path.rfind (MEDIA_GST_PLUGIN_DIR "/", 0) == 0;
      bool chosen = path.rfind (media_test::work_dir () + "/", 0) == 0;
      EXPECT_TRUE (ours || chosen) << path;
      names.push_back (gst_plugin_get_name (plugin));
    }
  gst_plugin_list_free (plugins);
  // The registry's order is not part of the contract, so the names are sorted before they are
  // compared with a sorted list.
  std::sort (names.begin (), names.end ());
  EXPECT_EQ (
      names, (std::vector<std::string>{ "app", "audioparsers", "coreelements", "mudeca", "wildmidi" }));

  // Rank NONE is the lowest limit, so decoders that automatic plugging would pass over are listed
  // too.
  GList *decoders = gst_element_factory_list_get_elements (
      GST_ELEMENT_FACTORY_TYPE_DECODER | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO, GST_RANK_NONE);
  std::vector<std::string> found;
  for (GList *l = decoders; l != nullptr; l = l->next)
    found.push_back (GST_OBJECT_NAME (l->data));
  gst_plugin_feature_list_free (decoders);
  std::sort (found.begin (), found.end ());
  EXPECT_EQ (found, (std::vector<std::string>{ "mudeca", "wildmidi" }));
}

/* Pull mode reads the file from filesrc; a queue in front makes upstream
   push. */
TEST_F (Munota, RendersSongInPullAndPushMode)
{
  for (const char *element : { "wildmidi", "queue ! wildmidi" })
    {
      SCOPED_TRACE (element);
      PipelineRun run = media_test::run_pipeline (pipeline (element));
      ASSERT_EQ (run.error, "");
      ASSERT_TRUE (run.eos);
      ASSERT_NE (run.caps, nullptr);
      GstStructure *s = gst_caps_get_structure (run.caps, 0);
      EXPECT_STREQ (gst_structure_get_string (s, "format"), "S16LE");
      int value = 0;
      EXPECT_TRUE (gst_structure_get_int (s, "rate", &value));
      EXPECT_EQ (value, rate);
      EXPECT_TRUE (gst_structure_get_int (s, "channels", &value));
      EXPECT_EQ (value, 2);

      // Running count of frames seen so far. Each buffer must start exactly where the one before
      // it ended.
      guint64 frames = 0;
      for (GstBuffer *buffer : run.buffers)
        {
          gsize size = gst_buffer_get_size (buffer);
          // 1024 bytes are 256 stereo frames of 4 bytes. A shorter buffer is accepted, but not one
          // that splits a frame.
          ASSERT_LE (size, 1024u);
          ASSERT_EQ (size % 4, 0u);
          ASSERT_EQ (GST_BUFFER_OFFSET (buffer), frames);
          // Times are derived from the total frame count, not by adding up durations, so rounding
          // cannot build up. Frame 256 is at 5804988 ns, rounded down.
          ASSERT_EQ (GST_BUFFER_PTS (buffer), gst_util_uint64_scale_int (frames, GST_SECOND, rate));
          frames += size / 4;
          ASSERT_EQ (GST_BUFFER_OFFSET_END (buffer), frames);
          // The duration must reach to the next buffer's rounded start. A duration computed from
          // the size alone could be 1 ns off and leave a gap.
          ASSERT_EQ (GST_BUFFER_PTS (buffer) + GST_BUFFER_DURATION (buffer),
              gst_util_uint64_scale_int (frames, GST_SECOND, rate));
        }
      // Both seconds of the song must be there, less two frames for rounding: at least 88198. More
      // is accepted, as the synthesiser may render on after the note off.
      EXPECT_GE (frames, guint64 (2 * rate - 2));
      std::vector<int16_t> pcm = samples (run.bytes ());
      // The windows keep clear of the note's edges: 0 to 0.9 s must be silent, and 1.05 to 1.9 s
      // must sound.
      EXPECT_LT (rms (pcm, 0, rate * 9 / 10), 1.0);
      EXPECT_GT (rms (pcm, rate * 105 / 100, rate * 19 / 10), 300.0);
    }
}

// The data begins with the MIDI header tag, but plain text follows where the header's length and
// fields belong.
TEST_F (Munota, UnparsableDataIsADecodeErrorWithoutOutput)
{
  std::string path = media_test::write_file ("bad.mid", "MThd this is no song at all, only text");
  PipelineRun run
      = media_test::run_pipeline ("filesrc location=" + path + " ! wildmidi ! appsink name=sink sync=false");
  // The message is looked for in the error's debug text, which is also printed when it is not
  // found.
  EXPECT_NE (run.error_debug.find ("Unable to parse midi data"), std::string::npos) << run.error_debug;
  EXPECT_TRUE (run.buffers.empty ());
}

// The element is never put in a pipeline or started, so it has no song to answer from; queries and
// seeks must return false and not crash or block.
TEST_F (Munota, QueriesFailBeforeTheSongIsOpen)
{
  GstElement *element = gst_element_factory_make ("wildmidi", nullptr);
  ASSERT_NE (element, nullptr);
  GstPad *src = gst_element_get_static_pad (element, "src");
  gint64 value;
  EXPECT_FALSE (gst_pad_query_position (src, GST_FORMAT_TIME, &value));
  EXPECT_FALSE (gst_pad_query_duration (src, GST_FORMAT_TIME, &value));
  GstEvent *seek = gst_event_new_seek (
      1.0, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, GST_SEEK_TYPE_SET, 0, GST_SEEK_TYPE_NONE, -1);
  // Sending passes ownership of the event to the pad even when it is refused, so it is not
  // released here.
  EXPECT_FALSE (gst_pad_send_event (src, seek));
  gst_object_unref (src);
  gst_object_unref (element);
}

/* A prerolled pipeline with the element named "synth". */
class Prerolled : public Munota {
protected:
  // Each of the three is a reference owned by the fixture. They start as null so that TearDown can
  // tell how far SetUp came.
  GstElement *pipe = nullptr;
  GstElement *sink = nullptr;
  GstPad *src = nullptr;

  void
  SetUp () override
  {
    Munota::SetUp ();
    pipe = gst_parse_launch (pipeline ("wildmidi name=synth").c_str (), nullptr);
    ASSERT_NE (pipe, nullptr);
    sink = gst_bin_get_by_name (GST_BIN (pipe), "sink");
    GstElement *synth = gst_bin_get_by_name (GST_BIN (pipe), "synth");
    src = gst_element_get_static_pad (synth, "src");
    // The pipeline keeps the element alive, so this extra reference can go while the pad is still
    // in use.
    gst_object_unref (synth);
    // PAUSED makes data flow until the sink holds one buffer, so by then the song is open and
    // queries can be answered. The change is asynchronous, hence the wait without a time limit on
    // the next line.
    gst_element_set_state (pipe, GST_STATE_PAUSED);
    ASSERT_EQ (gst_element_get_state (pipe, nullptr, nullptr, GST_CLOCK_TIME_NONE), GST_STATE_CHANGE_SUCCESS);
  }

  // Googletest calls this even when an assertion in SetUp failed, hence the null checks. The state
  // goes to NULL first, which stops the streaming thread before the references are dropped.
  void
  TearDown () override
  {
    if (pipe != nullptr)
      gst_element_set_state (pipe, GST_STATE_NULL);
    if (src != nullptr)
      gst_object_unref (src);
    if (sink != nullptr)
      gst_object_unref (sink);
    if (pipe != nullptr)
      gst_object_unref (pipe);
  }
};

TEST_F (Prerolled, AnswersQueriesInTime)
{
  gint64 duration = 0, position = -1;
  ASSERT_TRUE (gst_pad_query_duration (src, GST_FORMAT_TIME, &duration));
  // The limits are loose because the exact length depends on the synthesiser: about two seconds at
  // least, with room for sound after the note off.
  EXPECT_GE (duration, gint64 (2 * GST_SECOND - GST_MSECOND));
  EXPECT_LT (duration, gint64 (5 * GST_SECOND));
  ASSERT_TRUE (gst_pad_query_position (src, GST_FORMAT_TIME, &position));
  EXPECT_GE (position, 0);
  EXPECT_LE (position, duration);

  GstQuery *query = gst_query_new_seeking (GST_FORMAT_TIME);
  ASSERT_TRUE (gst_pad_query (src, query));
  GstFormat format;
  gboolean seekable;
  gint64 start, end;
  gst_query_parse_seeking (query, &format, &seekable, &start, &end);
  // Asked in time, the element answers in its native unit, frames. The end is therefore compared
  // with the duration converted to frames, with one frame allowed for rounding.
  EXPECT_EQ (format, GST_FORMAT_DEFAULT);
  EXPECT_TRUE (seekable);
  EXPECT_EQ (start, 0);
  EXPECT_NEAR (end, gst_util_uint64_scale_int (duration, rate, GST_SECOND), 1);
  gst_query_unref (query);

  query = gst_query_new_formats ();
  ASSERT_TRUE (gst_pad_query (src, query));
  guint n = 0;
  gst_query_parse_n_formats (query, &n);
  // Must be fatal, because the loop below writes n entries into an array of three.
  ASSERT_EQ (n, 3u);
  GstFormat formats[3];
  for (guint i = 0; i < n; i++)
    gst_query_parse_nth_format (query, i, &formats[i]);
  EXPECT_EQ (formats[0], GST_FORMAT_TIME);
  EXPECT_EQ (formats[1], GST_FORMAT_BYTES);
  EXPECT_EQ (formats[2], GST_FORMAT_DEFAULT);
  gst_query_unref (query);

  query = gst_query_new_segment (GST_FORMAT_DEFAULT);
  ASSERT_TRUE (gst_pad_query (src, query));
  gdouble segment_rate;
  gst_query_parse_segment (query, &segment_rate, &format, &start, &end);
  EXPECT_EQ (segment_rate, 1.0);
  EXPECT_EQ (format, GST_FORMAT_DEFAULT);
  EXPECT_EQ (start, 0);
  // Before any seek has set a stop the segment is open, which is reported as -1.
  EXPECT_EQ (end, -1);
  gst_query_unref (query);
}

TEST_F (Prerolled, ConvertsBetweenFormats)
{
  // One second is 44100 frames or 44100 * 4 = 176400 bytes. Part frames round down (7 bytes are 1
  // frame), -1 stays -1 as "unknown", and equal formats pass a value through even when 5 bytes are
  // no whole number of frames. For refused conversions the expected value is not looked at.
  struct Case {
    GstFormat from;
    gint64 value;
    GstFormat to;
    gboolean ok;
    gint64 expected;
  } cases[] = {
    { GST_FORMAT_BYTES, 176400, GST_FORMAT_TIME, TRUE, GST_SECOND },
    { GST_FORMAT_BYTES, 7, GST_FORMAT_DEFAULT, TRUE, 1 },
    { GST_FORMAT_TIME, GST_SECOND / 2, GST_FORMAT_DEFAULT, TRUE, 22050 },
    { GST_FORMAT_TIME, GST_SECOND, GST_FORMAT_BYTES, TRUE, 176400 },
    { GST_FORMAT_DEFAULT, 441, GST_FORMAT_TIME, TRUE, GST_SECOND / 100 },
    { GST_FORMAT_DEFAULT, -1, GST_FORMAT_TIME, TRUE, -1 },
    { GST_FORMAT_BYTES, 5, GST_FORMAT_BYTES, TRUE, 5 },
    { GST_FORMAT_BUFFERS, 5, GST_FORMAT_TIME, FALSE, 0 },
    { GST_FORMAT_TIME, 5, GST_FORMAT_PERCENT, FALSE, 0 },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (::testing::Message () << gst_format_get_name (c.from) << " " << c.value << " to "
                                          << gst_format_get_name (c.to));
      gint64 out = 0;
      ASSERT_EQ (gst_pad_query_convert (src, c.from, c.value, c.to, &out), c.ok);
      if (c.ok)
        {
          EXPECT_EQ (out, c.expected);
        }
    }
}

/* Seeks in each format the element converts land on the same frame; the
   first buffer after the seek is marked DISCONT and starts there; other
   formats are refused. */
TEST_F (Prerolled, SeeksInTimeBytesAndFrames)
{
  // The byte offset 100002 lies in the middle of a frame: divided by 4 it is 25000.5, and the seek
  // must land on 25000.
  struct Case {
    GstFormat format;
    gint64 start;
    guint64 frame;
  } cases[] = {
    { GST_FORMAT_TIME, GST_SECOND, 44100 },
    { GST_FORMAT_BYTES, 176400, 44100 },
    { GST_FORMAT_BYTES, 100002, 25000 },
    { GST_FORMAT_DEFAULT, 50000, 50000 },
  };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (gst_format_get_name (c.format));
      // The flush throws away what was prerolled at the old position, so the next sample pulled
      // comes from after the seek.
      ASSERT_TRUE (gst_element_seek_simple (pipe, c.format, GstSeekFlags (GST_SEEK_FLAG_FLUSH), c.start));
      // In PAUSED the sink holds on to its first buffer and blocks; PLAYING lets that one and the
      // following ones through.
      gst_element_set_state (pipe, GST_STATE_PLAYING);
      GstSample *sample = media_test::pull (sink);
      ASSERT_NE (sample, nullptr);
      GstBuffer *buffer = gst_sample_get_buffer (sample);
      EXPECT_TRUE (GST_BUFFER_FLAG_IS_SET (buffer, GST_BUFFER_FLAG_DISCONT));
      EXPECT_EQ (GST_BUFFER_OFFSET (buffer), c.frame);
      EXPECT_EQ (GST_BUFFER_PTS (buffer), gst_util_uint64_scale_int (c.frame, GST_SECOND, rate));
      gst_sample_unref (sample);
      sample = media_test::pull (sink);
      ASSERT_NE (sample, nullptr);
      // The mark belongs to the jump alone, so the second buffer must no longer carry it.
      EXPECT_FALSE (GST_BUFFER_FLAG_IS_SET (gst_sample_get_buffer (sample), GST_BUFFER_FLAG_DISCONT));
      gst_sample_unref (sample);
      gst_element_set_state (pipe, GST_STATE_PAUSED);
      // Waits until the pipeline has settled in PAUSED, so that the next case does not seek in the
      // middle of a state change.
      gst_element_get_state (pipe, nullptr, nullptr, GST_CLOCK_TIME_NONE);
    }

  GstEvent *refused = gst_event_new_seek (
      1.0, GST_FORMAT_BUFFERS, GST_SEEK_FLAG_FLUSH, GST_SEEK_TYPE_SET, 3, GST_SEEK_TYPE_NONE, -1);
  EXPECT_FALSE (gst_pad_send_event (src, refused));
  /* A stop given alone converts like a start.  (First back to the start,
     prerolled, so that the position lies before the new stop.) */
  ASSERT_TRUE (gst_element_seek_simple (pipe, GST_FORMAT_DEFAULT, GST_SEEK_FLAG_FLUSH, 0));
  gst_element_get_state (pipe, nullptr, nullptr, GST_CLOCK_TIME_NONE);
  // Start type NONE leaves the start alone. The stop of 320000 bytes has to appear as 80000 frames
  // in the segment query below.
  GstEvent *stop_only = gst_event_new_seek (
      1.0, GST_FORMAT_BYTES, GST_SEEK_FLAG_FLUSH, GST_SEEK_TYPE_NONE, 0, GST_SEEK_TYPE_SET, 4 * 80000);
  EXPECT_TRUE (gst_pad_send_event (src, stop_only));
  GstQuery *query = gst_query_new_segment (GST_FORMAT_DEFAULT);
  ASSERT_TRUE (gst_pad_query (src, query));
  gint64 stop = 0;
  gst_query_parse_segment (query, nullptr, nullptr, nullptr, &stop);
  EXPECT_EQ (stop, 80000);
  gst_query_unref (query);
  /* A stop before the start is refused. */
  refused = gst_event_new_seek (
      1.0, GST_FORMAT_DEFAULT, GST_SEEK_FLAG_FLUSH, GST_SEEK_TYPE_SET, 60000, GST_SEEK_TYPE_SET, 100);
  EXPECT_FALSE (gst_pad_send_event (src, refused));
}

/* After a seek to just before the note the sound starts with it; position
   follows the seek.  (A seek restarts the synthesiser's notes, so one into
   the middle of the note would be silent.) */
TEST_F (Prerolled, SeekBeforeTheNoteSoundsWithIt)
{
  // 0.95 s is frame 41895, which is 2205 frames before the note on at 44100.
  ASSERT_TRUE (gst_element_seek_simple (pipe, GST_FORMAT_TIME, GST_SEEK_FLAG_FLUSH, GST_SECOND * 95 / 100));
  gint64 position = 0;
  ASSERT_TRUE (gst_pad_query_position (src, GST_FORMAT_TIME, &position));
  // One nanosecond is allowed for the way from time to frames and back.
  EXPECT_GE (position, gint64 (GST_SECOND * 95 / 100) - 1);
  gst_element_set_state (pipe, GST_STATE_PLAYING);
  std::string bytes;
  // 40 blocks of 256 frames are 10240 frames, or about 0.23 s: the short silence and then some
  // 8000 frames of the note. The silence lowers the average, yet it must stay above the limit.
  for (int i = 0; i < 40; i++)
    {
      GstSample *sample = media_test::pull (sink);
      ASSERT_NE (sample, nullptr);
      GstMapInfo map;
      gst_buffer_map (gst_sample_get_buffer (sample), &map, GST_MAP_READ);
      bytes.append (reinterpret_cast<const char *> (map.data), map.size);
      // The bytes have been copied by now. The buffer belongs to the sample, so it has to be
      // unmapped before the sample is released.
      gst_buffer_unmap (gst_sample_get_buffer (sample), &map);
      gst_sample_unref (sample);
    }
  EXPECT_GT (rms (samples (bytes), 0, bytes.size () / 4), 300.0);
}

TEST_F (Munota, PropertiesDefaultToTrueAndChangeTheSound)
{
  GstElement *element = gst_element_factory_make ("wildmidi", nullptr);
  for (const char *name : { "linear-volume", "high-quality" })
    {
      // Starts as FALSE, so a read that leaves the variable untouched fails the check.
      gboolean value = FALSE;
      g_object_get (element, name, &value, nullptr);
      EXPECT_TRUE (value) << name;
    }
  gst_object_unref (element);

  // Reference with both properties at their defaults; each is then switched off by itself. A
  // difference means something because rendering is repeatable, which the next test relies on by
  // comparing two runs byte for byte.
  PipelineRun plain = media_test::run_pipeline (pipeline ());
  ASSERT_EQ (plain.error, "");
  for (const char *element : { "wildmidi linear-volume=false", "wildmidi high-quality=false" })
    {
      PipelineRun other = media_test::run_pipeline (pipeline (element));
      ASSERT_EQ (other.error, "");
      EXPECT_NE (other.bytes (), plain.bytes ()) << element;
    }
}

/* A property changed while the song plays changes the blocks rendered after
   the change, and none before it. */
TEST_F (Munota, PropertyChangeDuringPlaybackAppliesToLaterBlocks)
{
  PipelineRun plain = media_test::run_pipeline (pipeline ());
  ASSERT_EQ (plain.error, "");
  std::string reference = plain.bytes ();

  GstElement *pipe = gst_parse_launch (pipeline ("wildmidi name=synth").c_str (), nullptr);
  GstElement *sink = gst_bin_get_by_name (GST_BIN (pipe), "sink");
  GstElement *synth = gst_bin_get_by_name (GST_BIN (pipe), "synth");
  // With room for one buffer the sink holds the element back until the test pulls. Without this
  // limit much or all of the song could be rendered before the property changes.
  g_object_set (sink, "max-buffers", 1, nullptr);
  gst_element_set_state (pipe, GST_STATE_PLAYING);
  std::string before, after;
  /* Past the start of the note (1 s = 172 blocks of 256 frames). */
  for (int i = 0; i < 200; i++)
    {
      GstSample *sample = media_test::pull (sink);
      ASSERT_NE (sample, nullptr);
      GstMapInfo map;
      gst_buffer_map (gst_sample_get_buffer (sample), &map, GST_MAP_READ);
      before.append (reinterpret_cast<const char *> (map.data), map.size);
      gst_buffer_unmap (gst_sample_get_buffer (sample), &map);
      gst_sample_unref (sample);
    }
  g_object_set (synth, "linear-volume", FALSE, nullptr);
  // Drains the rest of the song, until pull returns null.
  while (GstSample *sample = media_test::pull (sink))
    {
      GstMapInfo map;
      gst_buffer_map (gst_sample_get_buffer (sample), &map, GST_MAP_READ);
      after.append (reinterpret_cast<const char *> (map.data), map.size);
      gst_buffer_unmap (gst_sample_get_buffer (sample), &map);
      gst_sample_unref (sample);
    }
  gst_element_set_state (pipe, GST_STATE_NULL);
  gst_object_unref (synth);
  gst_object_unref (sink);
  gst_object_unref (pipe);

  ASSERT_GE (reference.size (), before.size ());
  EXPECT_EQ (before, reference.substr (0, before.size ()));
  // The change may alter sample values but not the length, so nothing is lost or rendered twice.
  EXPECT_EQ (before.size () + after.size (), reference.size ());
  /* Up to one block queued in the sink and one being rendered were made
     before the change. */
  size_t settled = before.size () + 4 * 1024;
  // Makes sure there is sound left to compare, and keeps substr from being called with a start
  // past the end, which would throw.
  ASSERT_GT (reference.size (), settled);
  EXPECT_NE (after.substr (4 * 1024), reference.substr (settled));
}

/* The configuration search, seen from the host's inspection tool with its
   own environment. */
struct Inspection {
  // Stays -1 if the tool could not be started, so it is not mistaken for a successful exit.
  int status = -1;
  std::string out, err;
};

// Runs the inspection tool on the element in a child process and collects its exit status and both
// output streams. A null wildmidi_cfg leaves the variable unset, which differs from setting it to
// a path that cannot be read.
Inspection
inspect (const std::string &home, const char *wildmidi_cfg)
{
  // A registry file inside the given home keeps the child from using results cached for another
  // one, so the plug-in is loaded and its configuration search is logged.
  std::string registry = home + "/registry.bin";
  // An empty directory as system path keeps installed plug-ins out of the child's registry.
  std::string empty = home + "/no-plugins";
  g_mkdir_with_parents (empty.c_str (), 0700);
  // This is the child's whole environment: nothing is inherited, so the caller's own variables
  // cannot affect the search. The debug setting makes the element log the paths it tries, which
  // the tests look for in the error output.
  std::vector<std::string> env = {
    "PATH=/usr/bin:/bin",
    "HOME=" + home,
    "GST_REGISTRY_1_0=" + registry,
    "GST_PLUGIN_SYSTEM_PATH_1_0=" + empty,
    "GST_PLUGIN_PATH_1_0=" MEDIA_GST_PLUGIN_DIR,
    "GST_DEBUG=wildmidi:5",
    "GST_DEBUG_NO_COLOR=1",
  };
  if (wildmidi_cfg != nullptr)
    env.push_back (std::string ("WILDMIDI_CFG=") + wildmidi_cfg);
  // The pointers lead into the strings of env, so env must be complete before this loop and
  // outlive the call below. The list ends with a null pointer, as the spawn call requires.
  std::vector<char *> envp;
  for (std::string &e : env)
    envp.push_back (e.data ());
  envp.push_back (nullptr);
  char *argv[] = { const_cast<char *> (MEDIA_GST_INSPECT), const_cast<char *> ("wildmidi"), nullptr };
  Inspection result;
  gchar *out = nullptr, *err = nullptr;
  GError *error = nullptr;
  if (!g_spawn_sync (
          nullptr, argv, envp.data (), G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &result.status, &error))
    {
      // Marks the test as failed but lets it go on with the empty result; out and err are not set
      // in this case.
      ADD_FAILURE () << error->message;
      g_error_free (error);
      return result;
    }
  result.out = out;
  result.err = err;
  g_free (out);
  g_free (err);
  return result;
}

// Gives each test a home of its own under the work directory. Use a different name for each test,
// since configuration and registry files are left in it.
std::string
new_home (const char *name)
{
  std::string home = media_test::work_dir () + "/" + name;
  g_mkdir_with_parents (home.c_str (), 0700);
  return home;
}

TEST_F (Munota, UnreadableConfigurationVariableFallsBackToHomeFile)
{
  std::string home = new_home ("home-with-rc");
  std::string rc = home + "/.wildmidirc";
  // The home file just refers to the real patch configuration by a source line, so a successful
  // load shows that it was read.
  std::string text = "source " MEDIA_FREEPATS_CFG "\n";
  g_file_set_contents (rc.c_str (), text.c_str (), -1, nullptr);

  Inspection result = inspect (home, "/nonexistent/wildmidi.cfg");
  EXPECT_EQ (result.status, 0) << result.err;
  EXPECT_NE (result.out.find ("Midi Synthesizer Element"), std::string::npos);
  size_t first = result.err.find ("trying /nonexistent/wildmidi.cfg");
  size_t second = result.err.find ("trying " + rc);
  ASSERT_NE (first, std::string::npos) << result.err;
  ASSERT_NE (second, std::string::npos) << result.err;
  // The order in the log is the order of the search: the variable's path first, then the home
  // file.
  EXPECT_LT (first, second);
  // Once the home file works, the search must stop before the system-wide paths.
  EXPECT_EQ (result.err.find ("trying /etc/wildmidi.cfg"), std::string::npos);
}

TEST_F (Munota, WithoutConfigurationThePluginDoesNotLoad)
{
  // Any of these files would let the plug-in load after all, and the child cannot be kept from
  // seeing them, so the test is skipped where one is readable.
  for (const char *path : { "/etc/wildmidi.cfg", "/etc/wildmidi/wildmidi.cfg", "/etc/timidity.cfg",
           "/etc/timidity/timidity.cfg" })
    if (g_access (path, R_OK) == 0)
      GTEST_SKIP () << "this machine has a system-wide patch configuration " << path;
  Inspection result = inspect (new_home ("home-without-rc"), nullptr);
  EXPECT_NE (result.status, 0);
  EXPECT_NE (result.err.find ("trying (NULL)"), std::string::npos) << result.err;
  // The last of the system-wide paths in the list above; seeing it in the log shows that the
  // search ran on to there before giving up.
  EXPECT_NE (result.err.find ("trying /etc/timidity/timidity.cfg"), std::string::npos);
  EXPECT_NE (result.err.find ("no config file, can't initialise"), std::string::npos);
  EXPECT_NE (result.err.find ("Can't initialize wildmidi"), std::string::npos);
}

} // namespace
