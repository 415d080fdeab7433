/* The metadata record every stored object of a class with metadata carries. */
#ifndef XEVOSTRA_LOSTRAVE_METADATA_H
#define XEVOSTRA_LOSTRAVE_METADATA_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_METADATA (lostrave_metadata_get_type ())
#define LOSTRAVE_METADATA(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_METADATA, LostraveMetadata))
#define LOSTRAVE_IS_METADATA(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_METADATA))

/* The metadata of one stored object: who created, revised, locked and
   approved it and when, its revision, owner, publication schedule and
   size, among others (its properties), read from the object's own row and
   written with the object's record. */
typedef struct _LostraveMetadata LostraveMetadata;
typedef struct _LostraveMetadataClass LostraveMetadataClass;
typedef struct _LostraveMetadataPrivate LostraveMetadataPrivate;

struct _LostraveMetadata {
  LostraveDBObject parent;
  /* <private> */
  LostraveMetadataPrivate *priv;
};

/* No class methods of its own. */
struct _LostraveMetadataClass {
  LostraveDBObjectClass parent;
};

/* The registered GType of LostraveMetadata. */
GType lostrave_metadata_get_type (void);
/**
 * lostrave_metadata_new:
 * @object: the object the metadata describes; only a weak reference is held
 *
 * A new metadata record (transfer full, unref it) for @object on
 * @object's connection.  The record follows @object's create, update,
 * import and export actions; it holds a weak reference only, so @object
 * may go first (the record then belongs to no object).  NULL with a
 * critical warning for a NULL @object.
 *
 * Returns: (transfer full): the metadata record
 */
LostraveMetadata *lostrave_metadata_new (LostraveObject *object);

G_END_DECLS

#endif
