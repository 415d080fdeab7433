/* The MP3 decoder element: decodes parsed MPEG audio layer 3 frames into
   16-bit PCM through the compression manager's conversion stream. */

#include <gst/gst.h>
#include <gst/riff/riff-media.h>
#include <gst/riff/riff-read.h>
#include <kez_platform/msacm.h>

#include <cstring>

#include "media-plugins.h"

// Runs MP3 frames through one ACM stream per set of caps. A caps event makes mudeca_setup open the
// stream and prepare a single header with its source and destination blocks. mudeca_chain then
// copies each frame into the source block, converts it and lets mudeca_push_output wrap the result
// in a new buffer. End of stream drains the converter, a flush resets it, and mudeca_teardown
// releases everything before new caps or at disposal. The header and the running timestamp are
// shared by all these steps.
GST_DEBUG_CATEGORY_STATIC (mudeca_debug);
#define GST_CAT_DEFAULT mudeca_debug

namespace {

// Capacity of the source block, and so the largest frame mudeca_chain accepts. The destination
// block is sized for this much input.
constexpr DWORD mudeca_block_size = 65536;

} // namespace

G_BEGIN_DECLS

struct Mudeca {
  GstElement parent;
  GstPad *sinkpad;
  GstPad *srcpad;
  // Set at the very end of a successful setup. The chain, end-of-stream and flush code test it
  // before they touch the stream or the header.
  gboolean is_setup;
  // Its first member is a WAVEFORMATEX, whose address goes to acmStreamOpen; cbSize tells the
  // codec that the MP3 fields follow it.
  MPEGLAYER3WAVEFORMAT infmt;
  WAVEFORMATEX outfmt;
  HACMSTREAM stream;
  // Prepared once and reused for each frame, so its two blocks must stay at the same addresses
  // until it is unprepared.
  ACMSTREAMHEADER header;
  // Presentation time of the next output buffer, or GST_CLOCK_TIME_NONE while no input buffer has
  // supplied one.
  GstClockTime timestamp;
  gint rate;
  gint channels;
  // The element holds its own reference, which the teardown drops.
  GstCaps *output_caps;
};

struct MudecaClass {
  GstElementClass parent_class;
};

GType mudeca_get_type (void);

G_END_DECLS

#define MUDECA_TYPE (mudeca_get_type ())
#define MUDECA(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MUDECA_TYPE, Mudeca))

G_DEFINE_TYPE (Mudeca, mudeca, GST_TYPE_ELEMENT)

static GstStaticPadTemplate sink_template = GST_STATIC_PAD_TEMPLATE ("sink", GST_PAD_SINK, GST_PAD_ALWAYS,
    GST_STATIC_CAPS ("audio/mpeg, mpegversion = (int)1, layer = (int)3, "
                     "rate = (int){ 8000, 11025, 12000, 16000, 22050, 24000,"
                     "               32000, 44100, 48000 }, "
                     "channels = (int)[1,2], parsed = (boolean) true"));

static GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE ("src", GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS ("audio/x-raw, depth = (int)16, width = (int)16, "
                     "endianness = (int)1234, signed = (boolean)TRUE, "
                     "channels = (int) [1,2], rate = (int)[1, MAX]"));

// Copes with a half-built stream as well as a complete one, since mudeca_setup also calls it on
// failure. It ends with a zeroed header and a null stream, so the next setup starts from the same
// state as a new element.
static void
mudeca_teardown (Mudeca *self)
{
  gst_caps_replace (&self->output_caps, NULL);
  // The header has to be unprepared while the stream is still open and its blocks still exist. If
  // preparation was not reached, the flag is clear and this step is skipped.
  if (self->header.fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)
    acmStreamUnprepareHeader (self->stream, &self->header, 0);
  // g_free accepts NULL, which is what pbDst holds when the size query failed.
  g_free (self->header.pbSrc);
  g_free (self->header.pbDst);
  memset (&self->header, 0, sizeof self->header);
  if (self->stream != NULL)
    acmStreamClose (self->stream, 0);
  self->stream = NULL;
  self->timestamp = GST_CLOCK_TIME_NONE;
  self->is_setup = FALSE;
}

