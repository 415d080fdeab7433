/* Loudness of an audio file over time: level readings (one RMS value per
 * channel and interval) and the reader that decodes a file given by URI and
 * collects them.
 *
 * A reader runs its decoding on a main context of its own, in the calling
 * thread: waveform_reader_get_levels blocks and touches no other context.
 * A reader takes no locks (use it from one thread at a time); readings
 * count their references atomically and may be passed between threads.  */
#ifndef XEPILGAR_WAVEFORM_READER_H
#define XEPILGAR_WAVEFORM_READER_H

#include <glib-object.h>

G_BEGIN_DECLS

/* ---- Level readings ---- */

/* One interval of the stream.  Times are in nanoseconds; channel_readings
 * holds one RMS value in dB per channel (doubles, in channel order);
 * subreadings, when not NULL, holds lists of finer readings that lie inside
 * this one, one list per finer interval length, each in time order.  The
 * lists do not hold references on the finer readings.  */
typedef struct _WaveformLevelReading WaveformLevelReading;
struct _WaveformLevelReading {
  gint ref_count;
  guint64 start_time;
  guint64 end_time;
  GArray *channel_readings;
  GPtrArray *subreadings;
};

#define WAVEFORM_LEVEL_READING_REFCOUNT_VALUE(reading) \
  (g_atomic_int_get (&((WaveformLevelReading *) (reading))->ref_count))

/* Readings are a boxed type (copied by reference).  */
GType waveform_level_reading_get_type (void) G_GNUC_CONST;
#define WAVEFORM_TYPE_LEVEL_READING (waveform_level_reading_get_type ())

/**
 * waveform_level_reading_new:
 *
 * A new empty reading with one reference (no channel values, no finer
 * readings); ref returns @reading, the last unref frees it with its
 * arrays.
 *
 * Returns: (transfer full): the reading
 */
WaveformLevelReading *waveform_level_reading_new (void);
/**
 * waveform_level_reading_ref:
 * @reading: a #WaveformLevelReading
 *
 * Takes a new reference to @reading.
 *
 * Returns: (transfer full): @reading
 */
WaveformLevelReading *waveform_level_reading_ref (WaveformLevelReading *reading);
/**
 * waveform_level_reading_unref: (skip)
 * @reading: a #WaveformLevelReading; freed with its arrays when this was its
 *   last reference
 *
 * C only: Python releases the records it holds itself.
 */
void waveform_level_reading_unref (WaveformLevelReading *reading);

/* A reading's start and end time, its channel values (the reading's own
 * GArray of doubles) and its first list of finer readings (borrowed, NULL
 * when it has none).  */
/**
 * waveform_reader_get_start_time:
 * @reading: the reading
 *
 * A reading's start time.
 */
guint64 waveform_reader_get_start_time (WaveformLevelReading *reading);
/**
 * waveform_reader_get_end_time:
 * @reading: the reading
 *
 * A reading's end time.
 */
guint64 waveform_reader_get_end_time (WaveformLevelReading *reading);
/**
 * waveform_reader_get_channel_readings:
 * @reading: the reading
 *
 * A reading's channel values, the reading's own GArray of doubles.
 *
 * Returns: (transfer none) (element-type gdouble): the channel values
 */
GArray *waveform_reader_get_channel_readings (WaveformLevelReading *reading);
/**
 * waveform_reader_get_subreadings:
 * @reading: the reading
 *
 * A reading's first list of finer readings (borrowed, NULL when it has
 * none).
 *
 * Returns: (transfer none) (element-type WaveformLevelReading) (nullable): the
 *   finer readings
 */
GList *waveform_reader_get_subreadings (WaveformLevelReading *reading);

/* ---- The reader ---- */

#define WAVEFORM_READER_ERROR (waveform_reader_error_quark ())
/* The reader's error domain: NOT_FOUND for a URI that names no readable
 * stream, ELEMENT when a decoding element cannot be made.  A decoder's own
 * errors come back in their GStreamer domains.  */
GQuark waveform_reader_error_quark (void);
typedef enum {
  WAVEFORM_READER_ERROR_NOT_FOUND = 0,
  WAVEFORM_READER_ERROR_ELEMENT = 1
} WaveformReaderError;

#define WAVEFORM_TYPE_READER (waveform_reader_get_type ())
#define WAVEFORM_READER(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), WAVEFORM_TYPE_READER, WaveformReader))
#define WAVEFORM_READER_CLASS(klass) \
  (G_TYPE_CHECK_CLASS_CAST ((klass), WAVEFORM_TYPE_READER, WaveformReaderClass))
#define WAVEFORM_IS_READER(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), WAVEFORM_TYPE_READER))
#define WAVEFORM_IS_READER_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), WAVEFORM_TYPE_READER))
#define WAVEFORM_READER_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), WAVEFORM_TYPE_READER, WaveformReaderClass))

/* The reader and its class; nothing in them is public.  */
typedef struct _WaveformReader WaveformReader;
typedef struct _WaveformReaderClass WaveformReaderClass;
typedef struct _WaveformReaderPrivate WaveformReaderPrivate;
struct _WaveformReader {
  GObject parent_instance;
  WaveformReaderPrivate *priv;
};
struct _WaveformReaderClass {
  GObjectClass parent_class;
};

/* The reader's type, and a new reader (g_object_unref).  */
GType waveform_reader_get_type (void) G_GNUC_CONST;
/**
 * waveform_reader_new:
 *
 * A new reader (g_object_unref).
 *
 * Returns: (transfer full): the reader
 */
WaveformReader *waveform_reader_new (void);

/**
 * waveform_reader_get_levels:
 * @reader: a #WaveformReader
 * @uri: the URI of the file to decode
 * @interval: the length of each reading, in nanoseconds; 0 for the level
 *   element's own default
 * @start_time: where the part read starts, in nanoseconds of stream time; used
 *   only with a non-zero @end_time
 * @end_time: where the part read ends, in nanoseconds of stream time; 0 to
 *   read the whole file
 * @error: where the error is put, or NULL
 *
 * Decodes the file at uri and returns its readings in time order, one per
 * interval nanoseconds (0: the level element's own default).  With a
 * non-zero end_time only the part from start_time to end_time is read.
 * Blocks until the file or the part has been analysed.  The list and its
 * readings belong to the reader and stay valid until the reader is
 * finalized (also across later calls); take a reference on a reading to keep
 * it longer.  NULL on failure, with error set; an empty stream gives NULL
 * without error.
 *
 * Returns: (transfer none) (element-type WaveformLevelReading) (nullable): the
 *   readings
 */
GList *waveform_reader_get_levels (WaveformReader *reader, const gchar *uri, guint64 interval,
    guint64 start_time, guint64 end_time, GError **error);

G_END_DECLS

#endif
