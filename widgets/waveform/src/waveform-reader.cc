// Level readings and the reader: a uridecodebin ! audioconvert ! level !
// fakesink pipeline run to the end of the stream (or of the requested part)
// on a private main context, collecting one reading per level message.
#include <xepilgar/waveform-reader.h>

#include <gst/gst.h>

#include <cmath>
#include <initializer_list>

/* ---- Readings ---- */

G_DEFINE_BOXED_TYPE (
    WaveformLevelReading, waveform_level_reading, waveform_level_reading_ref, waveform_level_reading_unref)

WaveformLevelReading *
waveform_level_reading_new (void)
{
  WaveformLevelReading *reading = g_slice_new0 (WaveformLevelReading);
  reading->ref_count = 1;
  reading->channel_readings = g_array_new (FALSE, TRUE, sizeof (gdouble));
  return reading;
}

WaveformLevelReading *
waveform_level_reading_ref (WaveformLevelReading *reading)
{
  g_return_val_if_fail (reading != NULL, NULL);
  g_return_val_if_fail (WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (reading) > 0, NULL);
  g_atomic_int_inc (&reading->ref_count);
  return reading;
}

void
waveform_level_reading_unref (WaveformLevelReading *reading)
{
  g_return_if_fail (reading != NULL);
  g_return_if_fail (WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (reading) > 0);
  if (!g_atomic_int_dec_and_test (&reading->ref_count))
    return;
  g_array_unref (reading->channel_readings);
  if (reading->subreadings)
    {
      // The groups hold no references on the finer readings: only their
      // list nodes belong to this reading.
      for (guint i = 0; i < reading->subreadings->len; i++)
        g_list_free (static_cast<GList *> (g_ptr_array_index (reading->subreadings, i)));
      g_ptr_array_unref (reading->subreadings);
    }
  g_slice_free (WaveformLevelReading, reading);
}

guint64
waveform_reader_get_start_time (WaveformLevelReading *reading)
{
  g_return_val_if_fail (reading != NULL, 0);
  return reading->start_time;
}

guint64
waveform_reader_get_end_time (WaveformLevelReading *reading)
{
  g_return_val_if_fail (reading != NULL, 0);
  return reading->end_time;
}

GArray *
waveform_reader_get_channel_readings (WaveformLevelReading *reading)
{
  g_return_val_if_fail (reading != NULL, NULL);
  return reading->channel_readings;
}

GList *
waveform_reader_get_subreadings (WaveformLevelReading *reading)
{
  g_return_val_if_fail (reading != NULL, NULL);
  if (!reading->subreadings || reading->subreadings->len == 0)
    return NULL;
  return static_cast<GList *> (g_ptr_array_index (reading->subreadings, 0));
}

/* ---- The reader ---- */

GQuark
waveform_reader_error_quark (void)
{
  return g_quark_from_static_string ("waveform-reader-error-quark");
}

struct _WaveformReaderPrivate {
  GMainContext *context;
  GMainLoop *loop;
  // The reading most recently made from a level message; holds its own
  // reference.
  WaveformLevelReading *level;
  // The readings of the last call, one reference each.
  GList *readings;
  GError *error;
  // The lists returned by earlier calls: they stay valid until finalize.
  GSList *earlier;
};

G_DEFINE_TYPE_WITH_PRIVATE (WaveformReader, waveform_reader, G_TYPE_OBJECT)

static void
free_readings (gpointer list)
{
  g_list_free_full (static_cast<GList *> (list), (GDestroyNotify) waveform_level_reading_unref);
}

static void
waveform_reader_dispose (GObject *object)
{
  WaveformReaderPrivate *priv = WAVEFORM_READER (object)->priv;
  g_clear_pointer (&priv->level, waveform_level_reading_unref);
  G_OBJECT_CLASS (waveform_reader_parent_class)->dispose (object);
}

