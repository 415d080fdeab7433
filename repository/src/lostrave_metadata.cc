// Metadata of stored objects: who created and revised a record and when,
// its revision, lock, approval, schedule, flags, size and score.  The
// values live in the owner's table (the metadata columns) and in memory.
#include "lostrave_core_metadata.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "lostrave_core_object_xml.h"
#include "lostrave_private.h"

// In-memory state of one metadata object. The texts and timestamps are owned here: setters free
// the old value before storing their own copy, and finalize frees them. A member listed in the
// fields table is also reached by its byte offset, so its C type must match the kind given there.
struct _LostraveMetadataPrivate {
  gchar *creator;
  LostraveTimestamp *created;
  gchar *revisor;
  LostraveTimestamp *revised;
  guint revision;
  gchar *locker;
  LostraveTimestamp *locked;
  gchar *approver;
  LostraveTimestamp *approved;
  gchar *authors;
  gchar *owner;
  LostraveTimestamp *schedule_start;
  LostraveTimestamp *schedule_end;
  gboolean hidden;
  gboolean nav_noentry;
  guint size;
  LostraveTimestamp *published;
  LostraveTimestamp *exported;
  LostraveTimestamp *imported;
  gboolean deleted;
  gint score;
  gboolean is_locked;
  // Tells whether is_locked holds a known state. It stays FALSE on a new object until a row is
  // read or a state is set, and lostrave_core_metadata_get_state reports failure until then.
  gboolean lock_is_set;
  gboolean is_approved;
  // The same guard for is_approved.
  gboolean approve_is_set;
  // Borrowed pointer held through a weak reference, so the metadata does not keep its owner alive.
  // It turns NULL when the owner is disposed, and code using it must check for that.
  GObject *owner_object;
};

