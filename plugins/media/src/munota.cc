/* The MIDI synthesis element: collects a whole MIDI file from its sink pad,
   renders it with libWildMidi and sends 16-bit stereo PCM at 44100 Hz. */

#include <gst/base/gstadapter.h>
#include <gst/gst.h>
#include <glib/gstdio.h>
#include <unistd.h>
#include <wildmidi_lib.h>

#include "media-plugins.h"

// Renders a MIDI file in a task on the sink pad, where munota_loop does one step of loading,
// parsing or playing per call. With a seekable upstream the task pulls the file itself; otherwise
// munota_chain gathers the bytes and the end-of-stream event starts the task at the parsing step.
// Positions are kept in frames and turned into time when they leave the element. The object lock
// guards library calls on the song against property changes, and the sink pad's stream lock keeps
// a seek and the task apart. Going back to READY closes the song.
GST_DEBUG_CATEGORY_STATIC (munota_debug);
#define GST_CAT_DEFAULT munota_debug

namespace {

// WildMidi_Init, the time conversions and the source pad's caps all rely on this rate, so they
// must change together.
constexpr gint munota_rate = 44100;
// Frames rendered per step: 256 * 4 = 1024 bytes, or about 5.8 ms of sound.
constexpr guint munota_block_frames = 256;

// Loading repeats until the file ends, parsing happens once, and playing repeats until the song
// ends. In push mode munota_chain does the loading, and the task begins with the parsing step. The
// state stays at PLAY after the last block, so a seek can restart the task.
enum {
  MUNOTA_STATE_LOAD,
  MUNOTA_STATE_PARSE,
  MUNOTA_STATE_PLAY
};

// GObject reserves property id 0, so the real ones start at 1.
enum {
  PROP_0,
  PROP_LINEAR_VOLUME,
  PROP_HIGH_QUALITY
};

} // namespace

G_BEGIN_DECLS

struct GstMunota {
  GstElement parent;
  GstPad *sinkpad;
  GstPad *srcpad;
  gint state;
  // Gathers the file in pieces of whatever size arrives, until munota_parse takes them out as one
  // block.
  GstAdapter *adapter;
  // Set by a successful parse and closed on the way back to READY. Source pad queries and seeks
  // are refused while it is NULL.
  midi *song;
  // File position of the next pull, in bytes; push mode does not use it.
  guint64 offset;
  // Set by a seek, so that the next buffer carries the DISCONT flag, and then cleared.
  gboolean discont;
  // Kept in frames (GST_FORMAT_DEFAULT). Its position is the frame number at which the next buffer
  // starts.
  GstSegment segment;
  // The library's estimate of the song's length in frames, or 0 if it gave no information.
  guint64 total_samples;
  // Two channels of two bytes each, so 4.
  guint bytes_per_frame;
  gboolean high_quality;
  gboolean linear_volume;
  /* The file's bytes, kept for as long as the song is open. */
  guint8 *song_data;
};

struct GstMunotaClass {
  GstElementClass parent_class;
};

GType gst_munota_get_type (void);

G_END_DECLS

#define GST_TYPE_MUNOTA (gst_munota_get_type ())
#define GST_MUNOTA(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), GST_TYPE_MUNOTA, GstMunota))

G_DEFINE_TYPE (GstMunota, gst_munota, GST_TYPE_ELEMENT)

static GstStaticPadTemplate sink_template = GST_STATIC_PAD_TEMPLATE (
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS ("audio/midi; audio/riff-midi"));

static GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE ("src", GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS ("audio/x-raw, format = (string) S16LE, "
                     "rate = (int) 44100, channels = (int) 2, "
                     "layout = (string) interleaved"));

static void munota_loop (GstMunota *self);

/* The enhanced-resampling option takes its own bit as the setting that
   turns it on. */
static guint16
munota_high_quality_setting (gboolean high_quality)
{
  return high_quality ? WM_MO_ENHANCED_RESAMPLING : 0;
}

// The property is the inverse of the library option: linear volume means the logarithmic bit is
// cleared.
static guint16
munota_log_volume_setting (gboolean linear_volume)
{
  return linear_volume ? 0 : WM_MO_LOG_VOLUME;
}

