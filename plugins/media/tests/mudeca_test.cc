/* The MP3 decoder element: MP3 files encoded here from a sine wave,
   decoded through the element in a real pipeline and compared with an
   independent decoder; the element's edge cases driven through a test
   harness. */
#include "gst-test-env.h"

#include <gst/check/gstharness.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

using media_test::PipelineRun;

namespace {

struct Encoded {
  std::string path;
  std::string reference; /* the independent decoder's PCM */
};

// The command goes to the shell inside single quotes, so it may redirect its output but must not
// contain a single quote. A failed start records a test failure and returns an empty string; a
// failing exit status is recorded too, yet the output is still returned.
std::string
run_command (const std::string &command)
{
  gchar *out = nullptr, *err = nullptr;
  gint status = -1;
  GError *error = nullptr;
  std::string cmd = "/bin/sh -c '" + command + "'";
  if (!g_spawn_command_line_sync (cmd.c_str (), &out, &err, &status, &error))
    {
      ADD_FAILURE () << error->message;
      g_error_free (error);
      return "";
    }
  EXPECT_TRUE (g_spawn_check_wait_status (status, nullptr)) << command << ": " << err;
  std::string result = out;
  g_free (out);
  g_free (err);
  return result;
}

/* Two seconds of a sine wave at RATE with CHANNELS, encoded without an
   information frame, and decoded without gap removal by the command-line
   decoder. */
const Encoded &
encoded (int rate, int channels)
{
  // Tests hold references into this map while entries are added; std::map leaves its nodes in
  // place, so those stay valid.
  static std::map<std::pair<int, int>, Encoded> cache;
  auto key = std::make_pair (rate, channels);
  auto it = cache.find (key);
  if (it != cache.end ())
    return it->second;
  std::string raw;
  for (int i = 0; i < 2 * rate; i++)
    for (int c = 0; c < channels; c++)
      {
        // Two pitches tell the channels apart, so swapped channels would show up in the
        // comparison. The amplitude of 10000 fits well inside 16 bits.
        auto v = int16_t (10000 * std::sin (2 * M_PI * (c == 0 ? 440.0 : 550.0) * i / rate));
        raw.append (reinterpret_cast<const char *> (&v), 2);
      }
  std::string name = "sine-" + std::to_string (rate) + "-" + std::to_string (channels);
  std::string in = media_test::write_file (name + ".raw", raw);
  Encoded e;
  e.path = media_test::work_dir () + "/" + name + ".mp3";
  // The encoder takes the rate in kHz: 44100 becomes 44.100000.
  run_command (std::string (MEDIA_LAME) + " --quiet -r -s " + std::to_string (rate / 1000.0)
               + " --bitwidth 16 --signed" + " --little-endian -m " + (channels == 1 ? "m" : "s") + " -t "
               + in + " " + e.path);
  std::string ref = media_test::work_dir () + "/" + name + ".ref";
  run_command (std::string (MEDIA_MPG123) + " -q --no-gapless -s " + e.path + " > " + ref);
  gchar *data = nullptr;
  gsize size = 0;
  g_file_get_contents (ref.c_str (), &data, &size, nullptr);
  e.reference.assign (data, size);
  g_free (data);
  // The assignment yields the map's element, so the reference returned is not to the local e.
  return cache[key] = e;
}

// Compares 16-bit samples over the shorter length, so a missing tail goes unnoticed here and
// callers compare the sizes first. Samples 100 and 98 give 2; an empty input gives 0.
int
worst_difference (const std::string &a, const std::string &b)
{
  std::vector<int16_t> x (a.size () / 2), y (b.size () / 2);
  std::memcpy (x.data (), a.data (), x.size () * 2);
  std::memcpy (y.data (), b.data (), y.size () * 2);
  int worst = 0;
  for (size_t i = 0; i < x.size () && i < y.size (); i++)
    worst = std::max (worst, std::abs (x[i] - y[i]));
  return worst;
}

/* The parsed frames of an MP3 file, as the real parser delivers them. */
std::vector<GstBuffer *>
parsed_frames (const std::string &path)
{
  PipelineRun run = media_test::run_pipeline (
      "filesrc location=" + path + " ! mpegaudioparse ! appsink name=sink sync=false");
  EXPECT_TRUE (run.eos);
  // The run drops its own references when it goes out of scope, so each buffer gets another one;
  // the caller must release them.
  std::vector<GstBuffer *> frames;
  for (GstBuffer *buffer : run.buffers)
    frames.push_back (gst_buffer_ref (buffer));
  return frames;
}

class Mudeca : public ::testing::Test {
protected:
  void
  SetUp () override
  {
    media_test::init_gstreamer ();
  }
};

TEST_F (Mudeca, ElementFoundIsOurs)
{
  GstElementFactory *factory = gst_element_factory_find ("mudeca");
  ASSERT_NE (factory, nullptr);
  GstPlugin *plugin = gst_plugin_feature_get_plugin (GST_PLUGIN_FEATURE (factory));
  ASSERT_NE (plugin, nullptr);
  // The file name proves that the factory comes from the build folder, not from an installed
  // plug-in of the same name.
  EXPECT_STREQ (gst_plugin_get_filename (plugin), MEDIA_GST_PLUGIN_DIR "/libgstmudeca.so");
  EXPECT_STREQ (gst_plugin_get_name (plugin), "mudeca");
  EXPECT_STREQ (gst_plugin_get_description (plugin), "ACM MP3 Decoder");
  EXPECT_STREQ (gst_plugin_get_version (plugin), "1.12.0");
  EXPECT_STREQ (gst_plugin_get_license (plugin), "LGPL");
  EXPECT_STREQ (gst_plugin_get_release_date_string (plugin), "2017-05-04");
  EXPECT_EQ (gst_plugin_feature_get_rank (GST_PLUGIN_FEATURE (factory)), GST_RANK_PRIMARY);
  EXPECT_STREQ (gst_element_factory_get_metadata (factory, GST_ELEMENT_METADATA_LONGNAME), "ACM MP3 decoder");
  EXPECT_STREQ (gst_element_factory_get_metadata (factory, GST_ELEMENT_METADATA_DESCRIPTION),
      "Decode MP3 using ACM decoder");
  bool found_sink = false;
  // The caps are compared as parsed sets, so the spacing in this text does not matter.
  GstCaps *expected = gst_caps_from_string ("audio/mpeg, mpegversion = (int)1, layer = (int)3, rate = (int){ "
                                            "8000, 11025, 12000, 16000, 22050, 24000,               32000, "
                                            "44100, 48000 }, channels = (int)[1,2], parsed = (boolean) true");
  for (const GList *l = gst_element_factory_get_static_pad_templates (factory); l != nullptr; l = l->next)
    {
      auto *templ = static_cast<GstStaticPadTemplate *> (l->data);
      if (templ->direction != GST_PAD_SINK)
        continue;
      found_sink = true;
      GstCaps *caps = gst_static_caps_get (&templ->static_caps);
      EXPECT_TRUE (gst_caps_is_equal (caps, expected));
      gst_caps_unref (caps);
    }
  gst_caps_unref (expected);
  // Without this the test would pass if the element had no sink template, as the check inside the
  // loop would not run.
  EXPECT_TRUE (found_sink);
  gst_object_unref (plugin);
  gst_object_unref (factory);
}

// The rates cover three MPEG audio versions: 44100 and 48000 are MPEG-1, 22050 is MPEG-2 and 8000
// is the 2.5 extension. Channel counts vary as well.
TEST_F (Mudeca, DecodesLikeAnIndependentDecoder)
{
  struct Case {
    int rate, channels;
  } cases[] = { { 44100, 2 }, { 48000, 1 }, { 22050, 2 }, { 8000, 1 } };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (::testing::Message () << c.rate << " Hz, " << c.channels);
      const Encoded &e = encoded (c.rate, c.channels);
      PipelineRun run = media_test::run_pipeline (
          "filesrc location=" + e.path + " ! mpegaudioparse ! mudeca ! appsink name=sink sync=false");
      ASSERT_EQ (run.error, "");
      ASSERT_TRUE (run.eos);
      ASSERT_NE (run.caps, nullptr);
      GstStructure *s = gst_caps_get_structure (run.caps, 0);
      EXPECT_STREQ (gst_structure_get_string (s, "format"), "S16LE");
      int value = 0;
      gst_structure_get_int (s, "rate", &value);
      EXPECT_EQ (value, c.rate);
      gst_structure_get_int (s, "channels", &value);
      EXPECT_EQ (value, c.channels);

      std::string pcm = run.bytes ();
      // Guards against an empty reference: two seconds at 44100 Hz in stereo are 352800 bytes, and
      // the padding the encoder adds makes the decoded file longer.
      ASSERT_GT (e.reference.size (), size_t (2 * c.rate * c.channels * 2));
      EXPECT_EQ (pcm.size (), e.reference.size ());
      // The decoders may round differently, hence one unit of leeway in a sample.
      EXPECT_LE (worst_difference (pcm, e.reference), 1);

      /* Times start at the first frame's and follow the decoded lengths. */
      GstClockTime next = 0;
      guint64 bytes = 0;
      for (GstBuffer *buffer : run.buffers)
        {
          gsize size = gst_buffer_get_size (buffer);
          ASSERT_EQ (GST_BUFFER_PTS (buffer), next);
          // For 4608 bytes at 44100 Hz stereo, 176400 bytes a second, the duration is 26122448 ns,
          // rounded down. The next time stamp is the sum of such rounded durations, not a value
          // computed from the total length.
          ASSERT_EQ (GST_BUFFER_DURATION (buffer),
              gst_util_uint64_scale (size, GST_SECOND, c.rate * c.channels * 2));
          next += GST_BUFFER_DURATION (buffer);
          bytes += size;
        }
      EXPECT_EQ (bytes, pcm.size ());
    }
}