namespace {
enum Kind {
  // Stored and freed just like PLAIN_TEXT; the kinds differ in the schema, where this one is
  // registered with the type name "guid" instead of the GLib type name.
  GUID_TEXT,
  PLAIN_TEXT,
  TIMESTAMP,
  UINT,
  INT,
  BOOL
};

// One metadata property: id order is table order.
struct Field {
  const char *name;
  const char *column;
  Kind kind;
  // Controls the GObject property flags and the check in metadata_set_property. The C setters
  // further down ignore it, so read-only properties such as "creator" can still be loaded from a
  // row.
  bool writable;
  // Byte position inside LostraveMetadataPrivate, which lets generic loops reach a member without
  // naming it.
  size_t offset;
  const char *description;
};

// Builds one table row; the member name becomes an offset at compile time, so a misspelled member
// fails to compile.
#define F(name, column, kind, writable, member, descr)                              \
  {                                                                                 \
    name, column, kind, writable, offsetof (LostraveMetadataPrivate, member), descr \
  }
// The index of a row fixes three things: the property id (index + 1), the column position in a
// loaded row, and the place in the setters array of _lostrave_metadata_set_from_data_model.
// "created" has index 1, so its id is 2 and it is read one column after "creator". Inserting or
// moving a row here means changing that array in the same way.
const Field fields[] = {
  F ("creator", "metadata_creator", GUID_TEXT, false, creator,
      "Guid of the person who created object's record"),
  F ("created", "metadata_created", TIMESTAMP, false, created,
      "ISO datetime when object's record has been created"),
  F ("revisor", "metadata_revisor", GUID_TEXT, false, revisor,
      "Guid of the person who revised object's record"),
  F ("revised", "metadata_revised", TIMESTAMP, false, revised,
      "ISO datetime when object's record has been revised"),
  F ("revision", "metadata_revision", UINT, false, revision, "Object's record revision number"),
  F ("locker", "metadata_locker", GUID_TEXT, false, locker,
      "Guid of the person who (un)locked object's record"),
  F ("locked", "metadata_locked", TIMESTAMP, false, locked,
      "ISO datetime when object's record has been (un)locked"),
  F ("approver", "metadata_approver", GUID_TEXT, false, approver,
      "Guid of the person who (un)approved object's record"),
  F ("approved", "metadata_approved", TIMESTAMP, false, approved,
      "ISO datetime when object's record has been (un)approved"),
  F ("authors", "metadata_authors", PLAIN_TEXT, true, authors, "The person who is an author."),
  F ("owner", "metadata_owner", GUID_TEXT, true, owner, "Group's guid which is an owner of the object"),
  F ("schedulestart", "metadata_schedule_start", TIMESTAMP, true, schedule_start,
      "ISO datetime when publication time starts."),
  F ("scheduleend", "metadata_schedule_end", TIMESTAMP, true, schedule_end,
      "ISO datetime when publication time ends."),
  F ("hidden", "metadata_hidden", BOOL, true, hidden, "Whether object should be hidden or not."),
  F ("navnoentry", "metadata_nav_noentry", BOOL, true, nav_noentry,
      "Whether object is part of navigation (e.g. menu)."),
  F ("size", "metadata_size", UINT, false, size, "Object's size in bytes"),
  F ("published", "metadata_published", TIMESTAMP, true, published,
      "ISO datetime when object should be published (by default it's created time)"),
  F ("score", "metadata_score", INT, true, score, "Object's record score"),
  F ("imported", "metadata_imported", TIMESTAMP, false, imported, "Whether object has been imported or not."),
  F ("exported", "metadata_exported", TIMESTAMP, false, exported, "Whether object has been exported or not."),
  F ("deleted", "metadata_deleted", BOOL, false, deleted, "Whether object is deleted or not."),
  F ("isapproved", "metadata_isapproved", BOOL, false, is_approved, "Whether object is approved or not."),
  F ("islocked", "metadata_islocked", BOOL, false, is_locked, "Whether object is locked or unlocked."),
};
#undef F
// Also the highest valid property id, since ids start at 1.
constexpr guint N_FIELDS = G_N_ELEMENTS (fields);

// Filled in by metadata_class_init and needed by metadata_finalize to chain up.
gpointer parent_class = NULL;

// Gives a reference to the member described by the table row, so callers can both read and assign.
// Nothing checks T: it has to be gchar * for texts, LostraveTimestamp * for timestamps, and guint,
// gint or gboolean for the other kinds.
template <typename T>
T &
member (LostraveMetadata *m, const Field &f)
{
  return *reinterpret_cast<T *> (reinterpret_cast<char *> (m->priv) + f.offset);
}

// Linear search by exact property name, not column name; returns NULL for a name outside the
// table.
const Field *
field_by_name (const char *name)
{
  for (const Field &f : fields)
    if (g_str_equal (f.name, name))
      return &f;
  return NULL;
}

// Text setter rules: no value leaves the field, a database null empties
// it, anything else is converted to text.
void
set_text (gchar **field, const GValue *value)
{
  if (value == NULL)
    return;
  // The new text is complete before the old one is freed, so a value that points at the current
  // text can still be read.
  gchar *text = NULL;
  if (G_VALUE_TYPE (value) == GDA_TYPE_NULL)
    text = g_strdup ("");
  else if (G_VALUE_HOLDS_STRING (value))
    text = g_value_dup_string (value);
  else
    {
      // Other types go through GLib's value transformation; an integer 7 becomes "7". If no
      // transformation exists, text stays NULL and the field ends up as the empty string.
      GValue str = G_VALUE_INIT;
      g_value_init (&str, G_TYPE_STRING);
      if (g_value_transform (value, &str))
        text = g_value_dup_string (&str);
      g_value_unset (&str);
    }
  g_free (*field);
  *field = text != NULL ? text : g_strdup ("");
}

// Replaces the timestamp with an owned copy of the value. A NULL pointer leaves the field alone,
// but a value that cannot be converted, or a boxed NULL, clears it to NULL.
void
set_timestamp (LostraveTimestamp **field, const GValue *value)
{
  if (value == NULL)
    return;
  LostraveTimestamp *ts = NULL;
  if (G_VALUE_TYPE (value) == LOSTRAVE_TYPE_TIMESTAMP)
    {
      auto *src = (LostraveTimestamp *) g_value_get_boxed (value);
      // The boxed value still belongs to the GValue, so it is copied before being stored.
      ts = src != NULL ? lostrave_core_timestamp_copy (src) : NULL;
    }
  else
    {
      GValue dst = G_VALUE_INIT;
      g_value_init (&dst, LOSTRAVE_TYPE_TIMESTAMP);
      if (g_value_type_transformable (G_VALUE_TYPE (value), LOSTRAVE_TYPE_TIMESTAMP)
          && g_value_transform (value, &dst))
        ts = (LostraveTimestamp *) g_value_dup_boxed (&dst);
      g_value_unset (&dst);
    }
  if (*field != NULL)
    lostrave_core_timestamp_free (*field);
  *field = ts;
}

void
set_bool (gboolean *field, const GValue *value)
{
  // Starts from the current flag, so a value the converter refuses, such as the integer 2, changes
  // nothing. A NULL pointer is different: the converter returns FALSE but has set the flag to
  // FALSE, and the second half of the condition stores that.
  gboolean flag = *field;
  if (lostrave_core_metadata_convert_boolean (value, &flag) || value == NULL)
    *field = flag;
}

// The GUID of the person of the connection's logged-in user, or the empty
// text when there is none.
gchar *
current_person_guid (LostraveMetadata *m)
{
  // The connection is read from the metadata object itself, which received it from its owner in
  // lostrave_metadata_new.
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (m)->dbpriv->lorq;
  GObject *user = lorq != NULL ? lorq->priv->user : NULL;
  // The user's "person" property is the person's GUID as text.
  gchar *guid = NULL;
  // The property is looked up first because g_object_get warns about a name the user's class does
  // not have.
  if (user != NULL && g_object_class_find_property (G_OBJECT_GET_CLASS (user), "person") != NULL)
    g_object_get (user, "person", &guid, NULL);
  // The result is never NULL and belongs to the caller, who must free it or store it.
  return guid != NULL ? guid : g_strdup ("");
}

// Sets the timestamp to the current time, reusing the existing one and allocating one if the field
// is NULL.
void
stamp_now (LostraveTimestamp **field)
{
  if (*field == NULL)
    *field = lostrave_timestamp_new ();
  lostrave_core_timestamp_set_current_time (*field);
}

// Handler for "action-create": resets the record to a first revision made by the current user.
// Authors and owner are kept if they were set beforehand, while locker and approver are emptied.
void
on_create (LostraveObject *, gpointer data)
{
  auto *m = LOSTRAVE_METADATA (data);
  LostraveMetadataPrivate *p = m->priv;
  gchar *guid = current_person_guid (m);
  g_free (p->creator);
  // The creator gets a duplicate because the revisor takes over guid itself below; sharing one
  // pointer would free it twice.
  p->creator = g_strdup (guid);
  g_free (p->revisor);
  p->revisor = guid;
  stamp_now (&p->created);
  if (p->revised != NULL)
    lostrave_core_timestamp_free (p->revised);
  // Copied from created rather than stamped again, so both times are identical on a fresh record.
  p->revised = lostrave_core_timestamp_copy (p->created);
  // Creation counts as revision 0; the first "action-update" makes it 1.
  p->revision = 0;
  g_free (p->locker);
  p->locker = g_strdup ("");
  g_free (p->approver);
  p->approver = g_strdup ("");
  if (p->authors == NULL)
    p->authors = g_strdup ("");
  if (p->owner == NULL)
    p->owner = g_strdup ("");
}

// Handler for "action-update": records the current user and time as the latest revision. Creator
// and created stay as they were.
void
on_update (LostraveObject *, gpointer data)
{
  auto *m = LOSTRAVE_METADATA (data);
  g_free (m->priv->revisor);
  m->priv->revisor = current_person_guid (m);
  stamp_now (&m->priv->revised);
  m->priv->revision++;
}

void
on_import (LostraveObject *, gpointer data)
{
  stamp_now (&LOSTRAVE_METADATA (data)->priv->imported);
}

void
on_export (LostraveObject *, gpointer data)
{
  stamp_now (&LOSTRAVE_METADATA (data)->priv->exported);
}

// Weak reference callback, run while the owner is being disposed. Clearing the pointer keeps
// row_value from touching a dead object and tells metadata_finalize that there is no weak
// reference left to remove.
void
owner_gone (gpointer data, GObject *)
{
  LOSTRAVE_METADATA (data)->priv->owner_object = NULL;
}

// The owner's held row answers first, under "metadata_" and the name.
gboolean
row_value (LostraveMetadata *m, const char *name, GValue *value)
{
  // Returns FALSE whenever the row cannot answer: no owner, no data model, no such column, a null
  // cell or a failed conversion. metadata_get_property then falls back to the in-memory member.
  // The caller must have initialised value with the wanted type, as that type selects the
  // conversion.
  GObject *owner = m->priv->owner_object;
  if (owner == NULL || !LOSTRAVE_IS_DBOBJECT (owner))
    return FALSE;
  LostraveDBObjectPrivate *op = LOSTRAVE_DBOBJECT (owner)->dbpriv;
  if (op->datamodel == NULL)
    return FALSE;
  // For example "creator" is looked up as "metadata_creator".
  gchar *column = g_strconcat ("metadata_", name, NULL);
  gint col = gda_data_model_get_column_index (op->datamodel, column);
  g_free (column);
  if (col < 0)
    return FALSE;
  const GValue *v = gda_data_model_get_value_at (op->datamodel, col, op->row, NULL);
  if (v == NULL || G_VALUE_TYPE (v) == GDA_TYPE_NULL)
    return FALSE;
  // Booleans take their own path because a database may deliver them as integers or text, which
  // lostrave_core_metadata_convert_boolean understands.
  if (G_VALUE_HOLDS_BOOLEAN (value))
    {
      gboolean flag = FALSE;
      if (!lostrave_core_metadata_convert_boolean (v, &flag))
        return FALSE;
      g_value_set_boolean (value, flag);
      return TRUE;
    }
  if (G_VALUE_TYPE (v) == G_VALUE_TYPE (value))
    {
      g_value_copy (v, value);
      return TRUE;
    }
  return g_value_type_transformable (G_VALUE_TYPE (v), G_VALUE_TYPE (value)) && g_value_transform (v, value);
}

void
metadata_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  // Ids start at 1 because GObject reserves 0, so the valid range is 1 to N_FIELDS and the table
  // index is id - 1.
  if (id == 0 || id > N_FIELDS)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  auto *m = LOSTRAVE_METADATA (object);
  const Field &f = fields[id - 1];
  // The row is read into a scratch value, so the caller's value stays untouched if the lookup
  // fails. It has to be unset on both paths, since it may hold an allocated string or timestamp.
  GValue tmp = G_VALUE_INIT;
  g_value_init (&tmp, G_VALUE_TYPE (value));
  if (row_value (m, f.name, &tmp))
    {
      g_value_copy (&tmp, value);
      g_value_unset (&tmp);
      return;
    }
  g_value_unset (&tmp);
  // Reached when the row gave no answer. The string and boxed setters copy, so the caller never
  // gets a pointer into the private struct.
  switch (f.kind)
    {
    case GUID_TEXT:
    case PLAIN_TEXT:
      g_value_set_string (value, member<gchar *> (m, f));
      break;
    case TIMESTAMP:
      g_value_set_boxed (value, member<LostraveTimestamp *> (m, f));
      break;
    case UINT:
      g_value_set_uint (value, member<guint> (m, f));
      break;
    case INT:
      g_value_set_int (value, member<gint> (m, f));
      break;
    case BOOL:
      g_value_set_boolean (value, member<gboolean> (m, f));
      break;
    }
}