// Converts through frames, so each format needs one step in and one step out. For example, 176400
// bytes are 44100 frames, which are one second. An unsupported format returns FALSE and leaves
// dest_value unwritten.
static gboolean
munota_convert (GstFormat src_format, gint64 src_value, GstFormat dest_format, gint64 *dest_value)
{
  // -1 stands for "not set", as in an open-ended stop, and has to come through unscaled.
  if (src_format == dest_format || src_value == -1)
    {
      *dest_value = src_value;
      return TRUE;
    }
  gint64 frames;
  switch (src_format)
    {
    case GST_FORMAT_BYTES:
      // Rounds down to whole frames: 10 bytes give 2.
      frames = src_value / 4;
      break;
    case GST_FORMAT_TIME:
      frames = gst_util_uint64_scale_int (src_value, munota_rate, GST_SECOND);
      break;
    case GST_FORMAT_DEFAULT:
      frames = src_value;
      break;
    default:
      return FALSE;
    }
  switch (dest_format)
    {
    case GST_FORMAT_BYTES:
      *dest_value = frames * 4;
      return TRUE;
    case GST_FORMAT_TIME:
      *dest_value = gst_util_uint64_scale_int (frames, GST_SECOND, munota_rate);
      return TRUE;
    case GST_FORMAT_DEFAULT:
      *dest_value = frames;
      return TRUE;
    default:
      return FALSE;
    }
}

// Has no special case for -1, unlike munota_convert, so it is meant for real frame numbers: 22050
// gives half a second.
static guint64
munota_frames_to_time (guint64 frames)
{
  return gst_util_uint64_scale_int (frames, GST_SECOND, munota_rate);
}

// Sends a copy with start, stop and time converted, so the element's own segment stays in frames.
// An unset stop is -1 and remains unset through munota_convert.
static GstEvent *
munota_new_segment_event (GstMunota *self)
{
  GstSegment segment;
  gst_segment_copy_into (&self->segment, &segment);
  gint64 value;
  munota_convert (GST_FORMAT_DEFAULT, segment.start, GST_FORMAT_TIME, &value);
  segment.start = value;
  munota_convert (GST_FORMAT_DEFAULT, segment.stop, GST_FORMAT_TIME, &value);
  segment.stop = value;
  munota_convert (GST_FORMAT_DEFAULT, segment.time, GST_FORMAT_TIME, &value);
  segment.time = value;
  segment.format = GST_FORMAT_TIME;
  return gst_event_new_segment (&segment);
}

// Ends the streaming run for the given reason. It is called from within the task's own function,
// where pausing works; stopping would mean waiting for itself.
static void
munota_pause (GstMunota *self, GstFlowReturn ret)
{
  const gchar *reason = gst_flow_get_name (ret);
  GST_DEBUG_OBJECT (self, "pausing task, reason %s", reason);
  gst_pad_pause_task (self->sinkpad);
  if (ret == GST_FLOW_EOS)
    gst_pad_push_event (self->srcpad, gst_event_new_eos ());
  else if (ret == GST_FLOW_NOT_LINKED || ret < GST_FLOW_EOS)
    {
      // Covers NOT_LINKED (-1) and the codes below EOS (-3), such as NOT_NEGOTIATED and ERROR.
      // FLUSHING (-2) falls through both branches and just pauses, since a flush or shutdown is no
      // failure.
      GST_ELEMENT_ERROR_WITH_DETAILS (self, STREAM, FAILED, ("Internal data stream error."),
          ("streaming stopped, reason %s (%d)", reason, ret), ("flow-return", G_TYPE_INT, ret, NULL));
      // Downstream still needs an end of stream after the error, so that it can finish with what
      // it has received.
      gst_pad_push_event (self->srcpad, gst_event_new_eos ());
    }
}