// Turns the sink caps into an open stream, a prepared header and caps on the source pad. On
// failure is_setup stays FALSE, so mudeca_chain refuses the buffers that follow.
static gboolean
mudeca_setup (Mudeca *self, GstCaps *caps)
{
  GstStructure *structure = gst_caps_get_structure (caps, 0);
  gst_structure_get_int (structure, "channels", &self->channels);
  gst_structure_get_int (structure, "rate", &self->rate);

  // New caps may arrive in mid-stream. The old stream and blocks must go before their pointers are
  // overwritten below, or they would leak.
  if (self->is_setup)
    mudeca_teardown (self);

  WAVEFORMATEX *in = &self->infmt.wfx;
  in->wFormatTag = WAVE_FORMAT_MPEGLAYER3;
  in->nChannels = self->channels;
  in->nSamplesPerSec = self->rate;
  in->nAvgBytesPerSec = 8000;
  in->nBlockAlign = 1;
  in->wBitsPerSample = 0;
  // Counts the bytes that follow the WAVEFORMATEX part of the structure.
  in->cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
  self->infmt.wID = MPEGLAYER3_ID_MPEG;
  self->infmt.fdwFlags = MPEGLAYER3_FLAG_PADDING_OFF;
  self->infmt.nBlockSize = 1;
  self->infmt.nFramesPerBlock = 1;
  self->infmt.nCodecDelay = 0;

  WAVEFORMATEX *out = &self->outfmt;
  out->wFormatTag = WAVE_FORMAT_PCM;
  out->nChannels = self->channels;
  out->nSamplesPerSec = self->rate;
  // Two bytes per sample: 44100 Hz stereo gives 176400 bytes per second and a block alignment of
  // 4.
  out->nAvgBytesPerSec = self->rate * self->channels * 2;
  out->nBlockAlign = self->channels * 2;
  out->wBitsPerSample = 16;
  out->cbSize = 0;

  MMRESULT res = acmStreamOpen (&self->stream, NULL, in, out, NULL, 0, 0, 0);
  if (res != MMSYSERR_NOERROR)
    {
      GST_WARNING_OBJECT (self, "Failed to open ACM stream: %d", res);
      // Keeps a later teardown from closing a stream that was not opened.
      self->stream = NULL;
      return FALSE;
    }

  ACMSTREAMHEADER *header = &self->header;
  header->cbStruct = sizeof *header;
  header->fdwStatus = 0;
  header->dwUser = 0;
  header->pbSrc = static_cast<LPBYTE> (g_malloc (mudeca_block_size));
  // The header is prepared with the full capacity; mudeca_chain later sets this to the size of the
  // frame at hand.
  header->cbSrcLength = mudeca_block_size;
  header->cbSrcLengthUsed = 0;
  DWORD dest_size = 0;
  // Asks the codec how much output a full source block can produce, so a smaller frame fits too.
  res = acmStreamSize (self->stream, mudeca_block_size, &dest_size, 0);
  if (res == MMSYSERR_NOERROR)
    {
      header->pbDst = static_cast<LPBYTE> (g_malloc (dest_size));
      header->cbDstLength = dest_size;
      header->cbDstLengthUsed = 0;
      res = acmStreamPrepareHeader (self->stream, header, 0);
    }
  // Catches a failure of either the size query or the preparation, as both leave their result in
  // res.
  if (res != MMSYSERR_NOERROR)
    {
      GST_WARNING_OBJECT (self, "Failed to prepare ACM stream: %x", res);
      /* Leaves nothing of the half-made stream behind. */
      mudeca_teardown (self);
      return FALSE;
    }

  // Filled from the output format, so the caps sent downstream describe the same PCM that the
  // stream was opened for.
  gst_riff_strf_auds strf = {};
  strf.format = WAVE_FORMAT_PCM;
  strf.channels = out->nChannels;
  strf.rate = out->nSamplesPerSec;
  strf.av_bps = out->nAvgBytesPerSec;
  strf.blockalign = out->nBlockAlign;
  strf.bits_per_sample = out->wBitsPerSample;
  self->output_caps
      = gst_riff_create_audio_caps (GST_RIFF_WAVE_FORMAT_PCM, NULL, &strf, NULL, NULL, NULL, NULL);
  if (self->output_caps != NULL && gst_caps_is_fixed (self->output_caps))
    gst_pad_set_caps (self->srcpad, self->output_caps);

  self->timestamp = GST_CLOCK_TIME_NONE;
  self->is_setup = TRUE;
  return TRUE;
}