static void
waveform_reader_finalize (GObject *object)
{
  WaveformReaderPrivate *priv = WAVEFORM_READER (object)->priv;
  free_readings (priv->readings);
  g_slist_free_full (priv->earlier, free_readings);
  g_clear_error (&priv->error);
  G_OBJECT_CLASS (waveform_reader_parent_class)->finalize (object);
}

static void
waveform_reader_class_init (WaveformReaderClass *klass)
{
  GObjectClass *object_class = G_OBJECT_CLASS (klass);
  object_class->dispose = waveform_reader_dispose;
  object_class->finalize = waveform_reader_finalize;

  if (!gst_is_initialized ())
    {
      g_debug ("Gstreamer is not initialised, initialising");
      gst_init (NULL, NULL);
    }
}

static void
waveform_reader_init (WaveformReader *self)
{
  self->priv = static_cast<WaveformReaderPrivate *> (waveform_reader_get_instance_private (self));
}

WaveformReader *
waveform_reader_new (void)
{
  return WAVEFORM_READER (g_object_new (WAVEFORM_TYPE_READER, NULL));
}

// Appends every value of the level message's "rms" field.  The level
// element posts a GValueArray; a GstValueArray is read as well.
static void
append_rms_values (GArray *out, const GstStructure *s)
{
  const GValue *rms = gst_structure_get_value (s, "rms");
  if (!rms)
    return;
  if (GST_VALUE_HOLDS_ARRAY (rms))
    {
      const guint n = gst_value_array_get_size (rms);
      for (guint i = 0; i < n; i++)
        {
          const gdouble v = g_value_get_double (gst_value_array_get_value (rms, i));
          g_array_append_val (out, v);
        }
      return;
    }
  if (!G_VALUE_HOLDS_BOXED (rms) || g_strcmp0 (G_VALUE_TYPE_NAME (rms), "GValueArray") != 0)
    return;
  const GValueArray *values = static_cast<const GValueArray *> (g_value_get_boxed (rms));
  for (guint i = 0; values && i < values->n_values; i++)
    {
      const gdouble v = g_value_get_double (&values->values[i]);
      g_array_append_val (out, v);
    }
}

static void
store_error (WaveformReaderPrivate *priv, GstMessage *message)
{
  GError *error = NULL;
  gst_message_parse_error (message, &error, NULL);
  if (priv->error)
    {
      // The first error of a run is the one reported.
      g_error_free (error);
      return;
    }
  const gboolean from_source = g_strcmp0 (GST_MESSAGE_SRC_NAME (message), "source") == 0;
  // "Resource not found." is the text of this GStreamer error; its domain
  // and code stay the same when GStreamer's messages are translated.
  if (from_source
      && (g_strcmp0 (error->message, "Resource not found.") == 0
          || g_error_matches (error, GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND)))
    {
      g_debug ("Stream provided by URI not found.");
      g_set_error (&priv->error, WAVEFORM_READER_ERROR, WAVEFORM_READER_ERROR_NOT_FOUND,
          "File not found. Check it's path and/or access permissions.");
      g_error_free (error);
      return;
    }
  priv->error = error;
}

static void
store_level (WaveformReaderPrivate *priv, const GstStructure *s)
{
  GstClockTime stream_time = 0;
  GstClockTime duration = 0;
  gst_structure_get_clock_time (s, "stream-time", &stream_time);
  gst_structure_get_clock_time (s, "duration", &duration);
  // At the end of a stream that ends on an interval boundary the level
  // element posts one more message over no samples, with no levels (NaN):
  // it covers no interval and is not a reading.
  if (duration == 0)
    return;

  WaveformLevelReading *reading = waveform_level_reading_new ();
  if (priv->level)
    waveform_level_reading_unref (priv->level);
  priv->level = reading;
  reading->end_time = stream_time + duration;
  reading->start_time = stream_time;
  append_rms_values (reading->channel_readings, s);

  GArray *values = reading->channel_readings;
  // A channel the stream does not have is traced as "nan".
  const gdouble first = values->len > 0 ? g_array_index (values, gdouble, 0) : NAN;
  const gdouble second = values->len > 1 ? g_array_index (values, gdouble, 1) : NAN;
  g_debug ("%i : %" G_GUINT64_FORMAT " : %" G_GUINT64_FORMAT " : %f : %f",
      WAVEFORM_LEVEL_READING_REFCOUNT_VALUE (reading), reading->start_time, reading->end_time, first, second);
  priv->readings = g_list_prepend (priv->readings, waveform_level_reading_ref (reading));
}