// Pulls one piece of the file per call and relies on the task to call again. Reaching the end is
// the normal way out: it switches to the parsing step for the next call.
static void
munota_load (GstMunota *self)
{
  GST_DEBUG_OBJECT (self, "loading song");
  GstBuffer *buffer = NULL;
  // The request is for as much as possible and may be answered with less, so the offset moves by
  // the size actually received.
  GstFlowReturn ret = gst_pad_pull_range (self->sinkpad, self->offset, G_MAXUINT, &buffer);
  if (ret == GST_FLOW_EOS)
    {
      GST_DEBUG_OBJECT (self, "Song loaded");
      self->state = MUNOTA_STATE_PARSE;
      return;
    }
  if (ret != GST_FLOW_OK)
    {
      GST_ELEMENT_ERROR (self, STREAM, DECODE, (NULL), ("Unable to read song"));
      munota_pause (self, ret);
      return;
    }
  GST_DEBUG_OBJECT (self, "pushing buffer");
  // The size has to be read first, because the adapter takes over the buffer in the next line.
  self->offset += gst_buffer_get_size (buffer);
  gst_adapter_push (self->adapter, buffer);
}

// Opens the song from the collected bytes, then sends the events that must come before the first
// buffer: stream start, caps and segment, in that order. On failure it frees the bytes, posts an
// error and pauses the task.
static void
munota_parse (GstMunota *self)
{
  GST_DEBUG_OBJECT (self, "Parsing song");
  gsize size = gst_adapter_available (self->adapter);
  // The take returns one contiguous block that belongs to the caller. An empty file gives NULL
  // here, which leaves the song unopened and ends in the parse error below.
  guint8 *data = size > 0 ? static_cast<guint8 *> (gst_adapter_take (self->adapter, size)) : NULL;

  // Keeps munota_set_property from looking at the song while it is being opened and configured.
  GST_OBJECT_LOCK (self);
  /* The library takes a 32-bit size: a larger file cannot be one it
     reads. */
  if (data != NULL && size <= G_MAXUINT32)
    self->song = WildMidi_OpenBuffer (data, size);
  if (self->song == NULL)
    {
      // Posting a message takes the object lock itself, and that lock is not recursive, so it has
      // to be released first.
      GST_OBJECT_UNLOCK (self);
      g_free (data);
      GST_ELEMENT_ERROR (self, STREAM, DECODE, (NULL), ("Unable to parse midi data"));
      munota_pause (self, GST_FLOW_ERROR);
      return;
    }
  // From here on the element owns the bytes; munota_change_state frees them once the song is
  // closed.
  self->song_data = data;
  // Properties set before there was a song were merely stored, so both options are applied now.
  WildMidi_SetOption (self->song, WM_MO_LOG_VOLUME, munota_log_volume_setting (self->linear_volume));
  WildMidi_SetOption (
      self->song, WM_MO_ENHANCED_RESAMPLING, munota_high_quality_setting (self->high_quality));
  struct _WM_Info *info = WildMidi_GetInfo (self->song);
  GST_OBJECT_UNLOCK (self);

  self->total_samples = info != NULL ? info->approx_total_samples : 0;

  /* In pull mode nothing upstream has started the stream. */
  GstEvent *started = gst_pad_get_sticky_event (self->srcpad, GST_EVENT_STREAM_START, 0);
  // The look-up returns a reference of its own. In push mode upstream's stream start may already
  // be on the pad, and then no second one is sent.
  if (started != NULL)
    gst_event_unref (started);
  else
    {
      gchar *id = gst_pad_create_stream_id (self->srcpad, GST_ELEMENT (self), NULL);
      gst_pad_push_event (self->srcpad, gst_event_new_stream_start (id));
      g_free (id);
    }

  // The template allows a single rate, channel count and format, so its caps can serve directly as
  // the stream's caps.
  GstCaps *caps = gst_pad_get_pad_template_caps (self->srcpad);
  GstCaps *outcaps = gst_caps_copy (caps);
  gst_caps_unref (caps);
  gst_pad_set_caps (self->srcpad, outcaps);
  gst_caps_unref (outcaps);

  // Covers the song from frame 0 with no stop.
  gst_segment_init (&self->segment, GST_FORMAT_DEFAULT);
  gst_pad_push_event (self->srcpad, munota_new_segment_event (self));

  GST_DEBUG_OBJECT (self, "Parsing song done");
  // Changed last, so the task renders its first block after the events have gone out.
  self->state = MUNOTA_STATE_PLAY;
}

