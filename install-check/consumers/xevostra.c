/* The content repository starts and stops; a class's storage attributes
   are part of its interface.  */
#include <xevostra/lostrave.h>
#include <xevostra/lostrave_dbobject.h>

int
main (void)
{
  const gchar *(*attributes[]) (gpointer, const gchar *) = { lostrave_core_class_get_property_table,
    lostrave_core_class_get_property_colname, lostrave_core_class_get_property_tablefield };
  const gchar *(*tables[]) (gpointer) = { lostrave_core_class_get_table, lostrave_core_class_get_tables };
  if (!attributes[0] || !tables[0])
    return 1;
  lostrave_init ();
  lostrave_close ();
  return 0;
}