static void
on_message (GstBus *, GstMessage *message, gpointer user_data)
{
  WaveformReaderPrivate *priv = WAVEFORM_READER (user_data)->priv;
  switch (GST_MESSAGE_TYPE (message))
    {
    case GST_MESSAGE_EOS:
      g_debug ("End of the song.");
      g_main_loop_quit (priv->loop);
      break;
    case GST_MESSAGE_ERROR:
      store_error (priv, message);
      g_main_loop_quit (priv->loop);
      break;
      case GST_MESSAGE_ELEMENT: {
        const GstStructure *s = gst_message_get_structure (message);
        if (s && gst_structure_has_name (s, "level"))
          store_level (priv, s);
        break;
      }
    default:
      break;
    }
}

static void
on_pad_added (GstElement *, GstPad *pad, gpointer converter)
{
  g_print ("Dynamic pad created, linking decoder/converter\n");
  GstPad *sink = gst_element_get_static_pad (GST_ELEMENT (converter), "sink");
  if (sink)
    {
      if (!gst_pad_is_linked (sink))
        gst_pad_link (pad, sink);
      gst_object_unref (sink);
    }
}

// Replaces a buffer by an empty one with the same timing and flags.
static GstPadProbeReturn
empty_buffer (GstPad *, GstPadProbeInfo *info, gpointer)
{
  GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER (info);
  GstBuffer *empty = gst_buffer_new ();
  gst_buffer_copy_into (
      empty, buffer, GstBufferCopyFlags (GST_BUFFER_COPY_FLAGS | GST_BUFFER_COPY_TIMESTAMPS), 0, 0);
  gst_buffer_unref (buffer);
  GST_PAD_PROBE_INFO_DATA (info) = empty;
  return GST_PAD_PROBE_OK;
}

// A state change that failed at once has posted its error on the bus
// already: take it from there instead of waiting for the loop, which would
// not end without one.
static void
take_start_error (WaveformReaderPrivate *priv, GstBus *bus)
{
  GstMessage *message = gst_bus_pop_filtered (bus, GST_MESSAGE_ERROR);
  if (message)
    {
      store_error (priv, message);
      gst_message_unref (message);
    }
  if (!priv->error)
    g_set_error (&priv->error, GST_CORE_ERROR, GST_CORE_ERROR_STATE_CHANGE,
        "The level-reading pipeline could not be started.");
}