// Renders and pushes one block per call. The block may be shorter than asked for; 0 bytes means
// the song is over, and a negative count is a failure.
static void
munota_play (GstMunota *self)
{
  GstBuffer *buffer = gst_buffer_new_allocate (NULL, munota_block_frames * self->bytes_per_frame, NULL);
  GstMapInfo map;
  gst_buffer_map (buffer, &map, GST_MAP_READWRITE);
  // A property change or seek must not reach the song in the middle of rendering. The lock is
  // released before the push, which may block for a long time.
  GST_OBJECT_LOCK (self);
  int bytes = WildMidi_GetOutput (self->song, reinterpret_cast<int8_t *> (map.data), map.size);
  GST_OBJECT_UNLOCK (self);
  gst_buffer_unmap (buffer, &map);

  if (bytes < 0)
    {
      gst_buffer_unref (buffer);
      GST_ELEMENT_ERROR (self, STREAM, DECODE, (NULL), ("Unable to render midi data"));
      munota_pause (self, GST_FLOW_ERROR);
      return;
    }
  if (bytes == 0)
    {
      gst_buffer_unref (buffer);
      GST_DEBUG_OBJECT (self, "Song ended");
      munota_pause (self, GST_FLOW_EOS);
      return;
    }

  // Cuts the buffer to what was rendered: a block of 400 bytes keeps 400 of its 1024 and counts as
  // 100 frames.
  gst_buffer_set_size (buffer, bytes);
  guint64 position = self->segment.position;
  GST_BUFFER_OFFSET (buffer) = position;
  GST_BUFFER_PTS (buffer) = munota_frames_to_time (position);
  position += bytes / self->bytes_per_frame;
  // Moved on before the push, so a position query made meanwhile reports the end of this buffer.
  self->segment.position = position;
  GST_BUFFER_OFFSET_END (buffer) = position;
  // Taken as the difference of two rounded times, so a buffer ends exactly where the next begins.
  // The first 256 frames last 5804988 ns and the next 256 last 5804989 ns; a fixed duration would
  // drift.
  GST_BUFFER_DURATION (buffer) = munota_frames_to_time (position) - GST_BUFFER_PTS (buffer);
  GST_LOG_OBJECT (self,
      "buffer ts: %" GST_TIME_FORMAT ", duration: %" GST_TIME_FORMAT " (%" G_GUINT64_FORMAT " samples)",
      GST_TIME_ARGS (GST_BUFFER_PTS (buffer)), GST_TIME_ARGS (GST_BUFFER_DURATION (buffer)),
      static_cast<guint64> (bytes / self->bytes_per_frame));
  if (self->discont)
    {
      GST_BUFFER_FLAG_SET (buffer, GST_BUFFER_FLAG_DISCONT);
      self->discont = FALSE;
    }
  GstFlowReturn ret = gst_pad_push (self->srcpad, buffer);
  // Flushing, an unlinked pad and downstream errors all arrive here, and munota_pause tells them
  // apart.
  if (ret != GST_FLOW_OK)
    munota_pause (self, ret);
}

// The pad's task calls this again and again with the stream lock held for each call, so a seek can
// step in between two calls.
static void
munota_loop (GstMunota *self)
{
  switch (self->state)
    {
    case MUNOTA_STATE_LOAD:
      munota_load (self);
      break;
    case MUNOTA_STATE_PARSE:
      munota_parse (self);
      break;
    case MUNOTA_STATE_PLAY:
      munota_play (self);
      break;
    default:
      break;
    }
}

// Also resumes a paused task, which is how a seek brings a finished song back to life.
static gboolean
munota_start_task (GstMunota *self)
{
  return gst_pad_start_task (self->sinkpad, reinterpret_cast<GstTaskFunction> (munota_loop), self, NULL);
}

// Picks pull mode if the peer answers the scheduling query and offers pulling with seeking. If the
// query fails or the peer lacks that, the data is pushed to munota_chain.
static gboolean
munota_sink_activate (GstPad *pad, GstObject *)
{
  GstQuery *query = gst_query_new_scheduling ();
  gboolean pull
      = gst_pad_peer_query (pad, query)
        && gst_query_has_scheduling_mode_with_flags (query, GST_PAD_MODE_PULL, GST_SCHEDULING_FLAG_SEEKABLE);
  gst_query_unref (query);
  if (pull)
    {
      GST_DEBUG_OBJECT (pad, "activating pull");
      return gst_pad_activate_mode (pad, GST_PAD_MODE_PULL, TRUE);
    }
  GST_DEBUG_OBJECT (pad, "activating push");
  return gst_pad_activate_mode (pad, GST_PAD_MODE_PUSH, TRUE);
}