void
metadata_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  // Read-only fields are refused here as well as by their property flags.
  if (id == 0 || id > N_FIELDS || !fields[id - 1].writable)
    {
      G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
      return;
    }
  auto *m = LOSTRAVE_METADATA (object);
  const Field &f = fields[id - 1];
  switch (f.kind)
    {
    case GUID_TEXT:
    case PLAIN_TEXT:
      g_free (member<gchar *> (m, f));
      // Stores a plain duplicate, so a NULL string gives a NULL member here, unlike set_text,
      // which would store the empty string.
      member<gchar *> (m, f) = g_value_dup_string (value);
      break;
    case TIMESTAMP:
      set_timestamp (&member<LostraveTimestamp *> (m, f), value);
      break;
    case BOOL:
      if (G_VALUE_HOLDS_BOOLEAN (value))
        member<gboolean> (m, f) = g_value_get_boolean (value);
      break;
    case INT:
      member<gint> (m, f) = g_value_get_int (value);
      break;
    case UINT:
      member<guint> (m, f) = g_value_get_uint (value);
      break;
    }
}

// Walks the table to free each text and timestamp, so a new field of these kinds is released once
// it has a table row.
void
metadata_finalize (GObject *object)
{
  auto *m = LOSTRAVE_METADATA (object);
  for (const Field &f : fields)
    if (f.kind == GUID_TEXT || f.kind == PLAIN_TEXT)
      g_free (member<gchar *> (m, f));
    else if (f.kind == TIMESTAMP && member<LostraveTimestamp *> (m, f) != NULL)
      lostrave_core_timestamp_free (member<LostraveTimestamp *> (m, f));
  // Without this, a longer-lived owner would later call owner_gone with a pointer to freed
  // metadata.
  if (m->priv->owner_object != NULL)
    g_object_weak_unref (m->priv->owner_object, owner_gone, m);
  g_free (m->priv);
  // Comes last, because the parent's finalize releases the instance that m points to.
  G_OBJECT_CLASS (parent_class)->finalize (object);
}

