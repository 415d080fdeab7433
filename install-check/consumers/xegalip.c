/* A CouchDB document, built without a server.  */
#include <xegalip/xegalip.h>

int
main (void)
{
  CouchdbDocument *doc = couchdb_document_new ();
  int ok = doc != NULL;
  g_object_unref (doc);
  return ok ? 0 : 1;
}