static gboolean
munota_sink_activate_mode (GstPad *pad, GstObject *parent, GstPadMode mode, gboolean active)
{
  switch (mode)
    {
    case GST_PAD_MODE_PUSH:
      // The task is not started here, as there is nothing to parse until upstream signals the end
      // of the file.
      return TRUE;
    case GST_PAD_MODE_PULL:
      // The state is already LOAD at this point, set by munota_change_state before the pads are
      // activated.
      if (active)
        return munota_start_task (GST_MUNOTA (parent));
      return gst_pad_stop_task (pad);
    default:
      return FALSE;
    }
}

// Stores the bytes without looking at them; the adapter takes over the buffer.
static GstFlowReturn
munota_chain (GstPad *, GstObject *parent, GstBuffer *buffer)
{
  gst_adapter_push (GST_MUNOTA (parent)->adapter, buffer);
  return GST_FLOW_OK;
}

static gboolean
munota_sink_event (GstPad *pad, GstObject *parent, GstEvent *event)
{
  GstMunota *self = GST_MUNOTA (parent);
  GST_DEBUG_OBJECT (self, "%s event received", GST_EVENT_TYPE_NAME (event));
  switch (GST_EVENT_TYPE (event))
    {
      case GST_EVENT_EOS: {
        // The file is complete, so the task can go straight to parsing. The event is not
        // forwarded, because downstream's end comes later, when munota_play runs out of sound.
        self->state = MUNOTA_STATE_PARSE;
        gboolean res = munota_start_task (self);
        gst_event_unref (event);
        return res;
      }
    case GST_EVENT_CAPS:
    case GST_EVENT_SEGMENT:
      /* Upstream's caps and byte segment describe the file; the source pad
         sends its own once the song is open. */
      gst_event_unref (event);
      return TRUE;
    default:
      // Default handling passes events on to the source pad. That is how upstream's stream start
      // gets there, where munota_parse looks for it.
      return gst_pad_event_default (pad, parent, event);
    }
}

// Answers from the segment and the song's estimated length. Before the song is open neither means
// anything, so queries are refused until then.
static gboolean
munota_src_query (GstPad *pad, GstObject *parent, GstQuery *query)
{
  GstMunota *self = GST_MUNOTA (parent);
  if (self->song == NULL)
    return FALSE;

  switch (GST_QUERY_TYPE (query))
    {
    case GST_QUERY_POSITION:
      gst_query_set_position (query, GST_FORMAT_TIME, munota_frames_to_time (self->segment.position));
      return TRUE;
    case GST_QUERY_DURATION:
      gst_query_set_duration (query, GST_FORMAT_TIME, munota_frames_to_time (self->total_samples));
      return TRUE;
    case GST_QUERY_SEEKING:
      gst_query_set_seeking (query, self->segment.format, TRUE, 0, self->total_samples);
      return TRUE;
      case GST_QUERY_SEGMENT: {
        GstSegment *segment = &self->segment;
        gint64 start = gst_segment_to_stream_time (segment, segment->format, segment->start);
        // An open-ended segment has no stop to convert, so its duration field is reported in its
        // place.
        gint64 stop = segment->stop == GST_CLOCK_TIME_NONE
                          ? segment->duration
                          : gst_segment_to_stream_time (segment, segment->format, segment->stop);
        gst_query_set_segment (query, segment->rate, segment->format, start, stop);
        return TRUE;
      }
      case GST_QUERY_CONVERT: {
        GstFormat src_format, dest_format;
        gint64 src_value, dest_value;
        gst_query_parse_convert (query, &src_format, &src_value, &dest_format, NULL);
        if (!munota_convert (src_format, src_value, dest_format, &dest_value))
          return FALSE;
        gst_query_set_convert (query, src_format, src_value, dest_format, dest_value);
        return TRUE;
      }
    case GST_QUERY_FORMATS:
      // The same three formats that munota_convert can handle.
      gst_query_set_formats (query, 3, GST_FORMAT_TIME, GST_FORMAT_BYTES, GST_FORMAT_DEFAULT);
      return TRUE;
    default:
      return gst_pad_query_default (pad, parent, query);
    }
}