gboolean
metadata_dbpriv_get_property (LostraveDBObject *self, const gchar *name, GValue *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  return row_value (LOSTRAVE_METADATA (self), name, value);
}

// Passes the write on to the owner under the prefixed column name, so "owner" is sent as
// "metadata_owner". The members of this object are not changed. Returns FALSE if there is no
// usable owner.
gboolean
metadata_dbpriv_set_property (LostraveDBObject *self, const gchar *name, const GValue *value)
{
  g_return_val_if_fail (self != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  GObject *owner = LOSTRAVE_METADATA (self)->priv->owner_object;
  if (owner == NULL || !LOSTRAVE_IS_DBOBJECT (owner))
    return FALSE;
  gchar *column = g_strconcat ("metadata_", name, NULL);
  gboolean done = _lostrave_dbobject_set_property (LOSTRAVE_DBOBJECT (owner), column, value);
  g_free (column);
  return done;
}

// Turns a table row into a GObject property description, with the column name as nick. Numeric
// defaults are 0 and boolean defaults FALSE, matching the zero-filled private struct.
GParamSpec *
make_spec (const Field &f)
{
  GParamFlags flags = (GParamFlags) (f.writable ? G_PARAM_READWRITE : G_PARAM_READABLE);
  switch (f.kind)
    {
    case GUID_TEXT:
    case PLAIN_TEXT:
      return g_param_spec_string (f.name, f.column, f.description, f.writable ? "" : NULL, flags);
    case TIMESTAMP:
      return g_param_spec_boxed (f.name, f.column, f.description, LOSTRAVE_TYPE_TIMESTAMP, flags);
    case UINT:
      return g_param_spec_uint (f.name, f.column, f.description, 0, G_MAXUINT32, 0, flags);
    case INT:
      return g_param_spec_int (f.name, f.column, f.description, G_MININT32, G_MAXINT32, 0, flags);
    case BOOL:
      return g_param_spec_boolean (f.name, f.column, f.description, FALSE, flags);
    }
  return NULL;
}

void
metadata_class_init (gpointer klass, gpointer)
{
  // Must be set before the base record is read from it below.
  parent_class = g_type_class_peek_parent (klass);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = metadata_get_property;
  oc->set_property = metadata_set_property;
  oc->finalize = metadata_finalize;

  LostraveCoreSchemaTypeAttr *attr = lostrave_core_schema_type_attr_new ();
  attr->name = g_strdup ("LostraveMetadata");
  LostraveCoreDBObjectPrivate *base = ((LostraveDBObjectClass *) parent_class)->dbpriv;
  // The class gets its own record, starting as a member-by-member copy of the parent's. Whatever
  // is not overridden below keeps the parent's behaviour, and pointers in it are shared with the
  // parent.
  LostraveCoreDBObjectPrivate *rec = lostrave_core_dbobject_private_new ();
  *rec = *base;
  rec->storage_data = attr;
  // Metadata objects are database objects themselves; this flag marks the class as having no
  // metadata of its own.
  rec->has_metadata = FALSE;
  rec->set_from_data_model = _lostrave_metadata_set_from_data_model;
  rec->set_from_xml_node = lostrave_core_set_from_xml_node;
  rec->get_property = metadata_dbpriv_get_property;
  rec->set_property = metadata_dbpriv_set_property;
  ((LostraveDBObjectClass *) klass)->dbpriv = rec;

  GSList *names = NULL;
  // One pass registers each field twice: as a GObject property and as a schema attribute that ties
  // the property name to its database column.
  for (guint i = 0; i < N_FIELDS; i++)
    {
      const Field &f = fields[i];
      GParamSpec *spec = make_spec (f);
      g_object_class_install_property (oc, i + 1, spec);
      auto *prop = lostrave_core_schema_type_property_attr_new ();
      prop->name = g_strdup (f.name);
      prop->gtype = spec->value_type;
      // Releases whatever type name the constructor may have set before it is replaced.
      g_free (prop->type);
      prop->type = g_strdup (f.kind == GUID_TEXT ? "guid" : g_type_name (spec->value_type));
      prop->field = g_strdup (f.column);
      // The same string serves as the hash key and as the list entry, so it must not be freed
      // through both.
      gchar *key = g_strdup (f.name);
      g_hash_table_insert (attr->prophash, key, prop);
      names = g_slist_prepend (names, key);
    }
  // Entries were prepended, which is cheap for a GSList, so the list is reversed here to restore
  // table order.
  attr->_properties_list = g_slist_reverse (names);
}

void
metadata_instance_init (GTypeInstance *instance, gpointer)
{
  auto *m = (LostraveMetadata *) instance;
  // Zero-filled: texts start as NULL, numbers as 0 and flags as FALSE, including the two *_is_set
  // guards.
  m->priv = g_new0 (LostraveMetadataPrivate, 1);
  for (const Field &f : fields)
    if (f.kind == TIMESTAMP)
      member<LostraveTimestamp *> (m, f) = lostrave_timestamp_new ();
}

// The text of an element among NODE and its following siblings.
xmlNodePtr
find_element (xmlNodePtr node, const char *name)
{
  // Checks the given node and its next siblings, without descending into children. Text nodes such
  // as indentation are skipped by the type test.
  for (xmlNodePtr n = node; n != NULL; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlStrEqual (n->name, (const xmlChar *) name))
      return n;
  return NULL;
}
} // namespace

