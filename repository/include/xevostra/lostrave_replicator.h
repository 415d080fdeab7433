/* Replication: objects, purges and attachment files exported as object
   XML, and documents imported with their conflict rules. */
#ifndef XEVOSTRA_LOSTRAVE_REPLICATOR_H
#define XEVOSTRA_LOSTRAVE_REPLICATOR_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

/* The namespace of the root element "lostrave_object" of object XML. */
#define LOSTRAVE_OBJECT_NAMESPACE "http://www.rezoriviraravud.org/lostrave/object"

#define LOSTRAVE_TYPE_REPLICATOR (lostrave_replicator_get_type ())

/* The replicator type carries no state: the calls below are plain
   functions that take the objects and connection they work on.  Use them
   from the thread that uses the connection; they block on the database
   and the file system. */
typedef struct _LostraveReplicator LostraveReplicator;
typedef struct _LostraveReplicatorClass LostraveReplicatorClass;
struct _LostraveReplicator {
  GObject parent;
};
struct _LostraveReplicatorClass {
  GObjectClass parent;
};

/* The registered GType of LostraveReplicator. */
GType lostrave_replicator_get_type (void);
/**
 * lostrave_replicator_serialize:
 * @object: the stored object to write as XML
 *
 * The object XML of @object (g_free() it), or NULL.
 *
 * Returns: (transfer full) (nullable): the text, or NULL
 */
gchar *lostrave_replicator_serialize (GObject *object);
/**
 * lostrave_replicator_export:
 * @object: the stored object to mark
 *
 * Marks @object exported (its metadata's exported time).
 */
gboolean lostrave_replicator_export (GObject *object);
/**
 * lostrave_replicator_export_by_guid:
 * @lorq: a #LostraveConnection
 * @guid: the identifier of the stored object to mark
 *
 * Marks the object identified by @guid exported, as lostrave_replicator_export() does.
 */
gboolean lostrave_replicator_export_by_guid (LostraveConnection *lorq, const gchar *guid);
/**
 * lostrave_replicator_export_purged:
 * @lorq: a #LostraveConnection
 * @classname: the class whose purged objects are listed
 * @startdate: (nullable): the start, or NULL
 * @enddate: (nullable): the end, or NULL
 *
 * Purge entries of @classname's objects purged after @startdate and before
 * @enddate (both optional, both exclusive; "YYYY-MM-DD hh:mm:ss" UTC text),
 * or NULL when there are none.
 *
 * Returns: (transfer full) (nullable): the entries, or NULL
 */
gchar *lostrave_replicator_export_purged (
    LostraveConnection *lorq, const gchar *classname, const gchar *startdate, const gchar *enddate);
/**
 * lostrave_replicator_serialize_blob:
 * @object: the attachment object
 *
 * A document with the file of the attachment @object, or NULL.
 *
 * Returns: (transfer full) (nullable): the document, or NULL
 */
gchar *lostrave_replicator_serialize_blob (GObject *object);
/**
 * lostrave_replicator_export_blob:
 * @object: the attachment object
 *
 * The same as lostrave_replicator_serialize_blob().
 *
 * Returns: (transfer full) (nullable): the text, or NULL
 */
gchar *lostrave_replicator_export_blob (GObject *object);
/**
 * lostrave_replicator_unserialize:
 * @lorq: the connection the objects belong to
 * @xml: the object XML
 * @force: TRUE to set a link to an object that is not stored to 0; FALSE fails such an object with
 *   LORQ_ERR_MISSED_DEPENDENCE
 *
 * The unsaved objects of @xml (a NULL-terminated array, the last one of
 * the document first; free the objects and the array), or NULL.
 *
 * Returns: (transfer full) (nullable) (array zero-terminated=1): the objects, or NULL
 */
GObject **lostrave_replicator_unserialize (LostraveConnection *lorq, const gchar *xml, gboolean force);
/**
 * lostrave_replicator_import_object:
 * @object: the object to store
 * @force: TRUE to store @object whatever the stored copy's time, and even when it was purged
 *
 * Stores @object when it is newer than the stored copy (always with
 * @force); the outcome is in the connection's error state.
 */
gboolean lostrave_replicator_import_object (LostraveDBObject *object, gboolean force);
/**
 * lostrave_replicator_import_from_xml:
 * @lorq: the connection the objects are stored on
 * @xml: the object XML
 * @force: as for lostrave_replicator_import_object(), for each object of @xml
 *
 * Reads the objects of @xml and stores each one as lostrave_replicator_import_object() does; the
 * outcome is in the connection's error state.
 */
void lostrave_replicator_import_from_xml (LostraveConnection *lorq, const gchar *xml, gboolean force);

G_END_DECLS

#endif