// Runs in the thread that sent the event. It first checks the request, then halts the task, moves
// the segment and the song, and starts the task again. Requests refused by the first checks leave
// playback undisturbed.
static gboolean
munota_do_seek (GstMunota *self, GstEvent *event)
{
  gdouble rate;
  GstFormat format;
  GstSeekFlags flags;
  GstSeekType start_type, stop_type;
  gint64 start, stop;
  gst_event_parse_seek (event, &rate, &format, &flags, &start_type, &start, &stop_type, &stop);
  // Limits come in the caller's format and are used in frames from here on: a start of 2 s becomes
  // 88200.
  if (start_type != GST_SEEK_TYPE_NONE && !munota_convert (format, start, GST_FORMAT_DEFAULT, &start))
    return FALSE;
  if (stop_type != GST_SEEK_TYPE_NONE && !munota_convert (format, stop, GST_FORMAT_DEFAULT, &stop))
    return FALSE;

  /* A stop before the start is no segment at all. */
  gint64 new_start = start_type == GST_SEEK_TYPE_SET ? start : (gint64) self->segment.start;
  gint64 new_stop = stop_type == GST_SEEK_TYPE_SET ? stop : (gint64) self->segment.stop;
  // Limits given relative to the end cannot be compared here, and a stop of -1 is open-ended.
  // Otherwise a start of 88200 with a stop of 44100 is turned down before anything is flushed.
  if (start_type != GST_SEEK_TYPE_END && stop_type != GST_SEEK_TYPE_END && new_stop != -1
      && new_start > new_stop)
    return FALSE;

  gboolean flush = (flags & GST_SEEK_FLAG_FLUSH) != 0;
  GST_DEBUG_OBJECT (self, "performing flush");
  // The flush makes a push that is blocked downstream return at once, so the stream lock below can
  // be had soon. Without a flush the task is stopped and the audio already sent still plays.
  if (flush)
    gst_pad_push_event (self->srcpad, gst_event_new_flush_start ());
  else
    gst_pad_stop_task (self->sinkpad);

  // Once this is held, no step of the task is running, and the segment and the song can be changed
  // together.
  GST_PAD_STREAM_LOCK (self->sinkpad);
  // Downstream refuses data until the flush ends, so this must come before the new segment.
  if (flush)
    gst_pad_push_event (self->srcpad, gst_event_new_flush_stop (TRUE));

  /* A seek the segment refuses leaves the song where it was. */
  if (!gst_segment_do_seek (
          &self->segment, rate, GST_FORMAT_DEFAULT, flags, start_type, start, stop_type, stop, NULL))
    {
      // A flush has wiped the segment downstream and the task has been halted, so both are
      // restored even though the seek failed.
      gst_pad_push_event (self->srcpad, munota_new_segment_event (self));
      munota_start_task (self);
      GST_PAD_STREAM_UNLOCK (self->sinkpad);
      return FALSE;
    }

  GST_OBJECT_LOCK (self);
  unsigned long sample = static_cast<guint32> (self->segment.position);
  // The sample is passed by pointer, so the library can alter it; the segment below takes the
  // value found there afterwards.
  WildMidi_FastSeek (self->song, &sample);
  GST_OBJECT_UNLOCK (self);

  // Start, stream time and position are set to the same frame, so a buffer's timestamp remains its
  // place in the song.
  self->segment.start = self->segment.time = self->segment.position = sample;
  gst_pad_push_event (self->srcpad, munota_new_segment_event (self));
  self->discont = TRUE;
  munota_start_task (self);
  GST_DEBUG_OBJECT (self, "seek done");
  GST_PAD_STREAM_UNLOCK (self->sinkpad);
  return TRUE;
}

