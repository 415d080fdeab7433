/* The waveform library: readings and the data that keeps them, without an
 * audio file or a display. */
#include <xepilgar/waveform-drawing.h>

int
main (void)
{
  WaveformLevelReading *reading = waveform_level_reading_new ();
  reading->end_time = 1000000000;
  GList *list = g_list_append (NULL, reading);
  WaveformData *data = waveform_data_new ();
  gboolean ok = waveform_data_add (data, list) && waveform_data_get (data) != list
                && waveform_data_get (data)->data == reading
                && waveform_reader_get_end_time (reading) == 1000000000
                && g_type_is_a (waveform_drawing_get_type (), GTK_TYPE_DRAWING_AREA);
  g_object_unref (data);
  g_list_free (list);
  waveform_level_reading_unref (reading);
  return ok ? 0 : 1;
}
