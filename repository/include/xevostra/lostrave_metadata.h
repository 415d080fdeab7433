/* The metadata record every stored object of a class with metadata carries. */
#ifndef XEVOSTRA_LOSTRAVE_METADATA_H
#define XEVOSTRA_LOSTRAVE_METADATA_H

#include <xevostra/lostrave_dbobject.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_METADATA (lostrave_metadata_get_type ())
#define LOSTRAVE_METADATA(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_METADATA, LostraveMetadata))
#define LOSTRAVE_IS_METADATA(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_METADATA))

typedef struct _LostraveMetadata LostraveMetadata;
typedef struct _LostraveMetadataClass LostraveMetadataClass;
typedef struct _LostraveMetadataPrivate LostraveMetadataPrivate;

struct _LostraveMetadata
{
  LostraveDBObject parent;
  /* <private> */
  LostraveMetadataPrivate *priv;
};

struct _LostraveMetadataClass
{
  LostraveDBObjectClass parent;
};

GType lostrave_metadata_get_type (void);
LostraveMetadata *lostrave_metadata_new (LostraveObject *object);

G_END_DECLS

#endif
