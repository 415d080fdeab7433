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

/**
 * lostrave_core_metadata_get_state:
 * @mdata: a #LostraveMetadata
 * @lock: TRUE for the lock state, FALSE for the approval state
 * @state: (out): where the remembered state is put
 *
 * The remembered lock (@lock) or approval state.
 *
 * Returns: FALSE while the state is unknown, else TRUE with *@state set
 */
gboolean lostrave_core_metadata_get_state (LostraveMetadata *mdata, gboolean lock, gboolean *state);
/**
 * lostrave_core_metadata_set_state:
 * @mdata: a #LostraveMetadata
 * @lock: TRUE for the lock state, FALSE for the approval state
 * @state: the state to remember
 *
 * Remembers the lock (@lock) or approval state @state.
 */
void lostrave_core_metadata_set_state (LostraveMetadata *mdata, gboolean lock, gboolean state);
/**
 * lostrave_core_metadata_increase_revision:
 * @mdata: a #LostraveMetadata
 *
 * Adds one to the revision.
 */
void lostrave_core_metadata_increase_revision (LostraveMetadata *mdata);
/**
 * lostrave_core_metadata_get_size:
 * @mdata: a #LostraveMetadata
 *
 * Returns: the size in bytes the metadata counts for in quotas
 */
guint lostrave_core_metadata_get_size (LostraveMetadata *mdata);
/**
 * lostrave_core_metadata_copy_properties:
 * @mdata: the metadata copied from
 * @copy: the metadata copied into
 *
 * Copies the values of @mdata into @copy.
 */
void lostrave_core_metadata_copy_properties (LostraveMetadata *mdata, LostraveMetadata *copy);
/**
 * lostrave_core_metadata_copy:
 * @mdata: the metadata of a repository object
 *
 * Returns: (transfer full) (nullable): a new metadata record of the same object with the same
 *   values
 */
LostraveMetadata *lostrave_core_metadata_copy (LostraveMetadata *mdata);
/**
 * lostrave_core_metadata_convert_boolean:
 * @value: the value to convert
 * @flag: (out): where the flag is put
 *
 * The boolean conversion of metadata flags: FALSE when VALUE cannot be converted, with *FLAG left
 * alone.
 *
 * Returns: TRUE when @value could be converted
 */
gboolean lostrave_core_metadata_convert_boolean (const GValue *value, gboolean *flag);
/**
 * _lostrave_metadata_set_from_data_model:
 * @self: the #LostraveMetadata to fill
 * @model: the data model of the object's record
 * @row: the row of @model, from 0
 * @column: the first of the metadata's columns in @model, in property order
 *
 * Sets the metadata's values from the columns of row @row from @column on; a NULL flag or time
 * keeps what is there.
 */
void _lostrave_metadata_set_from_data_model (
    LostraveDBObject *self, GdaDataModel *model, gint row, guint column);
/**
 * lostrave_core_set_from_xml_node:
 * @self: the #LostraveMetadata to fill
 * @node: the first of the XML nodes (an xmlNodePtr) of the metadata's values
 *
 * Returns: TRUE when the values were read
 */
gboolean lostrave_core_set_from_xml_node (LostraveDBObject *self, gpointer node);

G_END_DECLS

#endif