/* A harness around the element with the frames of one file. */
class MudecaHarness : public Mudeca {
protected:
  GstHarness *h = nullptr;
  // The fixture owns these references. A push gives a reference away, so tests push copies or
  // extra references.
  std::vector<GstBuffer *> frames;

  void
  SetUp () override
  {
    Mudeca::SetUp ();
    frames = parsed_frames (encoded (44100, 2).path);
    ASSERT_GT (frames.size (), 10u);
    h = gst_harness_new ("mudeca");
    gst_harness_play (h);
    // Stream start must precede caps and segment on a pad.
    gst_harness_push_event (h, gst_event_new_stream_start ("mp3"));
  }

  // Google Test calls this even after a fatal failure in SetUp, when h can still be null.
  void
  TearDown () override
  {
    for (GstBuffer *frame : frames)
      gst_buffer_unref (frame);
    if (h != nullptr)
      gst_harness_teardown (h);
  }

  /* Sends a caps event straight to the element, answering its result;
     the first accepted one is followed by a time segment. */
  gboolean
  caps (const char *text)
  {
    GstCaps *caps = gst_caps_from_string (text);
    gboolean res = gst_pad_send_event (GST_PAD_PEER (h->srcpad), gst_event_new_caps (caps));
    gst_caps_unref (caps);
    // A segment must follow caps, so it waits for caps that the element accepts; one is enough,
    // since later caps events leave it in force.
    if (res && !segment_sent)
      {
        GstSegment segment;
        gst_segment_init (&segment, GST_FORMAT_TIME);
        gst_harness_push_event (h, gst_event_new_segment (&segment));
        segment_sent = true;
      }
    return res;
  }
  bool segment_sent = false;