GType
lostrave_metadata_get_type (void)
{
  // g_once_init_enter lets a single thread register the type while others wait, so repeated or
  // concurrent calls return the same id.
  static gsize type_id = 0;
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveMetadataClass), NULL, NULL, metadata_class_init, NULL, NULL,
        sizeof (LostraveMetadata), 0, metadata_instance_init, NULL };
      GType t = g_type_register_static (LOSTRAVE_TYPE_DBOBJECT, "LostraveMetadata", &info, (GTypeFlags) 0);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

LostraveMetadata *
lostrave_metadata_new (LostraveObject *object)
{
  g_return_val_if_fail (object != NULL, NULL);
  LostraveConnection *lorq = LOSTRAVE_DBOBJECT (object)->dbpriv->lorq;
  // One is made for every object of a class with metadata.
  auto *m = (LostraveMetadata *) lostrave_core_dbobject_new (LOSTRAVE_TYPE_METADATA, lorq);
  // The weak reference and the pointer belong together: owner_gone resets the pointer when the
  // owner goes away.
  m->priv->owner_object = G_OBJECT (object);
  g_object_weak_ref (G_OBJECT (object), owner_gone, m);
  // Connecting with g_signal_connect_object drops the handlers when the metadata is finalized, so
  // the owner cannot call into a freed object.
  g_signal_connect_object (object, "action-create", G_CALLBACK (on_create), m, (GConnectFlags) 0);
  g_signal_connect_object (object, "action-update", G_CALLBACK (on_update), m, (GConnectFlags) 0);
  g_signal_connect_object (object, "action-import", G_CALLBACK (on_import), m, (GConnectFlags) 0);
  g_signal_connect_object (object, "action-export", G_CALLBACK (on_export), m, (GConnectFlags) 0);
  return m;
}

