/* A document of the search binding, indexed in memory.  */
#include <string.h>
#include <tivesk/tivesk.h>

int
main (void)
{
  XapianDocument *doc = xapian_document_new ();
  xapian_document_add_term (doc, "word");
  int ok = xapian_document_get_termlist_count (doc) == 1 && strcmp (tirmol_version_string (), "1.2.1") == 0;
  g_object_unref (doc);
  return ok ? 0 : 1;
}