GList *
waveform_reader_get_levels (WaveformReader *reader, const gchar *uri, guint64 interval, guint64 start_time,
    guint64 end_time, GError **error)
{
  g_return_val_if_fail (WAVEFORM_IS_READER (reader), NULL);
  g_return_val_if_fail (uri != NULL, NULL);
  g_return_val_if_fail (error == NULL || *error == NULL, NULL);
  WaveformReaderPrivate *priv = reader->priv;

  g_clear_error (&priv->error);
  if (priv->readings)
    priv->earlier = g_slist_prepend (priv->earlier, priv->readings);
  priv->readings = NULL;

  GstElement *pipeline = gst_pipeline_new ("level-reader-pipeline");
  GstElement *decoder = gst_element_factory_make ("uridecodebin", "codec-decoder");
  GstElement *converter = gst_element_factory_make ("audioconvert", "audio-converter");
  GstElement *level = gst_element_factory_make ("level", "level-element");
  GstElement *sink = gst_element_factory_make ("fakesink", "fake-sink");
  if (!pipeline || !decoder || !converter || !level || !sink)
    {
      g_printerr ("One element could not be created. Exiting.\n");
      for (GstElement *element : { pipeline, decoder, converter, level, sink })
        if (element)
          gst_object_unref (gst_object_ref_sink (element));
      g_set_error (error, WAVEFORM_READER_ERROR, WAVEFORM_READER_ERROR_ELEMENT,
          "One of Gstreamer elements necessary for level reading could not be created. Please check your "
          "Gstreamer installation.");
      return NULL;
    }

  priv->context = g_main_context_new ();
  priv->loop = g_main_loop_new (priv->context, FALSE);

  GstCaps *caps = gst_caps_new_empty_simple ("audio/x-raw");
  g_object_set (decoder, "uri", uri, "caps", caps, NULL);
  gst_caps_unref (caps);
  if (interval != 0)
    g_object_set (level, "interval", interval, NULL);

  gst_bin_add_many (GST_BIN (pipeline), decoder, converter, level, sink, NULL);
  gst_element_link_many (converter, level, sink, NULL);
  g_signal_connect (decoder, "pad-added", G_CALLBACK (on_pad_added), converter);

  GstBus *bus = gst_pipeline_get_bus (GST_PIPELINE (pipeline));
  GSource *watch = gst_bus_create_watch (bus);
  g_source_set_callback (watch, (GSourceFunc) (void (*) (void)) gst_bus_async_signal_func, NULL, NULL);
  g_source_attach (watch, priv->context);
  g_signal_connect (bus, "message::eos", G_CALLBACK (on_message), reader);
  g_signal_connect (bus, "message::error", G_CALLBACK (on_message), reader);

  gboolean started = TRUE;
  if (end_time != 0)
    {
      // Prerolled but not playing, so that nothing before the requested
      // part is measured: the one buffer that passes the level element to
      // preroll the sink is emptied on the way.
      GstPad *level_sink = gst_element_get_static_pad (level, "sink");
      const gulong probe
          = gst_pad_add_probe (level_sink, GST_PAD_PROBE_TYPE_BUFFER, empty_buffer, NULL, NULL);
      const gboolean prerolled
          = gst_element_set_state (pipeline, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE
            && gst_element_get_state (pipeline, NULL, NULL, GST_CLOCK_TIME_NONE) != GST_STATE_CHANGE_FAILURE;
      gst_pad_remove_probe (level_sink, probe);
      gst_object_unref (level_sink);
      if (!prerolled)
        started = FALSE;
      else
        {
          g_debug ("Doing seeking %" G_GUINT64_FORMAT " %" G_GUINT64_FORMAT "\n", start_time, end_time);
          if (!gst_element_seek (pipeline, 1.0, GST_FORMAT_TIME,
                  GstSeekFlags (GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
                  (gint64) start_time, GST_SEEK_TYPE_SET, (gint64) end_time))
            {
              started = FALSE;
              g_set_error (&priv->error, GST_CORE_ERROR, GST_CORE_ERROR_SEEK,
                  "Could not seek to the part from %" G_GUINT64_FORMAT " to %" G_GUINT64_FORMAT " ns.",
                  start_time, end_time);
            }
        }
    }

  if (started)
    {
      g_signal_connect (bus, "message::element", G_CALLBACK (on_message), reader);
      if (gst_element_set_state (pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        started = FALSE;
      else
        g_main_loop_run (priv->loop);
    }
  if (!started && !priv->error)
    take_start_error (priv, bus);

  gst_element_set_state (pipeline, GST_STATE_NULL);
  g_signal_handlers_disconnect_by_data (bus, reader);
  g_source_destroy (watch);
  g_source_unref (watch);
  g_clear_pointer (&priv->loop, g_main_loop_unref);
  g_clear_pointer (&priv->context, g_main_context_unref);
  gst_object_unref (bus);
  gst_object_unref (pipeline);

  priv->readings = g_list_reverse (priv->readings);
  g_debug ("Size: %i", (gint) g_list_length (priv->readings));
  if (priv->error)
    {
      // Nobody sees the readings of a failed call.
      g_propagate_error (error, g_steal_pointer (&priv->error));
      g_clear_pointer (&priv->readings, free_readings);
      return NULL;
    }
  return priv->readings;
}