// Acts on seeks alone, and on those just while a song is open. Events are released here and not
// passed upstream, as upstream deals in bytes of the file and not in sound.
static gboolean
munota_src_event (GstPad *, GstObject *parent, GstEvent *event)
{
  GstMunota *self = GST_MUNOTA (parent);
  gboolean res = FALSE;
  if (GST_EVENT_TYPE (event) == GST_EVENT_SEEK && self->song != NULL)
    res = munota_do_seek (self, event);
  gst_event_unref (event);
  return res;
}

static GstStateChangeReturn
munota_change_state (GstElement *element, GstStateChange transition)
{
  GstMunota *self = GST_MUNOTA (element);
  // Has to happen before the parent class activates the pads, because in pull mode that starts the
  // task, which reads these fields.
  if (transition == GST_STATE_CHANGE_READY_TO_PAUSED)
    {
      self->offset = 0;
      self->state = MUNOTA_STATE_LOAD;
      self->discont = FALSE;
    }

  GstStateChangeReturn ret = GST_ELEMENT_CLASS (gst_munota_parent_class)->change_state (element, transition);

  // Comes after the parent class has deactivated the pads. The song is closed before its bytes are
  // freed, as it may read them for as long as it is open.
  if (transition == GST_STATE_CHANGE_PAUSED_TO_READY)
    {
      GST_OBJECT_LOCK (self);
      if (self->song != NULL)
        WildMidi_Close (self->song);
      self->song = NULL;
      g_clear_pointer (&self->song_data, g_free);
      GST_OBJECT_UNLOCK (self);
      // Drops the pieces of a file that was not loaded to the end, so that they do not run into
      // the next one.
      gst_adapter_clear (self->adapter);
    }
  return ret;
}

// Stores the value and, if a song is open, applies it at once; otherwise munota_parse does so
// later. The lock is the one held while rendering, so a change falls between two blocks.
static void
munota_set_property (GObject *object, guint prop_id, const GValue *value, GParamSpec *pspec)
{
  GstMunota *self = GST_MUNOTA (object);
  GST_OBJECT_LOCK (self);
  switch (prop_id)
    {
    case PROP_LINEAR_VOLUME:
      self->linear_volume = g_value_get_boolean (value);
      if (self->song != NULL)
        WildMidi_SetOption (self->song, WM_MO_LOG_VOLUME, munota_log_volume_setting (self->linear_volume));
      break;
    case PROP_HIGH_QUALITY:
      self->high_quality = g_value_get_boolean (value);
      if (self->song != NULL)
        WildMidi_SetOption (
            self->song, WM_MO_ENHANCED_RESAMPLING, munota_high_quality_setting (self->high_quality));
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      break;
    }
  GST_OBJECT_UNLOCK (self);
}

static void
munota_get_property (GObject *object, guint prop_id, GValue *value, GParamSpec *pspec)
{
  GstMunota *self = GST_MUNOTA (object);
  GST_OBJECT_LOCK (self);
  switch (prop_id)
    {
    case PROP_LINEAR_VOLUME:
      g_value_set_boolean (value, self->linear_volume);
      break;
    case PROP_HIGH_QUALITY:
      g_value_set_boolean (value, self->high_quality);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, prop_id, pspec);
      break;
    }
  GST_OBJECT_UNLOCK (self);
}

static void
munota_finalize (GObject *object)
{
  GstMunota *self = GST_MUNOTA (object);
  g_object_unref (self->adapter);
  G_OBJECT_CLASS (gst_munota_parent_class)->finalize (object);
}

static void
gst_munota_class_init (GstMunotaClass *klass)
{
  GObjectClass *gobject_class = G_OBJECT_CLASS (klass);
  GstElementClass *element_class = GST_ELEMENT_CLASS (klass);

  gobject_class->finalize = munota_finalize;
  gobject_class->set_property = munota_set_property;
  gobject_class->get_property = munota_get_property;

  // The TRUE defaults are just declared here and not applied, as the properties are not construct
  // ones. gst_munota_init sets the same values, and the two places must agree.
  g_object_class_install_property (gobject_class, PROP_LINEAR_VOLUME,
      g_param_spec_boolean ("linear-volume", "Linear volume", "Linear volume", TRUE,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));
  g_object_class_install_property (gobject_class, PROP_HIGH_QUALITY,
      g_param_spec_boolean ("high-quality", "High Quality", "High Quality", TRUE,
          static_cast<GParamFlags> (G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS)));

  gst_element_class_add_static_pad_template (element_class, &src_template);
  gst_element_class_add_static_pad_template (element_class, &sink_template);
  gst_element_class_set_static_metadata (
      element_class, "WildMidi", "Codec/Decoder/Audio", "Midi Synthesizer Element", MEDIA_PLUGINS_AUTHOR);

  element_class->change_state = munota_change_state;
}