  /* Frame I without its time stamp. */
  GstBuffer *
  untimed (size_t i)
  {
    // The copy has its own time stamps and flags, so the shared frame stays as the parser made it.
    // Clearing DISCONT matters because that flag lets a buffer re-anchor the output times.
    GstBuffer *buffer = gst_buffer_copy (frames[i]);
    GST_BUFFER_PTS (buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_DTS (buffer) = GST_CLOCK_TIME_NONE;
    GST_BUFFER_FLAG_UNSET (buffer, GST_BUFFER_FLAG_DISCONT);
    return buffer;
  }

  // Reads the caps the element has sent downstream; -1 means that there are none or that the field
  // is missing.
  int
  output_int (const char *field)
  {
    GstCaps *current = gst_pad_get_current_caps (h->sinkpad);
    int value = -1;
    if (current != nullptr)
      {
        gst_structure_get_int (gst_caps_get_structure (current, 0), field, &value);
        gst_caps_unref (current);
      }
    return value;
  }
};

#define MP3_CAPS "audio/mpeg, mpegversion=1, layer=3, parsed=true"

/* Each caps event sets up a new stream for its rate and channels.  (Caps
   without the template's rate and channels fields never reach the
   element: the pad refuses them.) */
TEST_F (MudecaHarness, EachCapsEventSetsUpANewStream)
{
  EXPECT_FALSE (caps (MP3_CAPS));
  EXPECT_FALSE (caps (MP3_CAPS ", rate=44100"));
  // The steps change the rate alone, then the channel count alone, then the rate again, so each
  // kind of change is seen.
  struct Case {
    int rate, channels;
  } cases[] = { { 44100, 2 }, { 22050, 2 }, { 22050, 1 }, { 48000, 1 } };
  for (const Case &c : cases)
    {
      std::string text
          = MP3_CAPS ", rate=" + std::to_string (c.rate) + ", channels=" + std::to_string (c.channels);
      EXPECT_TRUE (caps (text.c_str ()));
      EXPECT_EQ (output_int ("rate"), c.rate);
      EXPECT_EQ (output_int ("channels"), c.channels);
    }
  /* The last stream decodes what its caps describe. */
  const Encoded &e = encoded (48000, 1);
  std::vector<GstBuffer *> mono = parsed_frames (e.path);
  std::string pcm;
  for (GstBuffer *frame : mono)
    {
      // The push takes over the reference from parsed_frames, so mono needs no release.
      ASSERT_EQ (gst_harness_push (h, frame), GST_FLOW_OK);
      while (GstBuffer *out = gst_harness_try_pull (h))
        {
          GstMapInfo map;
          gst_buffer_map (out, &map, GST_MAP_READ);
          pcm.append (reinterpret_cast<const char *> (map.data), map.size);
          gst_buffer_unmap (out, &map);
          gst_buffer_unref (out);
        }
    }
  // No end-of-stream is sent, so the decoder may still hold the tail. More than half the reference
  // must have come out, and that part must match exactly.
  ASSERT_GT (pcm.size (), e.reference.size () / 2);
  EXPECT_EQ (pcm, e.reference.substr (0, pcm.size ()));
}

TEST_F (MudecaHarness, BufferSizeLimit)
{
  ASSERT_TRUE (caps (MP3_CAPS ", rate=44100, channels=2"));
  struct Case {
    gsize size;
    GstFlowReturn ret;
  } cases[] = { { 65536, GST_FLOW_OK }, { 65537, GST_FLOW_ERROR } };
  for (const Case &c : cases)
    {
      SCOPED_TRACE (c.size);
      GstBuffer *buffer = gst_buffer_new_allocate (nullptr, c.size, nullptr);
      // Zeros hold no MP3 sync pattern, so the size alone decides the result.
      gst_buffer_memset (buffer, 0, 0, c.size);
      EXPECT_EQ (gst_harness_push (h, buffer), c.ret);
    }
}

TEST_F (MudecaHarness, DataBeforeCapsIsNotNegotiated)
{
  GstSegment segment;
  gst_segment_init (&segment, GST_FORMAT_TIME);
  // With stream start and segment in place, caps are the one thing missing.
  gst_harness_push_event (h, gst_event_new_segment (&segment));
  EXPECT_EQ (gst_harness_push (h, gst_buffer_ref (frames[0])), GST_FLOW_NOT_NEGOTIATED);
}

/* Output stays without time stamps until a time-stamped buffer anchors
   them; a flush-stop forgets the anchor. */
TEST_F (MudecaHarness, TimestampsFollowTheFirstTimedBuffer)
{
  ASSERT_TRUE (caps (MP3_CAPS ", rate=44100, channels=2"));
  size_t i = 0;
  GstBuffer *out = nullptr;
  // A decoder can take in several frames before it gives output, so frames go in until the first
  // buffer comes out.
  while (out == nullptr && i < frames.size ())
    {
      ASSERT_EQ (gst_harness_push (h, untimed (i++)), GST_FLOW_OK);
      out = gst_harness_try_pull (h);
    }
  ASSERT_NE (out, nullptr);
  EXPECT_FALSE (GST_BUFFER_PTS_IS_VALID (out));
  gst_buffer_unref (out);
  // Emptying the queue here keeps unstamped output out of the checks that follow.
  while ((out = gst_harness_try_pull (h)) != nullptr)
    {
      EXPECT_FALSE (GST_BUFFER_PTS_IS_VALID (out));
      gst_buffer_unref (out);
    }

  GstBuffer *timed = gst_buffer_copy (frames[i++]);
  GST_BUFFER_PTS (timed) = 5 * GST_SECOND;
  ASSERT_EQ (gst_harness_push (h, timed), GST_FLOW_OK);
  GstClockTime next = 5 * GST_SECOND;
  // This frame has no time of its own, so its output must continue from the decoded lengths after
  // 5 seconds.
  ASSERT_EQ (gst_harness_push (h, untimed (i++)), GST_FLOW_OK);
  int seen = 0;
  while ((out = gst_harness_try_pull (h)) != nullptr)
    {
      EXPECT_EQ (GST_BUFFER_PTS (out), next);
      next += GST_BUFFER_DURATION (out);
      gst_buffer_unref (out);
      seen++;
    }
  EXPECT_GT (seen, 0);

  /* A later time stamp without DISCONT does not re-anchor; with DISCONT it
     does. */
  timed = gst_buffer_copy (frames[i++]);
  GST_BUFFER_PTS (timed) = 100 * GST_SECOND;
  GST_BUFFER_FLAG_UNSET (timed, GST_BUFFER_FLAG_DISCONT);
  ASSERT_EQ (gst_harness_push (h, timed), GST_FLOW_OK);
  out = gst_harness_try_pull (h);
  ASSERT_NE (out, nullptr);
  EXPECT_EQ (GST_BUFFER_PTS (out), next);
  gst_buffer_unref (out);
  timed = gst_buffer_copy (frames[i++]);
  GST_BUFFER_PTS (timed) = 100 * GST_SECOND;
  GST_BUFFER_FLAG_SET (timed, GST_BUFFER_FLAG_DISCONT);
  ASSERT_EQ (gst_harness_push (h, timed), GST_FLOW_OK);
  out = gst_harness_try_pull (h);
  ASSERT_NE (out, nullptr);
  EXPECT_EQ (GST_BUFFER_PTS (out), 100 * GST_SECOND);
  gst_buffer_unref (out);
  out = nullptr;

  // A flush also removes the segment from the pads, so a new one has to be sent before more data.
  ASSERT_TRUE (gst_harness_push_event (h, gst_event_new_flush_start ()));
  ASSERT_TRUE (gst_harness_push_event (h, gst_event_new_flush_stop (TRUE)));
  GstSegment segment;
  gst_segment_init (&segment, GST_FORMAT_TIME);
  gst_harness_push_event (h, gst_event_new_segment (&segment));
  // Output that still carries a time is dropped. If the anchor outlived the flush, no untimed
  // buffer would come, the frames would run out and the length assertion would fail.
  while (out == nullptr || GST_BUFFER_PTS_IS_VALID (out))
    {
      if (out != nullptr)
        gst_buffer_unref (out);
      ASSERT_LT (i, frames.size ());
      ASSERT_EQ (gst_harness_push (h, untimed (i++)), GST_FLOW_OK);
      out = gst_harness_try_pull (h);
    }
  EXPECT_FALSE (GST_BUFFER_PTS_IS_VALID (out));
  gst_buffer_unref (out);
}

/* End-of-stream drains the stream once, then passes on; everything the
   frames decode to has come out by then. */
TEST_F (MudecaHarness, EndOfStreamDrainsThenForwards)
{
  ASSERT_TRUE (caps (MP3_CAPS ", rate=44100, channels=2"));
  std::string pcm;
  auto take = [&] {
    while (GstBuffer *out = gst_harness_try_pull (h))
      {
        GstMapInfo map;
        gst_buffer_map (out, &map, GST_MAP_READ);
        pcm.append (reinterpret_cast<const char *> (map.data), map.size);
        gst_buffer_unmap (out, &map);
        gst_buffer_unref (out);
      }
  };
  for (GstBuffer *frame : frames)
    {
      ASSERT_EQ (gst_harness_push (h, gst_buffer_ref (frame)), GST_FLOW_OK);
      take ();
    }
  ASSERT_TRUE (gst_harness_push_event (h, gst_event_new_eos ()));
  // The drain happens inside the end-of-stream event, so the last decoded bytes are waiting now.
  take ();
  const std::string &reference = encoded (44100, 2).reference;
  EXPECT_EQ (pcm.size (), reference.size ());
  EXPECT_LE (worst_difference (pcm, reference), 1);
  GstEvent *event;
  bool eos = false;
  // The event queue also holds earlier ones such as stream start, caps and segment, so it is read
  // to the end.
  while ((event = gst_harness_try_pull_event (h)) != nullptr)
    {
      eos = eos || GST_EVENT_TYPE (event) == GST_EVENT_EOS;
      gst_event_unref (event);
    }
  EXPECT_TRUE (eos);
}

/* Bytes that are no MP3 are dropped or decode to nothing; the element goes
   on. */
TEST_F (MudecaHarness, GarbageDoesNotStopTheStream)
{
  ASSERT_TRUE (caps (MP3_CAPS ", rate=44100, channels=2"));
  guint32 state = 99;
  for (int n = 0; n < 20; n++)
    {
      GstBuffer *buffer = gst_buffer_new_allocate (nullptr, 417, nullptr);
      GstMapInfo map;
      gst_buffer_map (buffer, &map, GST_MAP_WRITE);
      for (gsize i = 0; i < map.size; i++)
        {
          state = state * 1103515245u + 12345u;
          // Bits 16 to 23 are used because the low bits of such a generator repeat quickly. The
          // first state is 1873839200, which gives the byte 176.
          map.data[i] = guint8 (state >> 16);
        }
      gst_buffer_unmap (buffer, &map);
      EXPECT_EQ (gst_harness_push (h, buffer), GST_FLOW_OK);
    }
  // Real frames must still be accepted afterwards; the flow result is checked, not the decoded
  // sound.
  for (size_t i = 0; i < 5; i++)
    EXPECT_EQ (gst_harness_push (h, gst_buffer_ref (frames[i])), GST_FLOW_OK);
}

} // namespace