// Copies what the last conversion produced into a fresh buffer, because the header's block is
// overwritten by the next frame. A conversion without output, or a buffer that cannot be made or
// filled, counts as GST_FLOW_OK, so the stream goes on; otherwise the result is that of the push.
static GstFlowReturn
mudeca_push_output (Mudeca *self)
{
  DWORD length = self->header.cbDstLengthUsed;
  if (length == 0)
    {
      GST_DEBUG_OBJECT (self, "Not pushing decoded buffer, no output");
      return GST_FLOW_OK;
    }
  GstBuffer *out = gst_buffer_new_allocate (NULL, length, NULL);
  if (out == NULL)
    {
      GST_WARNING_OBJECT (self, "cannot allocate a new GstBuffer");
      return GST_FLOW_OK;
    }
  if (gst_buffer_fill (out, 0, self->header.pbDst, length) != length)
    {
      gst_buffer_unref (out);
      GST_WARNING_OBJECT (self, "unable to fill output buffer");
      return GST_FLOW_OK;
    }
  if (GST_CLOCK_TIME_IS_VALID (self->timestamp))
    GST_BUFFER_PTS (out) = self->timestamp;
  // The duration follows from the byte count: 4608 bytes of 44100 Hz stereo are 4608 / 176400 s,
  // about 26.12 ms.
  GST_BUFFER_DURATION (out) = gst_util_uint64_scale (length, GST_SECOND, self->rate * self->channels * 2);
  GST_DEBUG_OBJECT (self, "decoded buffer has ts %" GST_TIME_FORMAT ", duration %" GST_TIME_FORMAT,
      GST_TIME_ARGS (GST_BUFFER_PTS (out)), GST_TIME_ARGS (GST_BUFFER_DURATION (out)));
  // Later buffers are timed by the amount of decoded audio and not by their input's timestamps.
  // Without a first timestamp the output stays untimed.
  if (GST_CLOCK_TIME_IS_VALID (self->timestamp))
    self->timestamp += GST_BUFFER_DURATION (out);
  GST_LOG_OBJECT (self, "Pushing %lu byte decoded buffer", static_cast<unsigned long> (length));
  return gst_pad_push (self->srcpad, out);
}

// Decodes one parsed frame. It owns the input buffer, so each way out has to release it; after the
// mapping, that happens at the done label.
static GstFlowReturn
mudeca_chain (GstPad *, GstObject *parent, GstBuffer *buffer)
{
  Mudeca *self = MUDECA (parent);
  if (!self->is_setup)
    {
      GST_ELEMENT_ERROR (self, CORE, NEGOTIATION, (NULL), ("no caps before the first buffer"));
      gst_buffer_unref (buffer);
      return GST_FLOW_NOT_NEGOTIATED;
    }

  GstMapInfo map;
  gst_buffer_map (buffer, &map, GST_MAP_READ);
  GstFlowReturn ret = GST_FLOW_OK;
  if (map.size > mudeca_block_size)
    {
      GST_ERROR_OBJECT (self, "Impossibly large mp3 frame!");
      ret = GST_FLOW_ERROR;
      goto done;
    }
  // Takes the input's time for the first timed buffer and after a discontinuity. In between, the
  // value kept by mudeca_push_output runs on.
  if (GST_BUFFER_PTS_IS_VALID (buffer)
      && (!GST_CLOCK_TIME_IS_VALID (self->timestamp)
          || GST_BUFFER_FLAG_IS_SET (buffer, GST_BUFFER_FLAG_DISCONT)))
    self->timestamp = GST_BUFFER_PTS (buffer);

  memcpy (self->header.pbSrc, map.data, map.size);
  self->header.cbSrcLength = map.size;
  // A frame the codec rejects is dropped with a warning and ret stays GST_FLOW_OK, so one damaged
  // frame does not end the stream.
  if (acmStreamConvert (self->stream, &self->header, ACM_STREAMCONVERTF_BLOCKALIGN) != MMSYSERR_NOERROR)
    {
      GST_WARNING_OBJECT (self, "Failed to decode data");
      goto done;
    }
  // The converter took nothing in, so there is no output to push and no error to report.
  if (self->header.cbSrcLengthUsed == 0)
    goto done;
  // The next frame is copied over the same block, so bytes left unread here would be lost. Partial
  // consumption therefore ends in an error.
  if (self->header.cbSrcLengthUsed != self->header.cbSrcLength)
    {
      GST_WARNING_OBJECT (self, "ACM decoder didn't consume all data!");
      ret = GST_FLOW_ERROR;
      goto done;
    }
  ret = mudeca_push_output (self);

done:
  gst_buffer_unmap (buffer, &map);
  gst_buffer_unref (buffer);
  return ret;
}