static void
gst_munota_init (GstMunota *self)
{
  self->sinkpad = gst_pad_new_from_static_template (&sink_template, "sink");
  gst_pad_set_activate_function (self->sinkpad, munota_sink_activate);
  gst_pad_set_activatemode_function (self->sinkpad, munota_sink_activate_mode);
  gst_pad_set_event_function (self->sinkpad, munota_sink_event);
  gst_pad_set_chain_function (self->sinkpad, munota_chain);
  gst_element_add_pad (GST_ELEMENT (self), self->sinkpad);

  self->srcpad = gst_pad_new_from_static_template (&src_template, "src");
  gst_pad_set_query_function (self->srcpad, munota_src_query);
  gst_pad_set_event_function (self->srcpad, munota_src_event);
  // The output format cannot be negotiated, so caps queries are answered with the pad's current
  // caps or its template.
  gst_pad_use_fixed_caps (self->srcpad);
  gst_element_add_pad (GST_ELEMENT (self), self->srcpad);

  gst_segment_init (&self->segment, GST_FORMAT_DEFAULT);
  self->adapter = gst_adapter_new ();
  self->bytes_per_frame = 4;
  self->high_quality = TRUE;
  self->linear_volume = TRUE;
}

/* The configuration file is the first readable one of these. */
static gchar *
munota_find_config (void)
{
  // An unset variable gives NULL, which the loop skips. The order is the priority, with the user's
  // own settings ahead of the system's.
  gchar *candidates[] = {
    g_strdup (g_getenv ("WILDMIDI_CFG")),
    g_build_filename (g_get_home_dir (), ".wildmidirc", NULL),
    g_build_filename ("/etc", "wildmidi.cfg", NULL),
    g_build_filename ("/etc", "wildmidi", "wildmidi.cfg", NULL),
    g_strdup ("/etc/timidity.cfg"),
    g_build_filename ("/etc", "timidity", "timidity.cfg", NULL),
  };
  gchar *found = NULL;
  for (gchar *&candidate : candidates)
    {
      if (found == NULL)
        {
          GST_DEBUG ("trying %s", candidate ? candidate : "(NULL)");
          if (candidate != NULL && g_access (candidate, R_OK) == 0)
            {
              found = candidate;
              // Takes the chosen path out of the array, so the g_free below does not release it.
              // The loop runs on to free the rest, and the caller frees the result.
              candidate = NULL;
            }
        }
      g_free (candidate);
    }
  return found;
}

// Sets up the library once for the whole process, before an element can exist. Without a readable
// configuration file, or if the library rejects it, the plug-in fails to load and no element is
// registered.
static gboolean
plugin_init (GstPlugin *plugin)
{
  GST_DEBUG_CATEGORY_INIT (munota_debug, "wildmidi", 0, "Wildmidi plugin");

  gchar *path = munota_find_config ();
  if (path == NULL)
    {
      GST_WARNING ("no config file, can't initialise");
      GST_WARNING ("Can't initialize wildmidi");
      return FALSE;
    }
  int res = WildMidi_Init (path, munota_rate, 0);
  g_free (path);
  if (res != 0)
    {
      GST_WARNING ("Can't initialize wildmidi");
      return FALSE;
    }
  // The secondary rank leaves automatic selection to prefer a primary-ranked decoder for the same
  // caps.
  return gst_element_register (plugin, "wildmidi", GST_RANK_SECONDARY, GST_TYPE_MUNOTA);
}

MEDIA_GST_PLUGIN_DESC ("wildmidi", "Wildmidi Plugin", plugin_init, "GPL", "2017-05-04")