// Returns TRUE when value was understood. Integers must be exactly 0 or 1; 2 gives a warning and
// leaves flag untouched. Strings are read with atoi, so "0" gives FALSE and "2" gives TRUE, and a
// NULL string gives FALSE.
gboolean
lostrave_core_metadata_convert_boolean (const GValue *value, gboolean *flag)
{
  if (value == NULL)
    {
      // The one failing case that writes to flag; set_bool relies on it.
      g_warning ("Invalid value (NULL). Converting to default FALSE boolean value");
      *flag = FALSE;
      return FALSE;
    }
  GType t = G_VALUE_TYPE (value);
  gint64 n = 0;
  const char *name = NULL;
  if (t == G_TYPE_BOOLEAN)
    {
      *flag = g_value_get_boolean (value);
      return TRUE;
    }
  if (t == G_TYPE_UINT)
    n = g_value_get_uint (value), name = "guint";
  else if (t == G_TYPE_INT)
    n = g_value_get_int (value), name = "gint";
  else if (t == G_TYPE_CHAR)
    n = g_value_get_schar (value), name = "gchar";
  else if (t == G_TYPE_STRING)
    {
      const gchar *text = g_value_get_string (value);
      *flag = text != NULL && atoi (text) != 0;
      return TRUE;
    }
  else
    {
      g_warning ("Can not convert %s to boolean", g_type_name (t));
      return FALSE;
    }
  // Shared range check for the integer types; name was set with n so that the warning can tell
  // which type failed.
  if (n == 0 || n == 1)
    {
      *flag = n == 1;
      return TRUE;
    }
  g_warning ("Lostrave failed to convert %s to gboolean", name);
  return FALSE;
}

// Generates the public setters for text members, all sharing the rules of set_text. The argument
// is the member name and also becomes part of the function name.
#define TEXT_SETTER(field)                                                               \
  void lostrave_core_metadata_set_##field (LostraveMetadata *mdata, const GValue *value) \
  {                                                                                      \
    g_return_if_fail (mdata != NULL);                                                    \
    set_text (&mdata->priv->field, value);                                               \
  }
TEXT_SETTER (creator)
TEXT_SETTER (revisor)
TEXT_SETTER (locker)
TEXT_SETTER (approver)
TEXT_SETTER (authors)
TEXT_SETTER (owner)
#undef TEXT_SETTER

#define TIMESTAMP_SETTER(field)                                                          \
  void lostrave_core_metadata_set_##field (LostraveMetadata *mdata, const GValue *value) \
  {                                                                                      \
    g_return_if_fail (mdata != NULL);                                                    \
    g_return_if_fail (value != NULL);                                                    \
    set_timestamp (&mdata->priv->field, value);                                          \
  }
TIMESTAMP_SETTER (created)
TIMESTAMP_SETTER (revised)
TIMESTAMP_SETTER (locked)
TIMESTAMP_SETTER (approved)
TIMESTAMP_SETTER (schedule_start)
TIMESTAMP_SETTER (schedule_end)
TIMESTAMP_SETTER (published)
TIMESTAMP_SETTER (exported)
TIMESTAMP_SETTER (imported)
#undef TIMESTAMP_SETTER

#define FLAG_SETTER(name, field)                                                        \
  void lostrave_core_metadata_set_##name (LostraveMetadata *mdata, const GValue *value) \
  {                                                                                     \
    g_return_if_fail (mdata != NULL);                                                   \
    set_bool (&mdata->priv->field, value);                                              \
  }
FLAG_SETTER (deleted, deleted)
FLAG_SETTER (isapproved, is_approved)
FLAG_SETTER (islocked, is_locked)
FLAG_SETTER (hidden, hidden)
FLAG_SETTER (navnoentry, nav_noentry)
#undef FLAG_SETTER

void
lostrave_core_metadata_set_revision (LostraveMetadata *mdata, const GValue *value)
{
  // Accepts signed and unsigned integers, as database drivers may deliver either; a value of
  // another type leaves the revision unchanged.
  g_return_if_fail (mdata != NULL);
  if (value == NULL)
    return;
  if (G_VALUE_HOLDS_UINT (value))
    mdata->priv->revision = g_value_get_uint (value);
  else if (G_VALUE_HOLDS_INT (value))
    mdata->priv->revision = (guint) g_value_get_int (value);
}

void
lostrave_core_metadata_set_size (LostraveMetadata *mdata, const GValue *value)
{
  g_return_if_fail (mdata != NULL);
  if (value == NULL)
    return;
  // A signed value is taken only from 1 upwards, so -5 or a signed 0 keeps the old size, while an
  // unsigned 0 is stored.
  if (G_VALUE_HOLDS_UINT (value))
    mdata->priv->size = g_value_get_uint (value);
  else if (G_VALUE_HOLDS_INT (value) && g_value_get_int (value) >= 1)
    mdata->priv->size = (guint) g_value_get_int (value);
}

void
lostrave_core_metadata_set_score (LostraveMetadata *mdata, const GValue *value)
{
  g_return_if_fail (mdata != NULL);
  if (value == NULL)
    return;
  // Score is signed, so negative values are kept when they arrive as gint.
  if (G_VALUE_HOLDS_INT (value))
    mdata->priv->score = g_value_get_int (value);
  else if (G_VALUE_HOLDS_UINT (value))
    mdata->priv->score = (gint) g_value_get_uint (value);
}

