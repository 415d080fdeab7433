/* Field setters and helpers of object metadata shared inside the library. */
#ifndef XEVOSTRA_LOSTRAVE_CORE_METADATA_H
#define XEVOSTRA_LOSTRAVE_CORE_METADATA_H

#include <libxml/tree.h>

#include "lostrave_core_dbobject.h"
#include <xevostra/lostrave_metadata.h>

G_BEGIN_DECLS

#define LOSTRAVE_CORE_METADATA_SETTER(field) \
  void lostrave_core_metadata_set_##field (LostraveMetadata *mdata, const GValue *value);
LOSTRAVE_CORE_METADATA_SETTER (creator)
LOSTRAVE_CORE_METADATA_SETTER (revisor)
LOSTRAVE_CORE_METADATA_SETTER (locker)
LOSTRAVE_CORE_METADATA_SETTER (approver)
LOSTRAVE_CORE_METADATA_SETTER (authors)
LOSTRAVE_CORE_METADATA_SETTER (owner)
LOSTRAVE_CORE_METADATA_SETTER (created)
LOSTRAVE_CORE_METADATA_SETTER (revised)
LOSTRAVE_CORE_METADATA_SETTER (locked)
LOSTRAVE_CORE_METADATA_SETTER (approved)
LOSTRAVE_CORE_METADATA_SETTER (schedule_start)
LOSTRAVE_CORE_METADATA_SETTER (schedule_end)
LOSTRAVE_CORE_METADATA_SETTER (published)
LOSTRAVE_CORE_METADATA_SETTER (exported)
LOSTRAVE_CORE_METADATA_SETTER (imported)
LOSTRAVE_CORE_METADATA_SETTER (revision)
LOSTRAVE_CORE_METADATA_SETTER (size)
LOSTRAVE_CORE_METADATA_SETTER (score)
LOSTRAVE_CORE_METADATA_SETTER (deleted)
LOSTRAVE_CORE_METADATA_SETTER (isapproved)
LOSTRAVE_CORE_METADATA_SETTER (islocked)
LOSTRAVE_CORE_METADATA_SETTER (hidden)
LOSTRAVE_CORE_METADATA_SETTER (navnoentry)
#undef LOSTRAVE_CORE_METADATA_SETTER

/* The remembered lock (LOCK) or approval state: FALSE while unknown,
   else TRUE with *STATE set.  set_state remembers STATE. */
gboolean lostrave_core_metadata_get_state (LostraveMetadata *mdata, gboolean lock, gboolean *state);
void lostrave_core_metadata_set_state (LostraveMetadata *mdata, gboolean lock, gboolean state);
void lostrave_core_metadata_increase_revision (LostraveMetadata *mdata);
guint lostrave_core_metadata_get_size (LostraveMetadata *mdata);
void lostrave_core_metadata_copy_properties (LostraveMetadata *mdata, LostraveMetadata *copy);
LostraveMetadata *lostrave_core_metadata_copy (LostraveMetadata *mdata);
/* The boolean conversion of metadata flags: FALSE when VALUE cannot be
   converted, with *FLAG left alone. */
gboolean lostrave_core_metadata_convert_boolean (const GValue *value, gboolean *flag);
void _lostrave_metadata_set_from_data_model (
    LostraveDBObject *self, GdaDataModel *model, gint row, guint column);
gboolean lostrave_core_set_from_xml_node (LostraveDBObject *self, gpointer node);

G_END_DECLS

#endif
