// What an object carries that GObject itself tracks: whether a signal
// handler was ever connected to it, and which entries its data holds.
//
// GObject answers both only under a global or per-object lock (and, for the
// data, with an allocation), which costs more on the library's hot paths
// than the work they guard.  GObject keeps the answers in the object too: on
// 64-bit systems a word of flags sits in the padding after the reference
// count, one bit of it set for good once a handler of a class's signal is
// connected (GObject's own emission relies on it), and the data list is an
// array with its length in front.  Both layouts are checked once, on objects of our own, before
// they are read; where a check fails, the answers come from GObject's own
// calls.
#include "jaskel-private.h"

namespace {

/* A type of our own with one signal, to check the layouts on. */
GType
probe_type (void)
{
  static gsize type = 0;
  if (g_once_init_enter (&type))
    {
      GType t = g_type_register_static_simple (
          G_TYPE_OBJECT, g_intern_static_string ("JaskelObjectStateProbe"), sizeof (GObjectClass),
          [] (gpointer klass, gpointer) {
            g_signal_new (
                "probe", G_TYPE_FROM_CLASS (klass), G_SIGNAL_RUN_LAST, 0, NULL, NULL, NULL, G_TYPE_NONE, 0);
          },
          sizeof (GObject), NULL, (GTypeFlags) 0);
      g_once_init_leave (&type, t);
    }
  return (GType) type;
}

void
ignore_probe (GObject *, gpointer)
{
}

bool
padding_after_reference_count (void)
{
  return G_STRUCT_OFFSET (GObject, qdata) - G_STRUCT_OFFSET (GObject, ref_count) == 2 * sizeof (guint)
         && sizeof (GObject) == G_STRUCT_OFFSET (GObject, qdata) + sizeof (gpointer);
}

/* Checks the flag on objects of our own: clear on a new object, set once a
 * handler is connected, and only on that object. */
bool
handler_flag_checks_out (void)
{
  if (!padding_after_reference_count ())
    return false;
  GObject *heard = (GObject *) g_object_new (probe_type (), NULL);
  GObject *unheard = (GObject *) g_object_new (probe_type (), NULL);
  bool clear_before = (jaskel_object_flags_word (heard) & JASKEL_OBJECT_HAS_HANDLER_FLAG) == 0;
  gulong id = g_signal_connect (heard, "probe", G_CALLBACK (ignore_probe), NULL);
  bool set_after = (jaskel_object_flags_word (heard) & JASKEL_OBJECT_HAS_HANDLER_FLAG) != 0;
  bool others_clear = (jaskel_object_flags_word (unheard) & JASKEL_OBJECT_HAS_HANDLER_FLAG) == 0;
  g_signal_handler_disconnect (heard, id);
  g_object_unref (heard);
  g_object_unref (unheard);
  return clear_before && set_after && others_clear;
}

/* Checks the data list on an object of our own: empty when new, the
 * entries where they are expected as they come and go. */
bool
data_list_checks_out (void)
{
  GObject *obj = (GObject *) g_object_new (probe_type (), NULL);
  GQuark first = g_quark_from_static_string ("jaskel-object-state-first");
  GQuark second = g_quark_from_static_string ("jaskel-object-state-second");
  bool empty = jaskel_object_data_list (obj) == NULL || jaskel_object_data_list (obj)->len == 0;
  g_object_set_qdata (obj, first, obj);
  const JaskelDataList *one = jaskel_object_data_list (obj);
  bool holds_one
      = one != NULL && one->len == 1 && one->entries[0].key == first && one->entries[0].data == obj;
  g_object_set_qdata (obj, second, obj);
  bool holds_two = jaskel_object_data_list (obj) != NULL && jaskel_object_data_list (obj)->len == 2;
  g_object_set_qdata (obj, first, NULL);
  const JaskelDataList *left = jaskel_object_data_list (obj);
  bool holds_second = left != NULL && left->len == 1 && left->entries[0].key == second;
  g_object_unref (obj);
  return empty && holds_one && holds_two && holds_second;
}

/* The entries of a data list under keys other than the two ignored. */
struct OtherEntries {
  GQuark ignored;
  GQuark also_ignored;
  gint others;
};

void
count_other_entry (GQuark key, gpointer, gpointer user_data)
{
  auto *count = (OtherEntries *) user_data;
  if (key != count->ignored && key != count->also_ignored)
    count->others++;
}

} // namespace

/* 1 once the flag checked out, 2 once it did not, 0 before the check. */
volatile gint jaskel_handler_flag_readable = 0;

gboolean
jaskel_object_may_have_handlers_slow (gpointer object)
{
  static gsize checked = 0;
  if (g_once_init_enter (&checked))
    {
      g_atomic_int_set (&jaskel_handler_flag_readable, handler_flag_checks_out () ? 1 : 2);
      g_once_init_leave (&checked, 1);
    }
  if (g_atomic_int_get (&jaskel_handler_flag_readable) == 1)
    return (jaskel_object_flags_word ((GObject *) object) & JASKEL_OBJECT_HAS_HANDLER_FLAG) != 0;
  return TRUE;
}

/* 1 once the data list checked out, 2 once it did not, 0 before the
 * check. */
volatile gint jaskel_data_list_readable = 0;

gboolean
jaskel_object_carries_data_slow (GObject *object, GQuark ignored, GQuark also_ignored)
{
  static gsize checked = 0;
  if (g_once_init_enter (&checked))
    {
      g_atomic_int_set (&jaskel_data_list_readable, data_list_checks_out () ? 1 : 2);
      g_once_init_leave (&checked, 1);
    }
  if (g_atomic_int_get (&jaskel_data_list_readable) == 1)
    return jaskel_object_carries_data (object, ignored, also_ignored);
  OtherEntries count = { ignored, also_ignored, 0 };
  g_datalist_foreach (&object->qdata, count_other_entry, &count);
  return count.others != 0;
}