// Raises the counter alone; on_update also records the revisor and time.
void
lostrave_core_metadata_increase_revision (LostraveMetadata *mdata)
{
  g_return_if_fail (mdata != NULL);
  mdata->priv->revision++;
}

// Computes a size from a fixed base and the current texts; it neither reads nor changes the stored
// size member.
guint
lostrave_core_metadata_get_size (LostraveMetadata *mdata)
{
  g_return_val_if_fail (mdata != NULL, 0);
  LostraveMetadataPrivate *p = mdata->priv;
  guint size = 121;
  // Each text adds its byte length plus one, and NULL counts as empty. With all five unset the
  // result is 121 + 5 = 126; a 32-character creator raises it to 158.
  for (const gchar *t : { p->creator, p->revisor, p->locker, p->authors, p->owner })
    size += (t != NULL ? (guint) strlen (t) : 0) + 1;
  return size;
}

// Loads the members from one row whose metadata columns lie side by side in table order, beginning
// at column. With column 4, creator is read from column 4 and revision, at index 4, from column 8.
void
_lostrave_metadata_set_from_data_model (LostraveDBObject *self, GdaDataModel *model, gint row, guint column)
{
  g_return_if_fail (self != NULL);
  g_return_if_fail (model != NULL);
  g_return_if_fail (row > -1);
  auto *m = LOSTRAVE_METADATA (self);
  using Setter = void (*) (LostraveMetadata *, const GValue *);
  // Row order is the property order.
  const Setter setters[N_FIELDS] = {
    lostrave_core_metadata_set_creator,
    lostrave_core_metadata_set_created,
    lostrave_core_metadata_set_revisor,
    lostrave_core_metadata_set_revised,
    lostrave_core_metadata_set_revision,
    lostrave_core_metadata_set_locker,
    lostrave_core_metadata_set_locked,
    lostrave_core_metadata_set_approver,
    lostrave_core_metadata_set_approved,
    lostrave_core_metadata_set_authors,
    lostrave_core_metadata_set_owner,
    lostrave_core_metadata_set_schedule_start,
    lostrave_core_metadata_set_schedule_end,
    lostrave_core_metadata_set_hidden,
    lostrave_core_metadata_set_navnoentry,
    lostrave_core_metadata_set_size,
    lostrave_core_metadata_set_published,
    lostrave_core_metadata_set_score,
    lostrave_core_metadata_set_imported,
    lostrave_core_metadata_set_exported,
    lostrave_core_metadata_set_deleted,
    lostrave_core_metadata_set_isapproved,
    lostrave_core_metadata_set_islocked,
  };
  gint n_columns = gda_data_model_get_n_columns (model);
  // Stops at the model's last column, so a shorter result set fills the leading fields and leaves
  // the rest as they were.
  for (guint i = 0; i < N_FIELDS && (gint) (column + i) < n_columns; i++)
    {
      const GValue *v = gda_data_model_get_value_at (model, (gint) (column + i), row, NULL);
      if (v == NULL)
        continue;
      // A null flag or timestamp keeps what is there.
      if (G_VALUE_TYPE (v) == GDA_TYPE_NULL && fields[i].kind != GUID_TEXT && fields[i].kind != PLAIN_TEXT)
        continue;
      setters[i](m, v);
    }
  // From here on lostrave_core_metadata_get_state answers from the loaded flags.
  m->priv->lock_is_set = TRUE;
  m->priv->approve_is_set = TRUE;
}

// Fills the members from sibling XML elements named after the properties. An absent element resets
// a text to NULL, a number to 0 and a flag to FALSE, but leaves a timestamp as it was.
gboolean
lostrave_core_set_from_xml_node (LostraveDBObject *self, gpointer node)
{
  g_return_val_if_fail (self != NULL, FALSE);
  auto *m = LOSTRAVE_METADATA (self);
  auto *first = (xmlNodePtr) node;
  // Each name must exist in the fields table, because the result of field_by_name is used without
  // a check. Elements are searched by name, so their order in the XML does not matter.
  const char *order[] = { "creator", "created", "revisor", "revised", "revision", "locker", "locked",
    "approver", "approved", "authors", "owner", "schedulestart", "scheduleend", "hidden", "navnoentry",
    "size", "published", "score", "imported", "exported", "deleted", "islocked", "isapproved" };
  for (const char *name : order)
    {
      const Field *f = field_by_name (name);
      xmlNodePtr el = find_element (first, name);
      // xmlNodeGetContent returns an allocated string, released with xmlFree at the end of each
      // pass; members therefore keep decoded or parsed results, never this pointer.
      xmlChar *content = el != NULL ? xmlNodeGetContent (el) : NULL;
      const char *text = (const char *) content;
      switch (f->kind)
        {
        case GUID_TEXT:
        case PLAIN_TEXT:
          g_free (member<gchar *> (m, *f));
          // Texts were escaped twice by the writer.
          member<gchar *> (m, *f) = text != NULL ? lostrave_core_object_xml_decode (text) : NULL;
          break;
        case TIMESTAMP:
          if (el == NULL)
            break;
          // An empty element warns and keeps the old timestamp rather than parsing an empty date.
          if (text == NULL || *text == '\0')
            {
              g_warning ("Can not handle NULL date for datetime property");
              break;
            }
          if (member<LostraveTimestamp *> (m, *f) != NULL)
            lostrave_core_timestamp_free (member<LostraveTimestamp *> (m, *f));
          member<LostraveTimestamp *> (m, *f) = lostrave_timestamp_new_from_iso8601 (text);
          break;
        case UINT:
          member<guint> (m, *f) = text != NULL ? (guint) atoi (text) : 0;
          break;
        case INT:
          member<gint> (m, *f) = text != NULL ? atoi (text) : 0;
          break;
        case BOOL:
          member<gboolean> (m, *f) = text != NULL ? atoi (text) != 0 : FALSE;
          break;
        }
      if (content != NULL)
        xmlFree (content);
    }
  return TRUE;
}

