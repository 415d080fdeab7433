/* The readings a waveform shows: a list of rough readings, and finer lists
 * whose interval divides the rough interval, kept as sub-readings of the
 * rough reading that contains them.  The data does not reference the
 * readings: they must outlive it (the reader that made them keeps them until
 * it is finalized).  */
#ifndef XEPILGAR_WAVEFORM_DATA_H
#define XEPILGAR_WAVEFORM_DATA_H

#include <xepilgar/waveform-reader.h>

G_BEGIN_DECLS

#define WAVEFORM_TYPE_DATA (waveform_data_get_type ())
#define WAVEFORM_DATA(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), WAVEFORM_TYPE_DATA, WaveformData))
#define WAVEFORM_DATA_CLASS(klass) (G_TYPE_CHECK_CLASS_CAST ((klass), WAVEFORM_TYPE_DATA, WaveformDataClass))
#define WAVEFORM_IS_DATA(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), WAVEFORM_TYPE_DATA))
#define WAVEFORM_IS_DATA_CLASS(klass) (G_TYPE_CHECK_CLASS_TYPE ((klass), WAVEFORM_TYPE_DATA))
#define WAVEFORM_DATA_GET_CLASS(obj) \
  (G_TYPE_INSTANCE_GET_CLASS ((obj), WAVEFORM_TYPE_DATA, WaveformDataClass))

/* The data object and its class; nothing in them is public.  It takes no
 * locks: use it from one thread (the widget's, for a drawn model).  */
typedef struct _WaveformData WaveformData;
typedef struct _WaveformDataClass WaveformDataClass;
typedef struct _WaveformDataPrivate WaveformDataPrivate;
struct _WaveformData {
  GObject parent_instance;
  WaveformDataPrivate *priv;
};
struct _WaveformDataClass {
  GObjectClass parent_class;
};

/* The type, and a new empty data object (g_object_unref).  */
GType waveform_data_get_type (void) G_GNUC_CONST;
/**
 * waveform_data_new:
 *
 * A new empty data object (g_object_unref).
 *
 * Returns: (transfer full): the data
 */
WaveformData *waveform_data_new (void);

/**
 * waveform_data_add:
 * @data: a #WaveformData
 * @readings: (nullable) (element-type WaveformLevelReading): the readings, in
 *   time order; NULL changes nothing
 *
 * The first non-empty list becomes the rough list.  A later list whose
 * interval divides the rough interval is placed as sub-readings; one of the
 * same interval is accepted and not stored.  FALSE, with nothing changed,
 * when the list's interval does not divide the rough interval.
 */
gboolean waveform_data_add (WaveformData *data, GList *readings);

/**
 * waveform_data_get:
 * @data: a #WaveformData
 *
 * The rough readings (owned by data).
 *
 * Returns: (transfer none) (element-type WaveformLevelReading) (nullable): the
 *   rough readings, NULL before the first non-empty list
 */
GList *waveform_data_get (WaveformData *data);

/**
 * add_each_subreading:
 * @reading: the reading
 * @data: the data object
 *
 * Places one reading as a sub-reading of the rough reading that contains
 * it, moving on through the rough list from where the last one was placed.
 */
void add_each_subreading (WaveformLevelReading *reading, WaveformData *data);

G_END_DECLS

#endif