static gboolean
mudeca_sink_event (GstPad *, GstObject *parent, GstEvent *event)
{
  Mudeca *self = MUDECA (parent);
  switch (GST_EVENT_TYPE (event))
    {
      case GST_EVENT_CAPS: {
        GstCaps *caps;
        gst_event_parse_caps (event, &caps);
        gboolean res = mudeca_setup (self, caps);
        // The input caps stop here: mudeca_setup puts the PCM caps on the source pad instead.
        gst_event_unref (event);
        return res;
      }
    case GST_EVENT_EOS:
      if (self->is_setup)
        {
          // An empty input with the END flag makes the converter give up what it still holds. The
          // result is pushed before the event is forwarded below, so the last audio arrives ahead
          // of the end of stream.
          self->header.cbSrcLength = 0;
          if (acmStreamConvert (
                  self->stream, &self->header, ACM_STREAMCONVERTF_END | ACM_STREAMCONVERTF_BLOCKALIGN)
              == MMSYSERR_NOERROR)
            mudeca_push_output (self);
          else
            GST_WARNING_OBJECT (self, "Failed to decode data");
        }
      break;
    case GST_EVENT_FLUSH_STOP:
      // Discards what the converter kept from before the flush. With the timestamp cleared as
      // well, the next timed buffer sets the clock anew.
      if (self->is_setup)
        acmStreamReset (self->stream, 0);
      self->timestamp = GST_CLOCK_TIME_NONE;
      break;
    default:
      break;
    }
  return gst_pad_push_event (self->srcpad, event);
}

// GObject may run dispose more than once; the teardown clears is_setup, so a second run skips it.
static void
mudeca_dispose (GObject *object)
{
  Mudeca *self = MUDECA (object);
  if (self->is_setup)
    mudeca_teardown (self);
  G_OBJECT_CLASS (mudeca_parent_class)->dispose (object);
}

static void
mudeca_class_init (MudecaClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  GstElementClass *element_class = GST_ELEMENT_CLASS (klass);
  gobject_class->dispose = mudeca_dispose;
  gst_element_class_add_static_pad_template (element_class, &sink_template);
  gst_element_class_add_static_pad_template (element_class, &src_template);
  gst_element_class_set_static_metadata (element_class, "ACM MP3 decoder", "Codec/Decoder/Audio",
      "Decode MP3 using ACM decoder", MEDIA_PLUGINS_AUTHOR);
}

static void
mudeca_init (Mudeca *self)
{
  self->sinkpad = gst_pad_new_from_static_template (&sink_template, "sink");
  gst_pad_set_chain_function (self->sinkpad, mudeca_chain);
  gst_pad_set_event_function (self->sinkpad, mudeca_sink_event);
  gst_element_add_pad (GST_ELEMENT (self), self->sinkpad);
  self->srcpad = gst_pad_new_from_static_template (&src_template, "src");
  gst_element_add_pad (GST_ELEMENT (self), self->srcpad);
  // GObject zeroes the instance, but 0 is a valid clock time, so "no time yet" has to be set
  // explicitly.
  self->timestamp = GST_CLOCK_TIME_NONE;
}

static gboolean
plugin_init (GstPlugin *plugin)
{
  GST_DEBUG_CATEGORY_INIT (mudeca_debug, "mudeca", 0, "ACM Decoders");
  gst_riff_init ();
  GST_INFO ("Registering ACM MP3 decoder");
  // The primary rank lets automatic decoder selection pick this element ahead of lower-ranked ones
  // that take the same caps.
  return gst_element_register (plugin, "mudeca", GST_RANK_PRIMARY, MUDECA_TYPE);
}

MEDIA_GST_PLUGIN_DESC ("mudeca", "ACM MP3 Decoder", plugin_init, "LGPL", "2017-05-04")