// Copies the values but not the owner pointer, so copy stays attached to its own object. The
// destination owns duplicates of all texts and timestamps.
void
lostrave_core_metadata_copy_properties (LostraveMetadata *mdata, LostraveMetadata *copy)
{
  g_return_if_fail (mdata != NULL);
  g_return_if_fail (copy != NULL);
  LostraveMetadataPrivate *s = mdata->priv;
  LostraveMetadataPrivate *d = copy->priv;
  for (gchar *LostraveMetadataPrivate::*text :
      { &LostraveMetadataPrivate::creator, &LostraveMetadataPrivate::revisor,
          &LostraveMetadataPrivate::locker, &LostraveMetadataPrivate::approver,
          &LostraveMetadataPrivate::authors, &LostraveMetadataPrivate::owner })
    if (s->*text != NULL)
      {
        g_free (d->*text);
        d->*text = g_strdup (s->*text);
      }
  for (LostraveTimestamp *LostraveMetadataPrivate::*ts : { &LostraveMetadataPrivate::approved,
           &LostraveMetadataPrivate::created, &LostraveMetadataPrivate::exported,
           &LostraveMetadataPrivate::imported, &LostraveMetadataPrivate::locked,
           &LostraveMetadataPrivate::published, &LostraveMetadataPrivate::revised,
           &LostraveMetadataPrivate::schedule_start, &LostraveMetadataPrivate::schedule_end })
    {
      if (d->*ts != NULL)
        lostrave_core_timestamp_free (d->*ts);
      d->*ts = s->*ts != NULL ? lostrave_core_timestamp_copy (s->*ts) : NULL;
    }
  // The guards travel with their flags, so a state unknown in the source is also unknown in the
  // copy.
  d->approve_is_set = s->approve_is_set;
  d->deleted = s->deleted;
  d->hidden = s->hidden;
  d->is_approved = s->is_approved;
  d->is_locked = s->is_locked;
  d->lock_is_set = s->lock_is_set;
  d->nav_noentry = s->nav_noentry;
  d->revision = s->revision;
  d->size = s->size;
  d->score = s->score;
}

LostraveMetadata *
lostrave_core_metadata_copy (LostraveMetadata *mdata)
{
  g_return_val_if_fail (mdata != NULL, NULL);
  GObject *owner = mdata->priv->owner_object;
  // A copy needs a living owner, since lostrave_metadata_new takes the connection from it; once
  // the owner is gone the result is NULL.
  g_return_val_if_fail (owner != NULL && LOSTRAVE_IS_OBJECT (owner), NULL);
  // The copy is connected to the same owner's signals, so later create, update, import and export
  // actions stamp it as well as the original.
  LostraveMetadata *copy = lostrave_metadata_new (LOSTRAVE_OBJECT (owner));
  lostrave_core_metadata_copy_properties (mdata, copy);
  return copy;
}

// Reads the lock state if lock is TRUE, otherwise the approval state. FALSE as the return value
// means the state is not known yet, and *state is then left unwritten; the state itself comes back
// through the pointer.
gboolean
lostrave_core_metadata_get_state (LostraveMetadata *mdata, gboolean lock, gboolean *state)
{
  g_return_val_if_fail (LOSTRAVE_IS_METADATA (mdata), FALSE);
  LostraveMetadataPrivate *p = mdata->priv;
  if (!(lock ? p->lock_is_set : p->approve_is_set))
    return FALSE;
  *state = lock ? p->is_locked : p->is_approved;
  return TRUE;
}

void
lostrave_core_metadata_set_state (LostraveMetadata *mdata, gboolean lock, gboolean state)
{
  g_return_if_fail (LOSTRAVE_IS_METADATA (mdata));
  LostraveMetadataPrivate *p = mdata->priv;
  // Setting a flag also marks it as known, so lostrave_core_metadata_get_state succeeds afterwards
  // even for a state of FALSE. The locker, approver and their timestamps are not touched here.
  if (lock)
    {
      p->is_locked = state;
      p->lock_is_set = TRUE;
    }
  else
    {
      p->is_approved = state;
      p->approve_is_set = TRUE;
    }
}
