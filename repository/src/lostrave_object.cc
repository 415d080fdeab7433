// LostraveObject, the schema classes registered under it, and the class
// attribute getters every other part reads.
#include "lostrave_core_dbobject.h"
#include "lostrave_core_query.h"

#include <mutex>

namespace {
enum {
  PROP_0,
  PROP_GUID,
  PROP_METADATA,
  PROP_ACTION
};

// The position of a name is also the index of its default handler in the action_handlers array of
// LostraveObjectClass. A name inserted or moved here without the same change there would tie
// signals to the wrong handlers.
const char *const signal_names[LOSTRAVE_OBJECT_N_SIGNALS] = {
  "action-create",
  "action-create-hook",
  "action-created",
  "action-update",
  "action-update-hook",
  "action-updated",
  "action-delete",
  "action-delete-hook",
  "action-deleted",
  "action-purge",
  "action-purge-hook",
  "action-purged",
  "action-import",
  "action-import-hook",
  "action-imported",
  "action-export",
  "action-export-hook",
  "action-exported",
  "action-load",
  "action-loaded",
  "action-loaded-hook",
  "action-approve",
  "action-approve_hook",
  "action-approved",
  "action-unapprove",
  "action-unapprove_hook",
  "action-unapproved",
  "action-lock",
  "action-lock-hook",
  "action-locked",
  "action-unlock",
  "action-unlock-hook",
  "action-unlocked",
};

// Values of the properties a class installs, one store per class.
struct ValueStore {
  // The highest property id of the owner class, not a count: slots has n + 1 entries, so that a
  // param_id indexes it directly.
  guint n;
  GValue *slots;
};

// Guards type_attrs and store_offsets. The mutex is not recursive, so it is held for the table
// access alone and never while calling another function that takes it.
std::mutex registry_lock;
// The table does not own the attributes. They must live as long as the type they belong to, which
// is also handed the same pointer as its class data.
GHashTable *type_attrs = NULL;    // GType -> type attributes
GHashTable *store_offsets = NULL; // types whose objects keep a value store
GType attachment_type = 0;
gpointer object_parent_class = NULL;
// Filled in when the type is registered and adjusted in object_class_init. Instances can use it
// only after both steps, which GType guarantees because the class is set up before its first
// instance.
gint object_private_offset = 0; // the private part lives in the instance

void
remember_type_attr (GType type, LostraveCoreSchemaTypeAttr *attr)
{
  std::lock_guard<std::mutex> guard (registry_lock);
  if (type_attrs == NULL)
    type_attrs = g_hash_table_new (g_direct_hash, g_direct_equal);
  g_hash_table_insert (type_attrs, GSIZE_TO_POINTER (type), attr);
}

// Runs as the value destructor of the stores table. Slots that were never written are still zeroed
// and hold no type, and g_value_unset must not be called on those. The loop includes index n
// because slots has n + 1 entries.
void
free_store (gpointer data)
{
  ValueStore *store = (ValueStore *) data;
  for (guint i = 0; i <= store->n; i++)
    if (G_IS_VALUE (&store->slots[i]))
      g_value_unset (&store->slots[i]);
  g_free (store->slots);
  g_free (store);
}

// The store of the class OWNER in OBJECT, made on first use.
ValueStore *
store_for (GObject *object, GType owner)
{
  {
    // The inner scope lets go of the lock before the per-object work. NULL tells the callers that
    // the owner class keeps no store, and they then leave the property alone.
    std::lock_guard<std::mutex> guard (registry_lock);
    if (store_offsets == NULL || !g_hash_table_contains (store_offsets, GSIZE_TO_POINTER (owner)))
      return NULL;
  }
  LostraveObjectPrivate *priv = ((LostraveObject *) object)->priv;
  if (priv->stores == NULL)
    priv->stores = g_hash_table_new_full (g_direct_hash, g_direct_equal, NULL, free_store);
  ValueStore *store = (ValueStore *) g_hash_table_lookup (priv->stores, GSIZE_TO_POINTER (owner));
  if (store == NULL)
    {
      guint n = 0;
      // The list includes inherited properties, whose values belong in the store of their own
      // owner, hence the test on owner_type. If a class owns ids 4 and 5, max_id is 5 and six
      // slots are made, with 0 to 3 unused. Only the array is freed, as the specs belong to the
      // class.
      GParamSpec **specs = g_object_class_list_properties ((GObjectClass *) g_type_class_peek (owner), &n);
      guint max_id = 0;
      for (guint i = 0; i < n; i++)
        if (specs[i]->owner_type == owner)
          max_id = MAX (max_id, specs[i]->param_id);
      g_free (specs);
      store = g_new0 (ValueStore, 1);
      store->n = max_id;
      store->slots = g_new0 (GValue, max_id + 1);
      g_hash_table_insert (priv->stores, GSIZE_TO_POINTER (owner), store);
    }
  return store;
}

// The private properties and defaults of the class of record REC (with
// type attributes ATTR), looked for once rather than for every object.
LostraveCoreDBObjectPrivate *
summarised (GObjectClass *klass, LostraveCoreDBObjectPrivate *rec, LostraveCoreSchemaTypeAttr *attr)
{
  // g_once_init_enter lets one thread build the summary while others wait, so no reader sees a
  // half-built list. What is added to prophash after this point is not noticed, which is why
  // schema_class_init adds "guid" before any object exists.
  if (g_once_init_enter (&rec->properties_summarised))
    {
      GHashTableIter iter;
      gpointer value;
      g_hash_table_iter_init (&iter, attr->prophash);
      while (g_hash_table_iter_next (&iter, NULL, &value))
        {
          auto *prop = (LostraveCoreSchemaTypePropertyAttr *) value;
          if (prop->is_private)
            rec->has_private_property = TRUE;
          if (prop->default_value == NULL)
            continue;
          // Only properties the class really has and can write are kept. schema_constructed relies
          // on that and uses the spec it finds without a NULL test. The list points at entries of
          // prophash rather than copying them.
          GParamSpec *spec = g_object_class_find_property (klass, prop->name);
          if (spec != NULL && (spec->flags & G_PARAM_WRITABLE))
            rec->property_defaults = g_slist_prepend (rec->property_defaults, prop);
        }
      g_once_init_leave (&rec->properties_summarised, 1);
    }
  return rec;
}

// Whether the current user of the object's connection may not touch its
// private property PSPEC; the check records and signals the refusal.  The
// library's own reads and writes of the record are not checked.  The
// handlers below are the class's own and given its instances only: they
// cast without a type check (an object is made and released for every row
// of a result).
gboolean
private_refused (GObject *object, GParamSpec *pspec)
{
  // The tests run from cheap to costly, since this is called for each property access: first the
  // library's own access, then the connection, then the class summary. The final check is made
  // only for classes with at least one private property.
  if (!lostrave_core_object_checks_private ())
    return FALSE;
  LostraveConnection *lorq = ((LostraveDBObject *) object)->dbpriv->lorq;
  if (lorq == NULL)
    return FALSE;
  // The class getter's answer for a DBObject class.
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) G_OBJECT_GET_CLASS (object))->dbpriv;
  LostraveCoreSchemaTypeAttr *attr = rec != NULL ? rec->storage_data : NULL;
  if (attr == NULL || !summarised (G_OBJECT_GET_CLASS (object), rec, attr)->has_private_property)
    return FALSE;
  return lostrave_core_object_property_refuse_private (lorq, attr, object, pspec->name);
}

// A value is looked for in three places in turn: the held database row, the fields for guid and
// metadata, and the value store of the class that owns the property. A refused read returns with
// VALUE as it was passed in.
void
object_get_property (GObject *object, guint id, GValue *value, GParamSpec *pspec)
{
  if (private_refused (object, pspec))
    return;
  auto *db = (LostraveDBObject *) object;
  LostraveCoreDBObjectPrivate *rec = LOSTRAVE_DBOBJECT_GET_CLASS (object)->dbpriv;
  if (rec != NULL && rec->get_property != NULL && db->dbpriv->datamodel != NULL)
    {
      // The base class's reading of the held row finds the column by the
      // GParamSpec, not by hashing the name for every object.
      if (rec->get_property == _lostrave_dbobject_get_property
              ? lostrave_core_dbobject_read_stored (db, pspec, value)
              : rec->get_property (db, pspec->name, value))
        return;
    }
  if (pspec->owner_type == LOSTRAVE_TYPE_OBJECT)
    {
      switch (id)
        {
        case PROP_GUID:
          g_value_set_string (value, db->dbpriv->guid);
          return;
        case PROP_METADATA:
          if (db->dbpriv->metadata != NULL)
            g_value_set_object (value, db->dbpriv->metadata);
          return;
        // "action" has no field of its own. Leaving the switch leads to the store of
        // LostraveObject, where its id 3 is the highest and the store therefore has four slots.
        case PROP_ACTION:
          break;
        default:
          G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
          return;
        }
    }
  ValueStore *store = store_for (object, pspec->owner_type);
  // The property has no place in memory, so VALUE keeps what the caller put in it. The same holds
  // below for a slot that was never written, except for timestamps.
  if (store == NULL || pspec->param_id > store->n)
    return;
  GValue *slot = &store->slots[pspec->param_id];
  if (!G_IS_VALUE (slot))
    {
      // An unset timestamp is answered with a new LostraveTimestamp object instead of nothing. It
      // is kept in the slot, so later reads start from the same stored value.
      if (pspec->value_type != LOSTRAVE_TYPE_TIMESTAMP)
        return;
      g_value_init (slot, LOSTRAVE_TYPE_TIMESTAMP);
      g_value_take_boxed (slot, lostrave_timestamp_new ());
    }
  g_value_copy (slot, value);
}

void
object_set_property (GObject *object, guint id, const GValue *value, GParamSpec *pspec)
{
  if (private_refused (object, pspec))
    return;
  auto *db = (LostraveDBObject *) object;
  // Every later read answers from memory.
  g_clear_object (&db->dbpriv->datamodel);
  // These three describe the row of the model just released and are reset along with it, so that
  // no column list or row position outlives the model.
  db->dbpriv->columns = NULL;
  db->dbpriv->stored_row = NULL;
  db->dbpriv->row = -1;
  if (pspec->owner_type == LOSTRAVE_TYPE_OBJECT)
    {
      switch (id)
        {
        case PROP_GUID:
          g_debug ("Setting guid property is not allowed");
          return;
          case PROP_METADATA: {
            // The new metadata is referenced before the old is released, so setting the object
            // already held can't destroy it midway. Setting NULL just clears the field.
            GObject *md = (GObject *) g_value_get_object (value);
            if (md != NULL)
              g_object_ref (md);
            g_clear_object (&db->dbpriv->metadata);
            db->dbpriv->metadata = md;
            return;
          }
        case PROP_ACTION:
          break;
        default:
          G_OBJECT_WARN_INVALID_PROPERTY_ID (object, id, pspec);
          return;
        }
    }
  ValueStore *store = store_for (object, pspec->owner_type);
  if (store == NULL || pspec->param_id > store->n)
    return;
  // The slot takes the type of the incoming value. An earlier value has to be unset first, because
  // g_value_init accepts only a zeroed GValue.
  GValue *slot = &store->slots[pspec->param_id];
  if (G_IS_VALUE (slot))
    g_value_unset (slot);
  g_value_init (slot, G_VALUE_TYPE (value));
  g_value_copy (value, slot);
}

// Dispose has already emptied the collectors table; here the tables themselves go. Destroying
// stores also frees each ValueStore, through free_store.
void
object_finalize (GObject *object)
{
  auto *self = (LostraveObject *) object;
  if (self->priv->stores != NULL)
    g_hash_table_destroy (self->priv->stores);
  if (self->priv->parameters_collectors != NULL)
    g_hash_table_destroy (self->priv->parameters_collectors);
  ((GObjectClass *) object_parent_class)->finalize (object);
}

// Dispose may run more than once. The list is set to NULL after its elements are unreferenced, so
// a second run does not release them again.
void
object_dispose (GObject *object)
{
  auto *self = (LostraveObject *) object;
  // The cache map points at the collectors of the list without holding
  // them.
  if (self->priv->parameters_collectors != NULL)
    g_hash_table_remove_all (self->priv->parameters_collectors);
  if (self->priv->_params != NULL)
    {
      g_slist_free_full (self->priv->_params, g_object_unref);
      self->priv->_params = NULL;
    }
  ((GObjectClass *) object_parent_class)->dispose (object);
}

void
object_class_init (gpointer klass, gpointer)
{
  object_parent_class = g_type_class_peek_parent (klass);
  // Turns the offset that g_type_add_instance_private returned into the final one. It must happen
  // before object_instance_init uses the offset to find the private part.
  g_type_class_adjust_private_offset (klass, &object_private_offset);
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = object_get_property;
  oc->set_property = object_set_property;
  oc->dispose = object_dispose;
  oc->finalize = object_finalize;
  // The base class has no storage of its own: it shares its parent's record.
  LostraveDBObjectClass *dc = (LostraveDBObjectClass *) klass;
  dc->dbpriv = ((LostraveDBObjectClass *) object_parent_class)->dbpriv;
  g_object_class_install_property (
      oc, PROP_GUID, g_param_spec_string ("guid", "", "GUID identifier of the object", "", G_PARAM_READABLE));
  g_object_class_install_property (oc, PROP_METADATA,
      g_param_spec_object (
          "metadata", "", "lostrave_metadata for the object", G_TYPE_OBJECT, G_PARAM_READWRITE));
  g_object_class_install_property (oc, PROP_ACTION,
      g_param_spec_string ("action", "", "Last action done to the object", "", G_PARAM_READWRITE));
  // Each signal gets the class offset of its own entry in action_handlers. "action-update", at
  // index 3, uses the fourth pointer, 24 bytes into the array where pointers take 8 bytes.
  for (guint i = 0; i < LOSTRAVE_OBJECT_N_SIGNALS; i++)
    g_signal_new (signal_names[i], G_TYPE_FROM_CLASS (klass), G_SIGNAL_ACTION,
        G_STRUCT_OFFSET (LostraveObjectClass, action_handlers) + i * sizeof (gpointer), NULL, NULL, NULL,
        G_TYPE_NONE, 0);
}

// Sets priv to the private memory GType has already allocated and zeroed with the instance, so its
// tables and lists start as NULL.
void
object_instance_init (GTypeInstance *instance, gpointer)
{
  ((LostraveObject *) instance)->priv
      = (LostraveObjectPrivate *) G_STRUCT_MEMBER_P (instance, object_private_offset);
}

// Schema classes.

void
schema_set_from_data_model (LostraveDBObject *self, GdaDataModel *model, gint row, guint column)
{
  // COLUMN is where the guid stands in the row, and the columns of the properties follow it. With
  // COLUMN 0 the guid is read from 0 and the parent reading starts at 1.
  g_return_if_fail (self != NULL);
  g_return_if_fail (model != NULL);
  g_return_if_fail (row > -1);
  GError *error = NULL;
  const GValue *v = gda_data_model_get_value_at (model, (gint) column, row, &error);
  // A missing or null guid is only reported: the object keeps the guid it had, and the rest of the
  // row is still loaded.
  if (v == NULL || G_VALUE_TYPE (v) == GDA_TYPE_NULL)
    {
      g_warning ("Failed to get guid value: %s", error != NULL ? error->message : "Unknown reason");
      g_clear_error (&error);
    }
  else
    {
      g_free (self->dbpriv->guid);
      self->dbpriv->guid = G_VALUE_HOLDS_STRING (v) ? g_value_dup_string (v) : gda_value_stringify (v);
    }
  _lostrave_dbobject_set_from_data_model (self, model, row, column + 1);
  LostraveConnection *lorq = self->dbpriv->lorq;
  // The workspace columns exist only when the connection has workspaces enabled, so otherwise they
  // are not looked for.
  if (lorq == NULL || !lostrave_connection_is_enabled_workspace (lorq))
    return;
  // Pairs each column name with the field it fills and the warning to give. These columns are
  // found by name, so their position in the select does not matter.
  struct {
    const char *column;
    guint *field;
    const char *message;
  } ws[]
      = { { "lostrave_ws_oid_id", &LOSTRAVE_OBJECT (self)->priv->ws_oid_id, "Failed to get ws_root_id: %s" },
          { "lostrave_ws_id", &LOSTRAVE_OBJECT (self)->priv->ws_id, "Failed to get ws_id: %s" } };
  for (auto &w : ws)
    {
      gint col = gda_data_model_get_column_index (model, w.column);
      // A column absent from the model has a negative index and takes the same path as a null
      // value: a warning, with the field unchanged. The error is cleared before the next turn
      // because GLib expects it to be NULL on entry.
      const GValue *wv = col >= 0 ? gda_data_model_get_value_at (model, col, row, &error) : NULL;
      if (wv == NULL || G_VALUE_TYPE (wv) == GDA_TYPE_NULL)
        {
          g_warning (w.message, error != NULL ? error->message : "Unknown reason");
          g_clear_error (&error);
          continue;
        }
      // Both integer types are accepted, as the columns are created as "int" while the fields are
      // unsigned. A value of another type leaves the field as it was.
      if (G_VALUE_HOLDS_UINT (wv))
        *w.field = g_value_get_uint (wv);
      else if (G_VALUE_HOLDS_INT (wv))
        *w.field = (guint) g_value_get_int (wv);
    }
}

// The class below the repository's objects, whose construction schema
// classes take as it is.
GObjectClass *
schema_base_class ()
{
  // Looked up once and then kept. g_type_class_peek gives NULL for a class that does not exist
  // yet, so the first call must come after the class of LostraveObject is set up. The call in
  // schema_class_init satisfies this, since GType initialises a parent class before its children.
  static GObjectClass *base
      = G_OBJECT_CLASS (g_type_class_peek_parent (g_type_class_peek (LOSTRAVE_TYPE_OBJECT)));
  return base;
}

// Schema objects are made by the base construction, then given their
// defaults here: a class that keeps the base constructor is made on
// GObject's short path, without the copies of the construction
// parameters that a constructor of its own costs for every object.
void
schema_constructed (GObject *object)
{
  // The base must finish its own construction first, since the code below writes to dbpriv and
  // sets properties on the object.
  GObjectClass *base = schema_base_class ();
  if (base->constructed != NULL)
    base->constructed (object);
  auto *db = (LostraveDBObject *) object;
  // The class's record names its type attributes (as the class getter
  // answers for every DBObject class).
  LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) G_OBJECT_GET_CLASS (object))->dbpriv;
  LostraveCoreSchemaTypeAttr *attr = rec != NULL ? rec->storage_data : NULL;
  db->dbpriv->storage_data = attr;
  if (attr != NULL)
    {
      // Each default is converted to the declared type of its property before it is written. A
      // default that can't be transformed is skipped, and the property stays unset.
      for (GSList *l = summarised (G_OBJECT_GET_CLASS (object), rec, attr)->property_defaults; l != NULL;
           l = l->next)
        {
          auto *prop = (LostraveCoreSchemaTypePropertyAttr *) l->data;
          GParamSpec *spec = g_object_class_find_property (G_OBJECT_GET_CLASS (object), prop->name);
          GValue v = G_VALUE_INIT;
          g_value_init (&v, spec->value_type);
          if (g_value_transform (prop->default_value, &v))
            lostrave_core_object_write_property (object, prop->name, &v);
          g_value_unset (&v);
        }
    }
  // Metadata given during construction is kept; a new one is made only when the class asks for it
  // and none is there.
  if (rec != NULL && rec->has_metadata && db->dbpriv->metadata == NULL)
    db->dbpriv->metadata = G_OBJECT (lostrave_metadata_new (LOSTRAVE_OBJECT (object)));
}

// Storage operations of schema classes.

// The two indexed workspace columns of a class table.
gboolean
add_workspace_columns (LostraveConnection *lorq, const gchar *table)
{
  // A failure does not stop the loop: the second column is still tried, and the result is FALSE if
  // anything went wrong. For one column, the index is attempted only after the column itself was
  // added.
  gboolean added = TRUE;
  for (const gchar *column : { "lostrave_ws_id", "lostrave_ws_oid_id" })
    {
      LostraveDBColumn *mdc = lostrave_core_dbcolumn_new ();
      mdc->table_name = table;
      mdc->column_name = column;
      mdc->dbtype = "int";
      mdc->gtype = G_TYPE_INT;
      mdc->default_value = "0";
      mdc->index = TRUE;
      if (!lostrave_core_query_add_column (lorq, mdc) || !lostrave_core_query_add_index (lorq, mdc))
        added = FALSE;
      // index_name is the only string freed, because the others set here are literals or the
      // caller's table name.
      g_free (mdc->index_name);
      g_free (mdc);
    }
  return added;
}

// Shared last step of creating and updating storage. A class without a table, or a connection
// without workspaces, needs nothing more and counts as success.
gboolean
finish_storage (LostraveConnection *lorq, gpointer klass)
{
  const gchar *table = lostrave_core_class_get_table (klass);
  if (table == NULL || !lostrave_connection_is_enabled_workspace (lorq))
    return TRUE;
  return add_workspace_columns (lorq, table);
}

// The steps run in order and stop at the first failure: check the call, create the class storage,
// then add the workspace columns. Tables made by an earlier step are not removed here when a later
// one fails.
gboolean
_object_create_storage (LostraveConnection *lorq, gpointer klass)
{
  if (!lostrave_core_storage_call_ok (lorq, klass, "_object_create_storage"))
    return FALSE;
  if (!lostrave_core_query_create_class_storage (lorq, klass))
    return FALSE;
  return finish_storage (lorq, klass);
}

gboolean
_object_update_storage (LostraveConnection *lorq, gpointer klass)
{
  if (!lostrave_core_storage_call_ok (lorq, klass, "_object_update_storage"))
    return FALSE;
  if (!lostrave_core_query_update_class_storage (lorq, klass))
    return FALSE;
  return finish_storage (lorq, klass);
}

gboolean
_object_storage_exists (LostraveConnection *lorq, gpointer klass)
{
  if (!lostrave_core_storage_call_ok (lorq, klass, "_object_storage_exists"))
    return FALSE;
  const gchar *table = lostrave_core_class_get_table (klass);
  // A class without a table has nothing to look for, so its storage counts as present.
  return table == NULL || lostrave_core_table_exists (lorq, table);
}

gboolean
_object_delete_storage (LostraveConnection *lorq, gpointer klass)
{
  if (!lostrave_core_storage_call_ok (lorq, klass, "_object_delete_storage"))
    return FALSE;
  g_warning ("%s delete storage not implemented", G_OBJECT_CLASS_NAME (klass));
  return FALSE;
}

// Runs once for each schema class, when the class is first needed and not at registration. It
// fills a storage record, makes sure there is a "guid" property and installs the properties of the
// definition passed as class data.
void
schema_class_init (gpointer klass, gpointer class_data)
{
  auto *attr = (LostraveCoreSchemaTypeAttr *) class_data;
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  // Taking the base constructor unchanged keeps object creation on GObject's short path; the extra
  // work is done in schema_constructed.
  oc->constructor = schema_base_class ()->constructor;
  oc->constructed = schema_constructed;
  oc->get_property = object_get_property;
  oc->set_property = object_set_property;
  LostraveDBObjectClass *dc = (LostraveDBObjectClass *) klass;
  LostraveCoreDBObjectPrivate *parent_rec
      = ((LostraveDBObjectClass *) g_type_class_peek_parent (klass))->dbpriv;
  // Each schema class gets a record of its own. Writing to an inherited one would change the
  // parent class, and LostraveObject in turn shares its record with its parent.
  LostraveCoreDBObjectPrivate *rec = lostrave_core_dbobject_private_new ();
  rec->storage_data = attr;
  rec->has_metadata = attr->metadata_class_name != NULL;
  rec->uses_workspace = TRUE;
  rec->set_from_data_model = schema_set_from_data_model;
  rec->set_static_sql_select = lostrave_core_schema_class_set_static_sql_select;
  rec->add_fields_to_select_statement = lostrave_core_schema_class_add_fields_to_select;
  rec->create_storage = _object_create_storage;
  rec->update_storage = _object_update_storage;
  rec->storage_exists = _object_storage_exists;
  rec->delete_storage = _object_delete_storage;
  // Reading, update and delete follow the parent class, so a schema type that extends another
  // takes over whatever that one uses.
  rec->get_property = parent_rec->get_property;
  rec->get_statement_update = parent_rec->get_statement_update;
  rec->get_statement_update_params = parent_rec->get_statement_update_params;
  rec->get_statement_delete = parent_rec->get_statement_delete;
  rec->get_statement_delete_params = parent_rec->get_statement_delete_params;
  LostraveCoreDBObjectPrivate *base_rec
      = ((LostraveDBObjectClass *) g_type_class_peek (LOSTRAVE_TYPE_DBOBJECT))->dbpriv;
  // The insert functions come from LOSTRAVE_TYPE_DBOBJECT itself and not from the direct parent,
  // so an ancestor that replaced them does not affect this class.
  rec->get_statement_insert = base_rec->get_statement_insert;
  rec->get_statement_insert_params = base_rec->get_statement_insert_params;
  dc->dbpriv = rec;

  // A definition that already declares "guid" keeps its own entry. Otherwise one is made, tied to
  // the table when there is one and given just a field name when there is not.
  if (!g_hash_table_contains (attr->prophash, "guid"))
    {
      auto *guid = lostrave_core_schema_type_property_attr_new ();
      guid->name = g_strdup ("guid");
      lostrave_core_schema_type_property_set_gtype (guid, "guid");
      if (attr->table != NULL)
        lostrave_core_schema_type_property_set_tablefield (guid, attr->table, "guid");
      else
        guid->field = g_strdup ("guid");
      // The hash table and the properties list share this one string, so it must be freed only
      // once and must not be changed.
      gchar *key = g_strdup ("guid");
      g_hash_table_insert (attr->prophash, key, guid);
      attr->_properties_list = g_slist_prepend (attr->_properties_list, key);
    }

  // Called only for the count; the array is dropped at once. Own ids continue after the inherited
  // ones: if the parent lists 3 properties, params[0] gets id 4, and store_for later sizes the
  // slots by the highest such id.
  guint n_parent = 0;
  g_free (g_object_class_list_properties (G_OBJECT_CLASS (g_type_class_peek_parent (klass)), &n_parent));
  attr->base_index = n_parent;
  for (guint i = 0; i < attr->num_properties && attr->params != NULL; i++)
    g_object_class_install_property (oc, n_parent + i + 1, attr->params[i]);
  // The specs now belong to the class, so only the array that held them is freed. The zero count
  // matches the cleared pointer.
  g_free (attr->params);
  attr->params = NULL;
  attr->num_properties = 0;
}

void
schema_instance_init (GTypeInstance *, gpointer)
{
}

void
empty_iface_init (gpointer, gpointer)
{
}

// Interfaces keep the definition they were made from in their one slot.
struct SchemaIFace {
  // GType treats an interface structure as starting with GTypeInterface, so this member must stay
  // first.
  GTypeInterface parent;
  LostraveCoreSchemaTypeAttr **definition;
};

// Runs once for the interface as a whole. The slot holds a pointer to the definition, which is not
// copied and so must outlive the type.
void
schema_iface_init (gpointer g_iface, gpointer class_data)
{
  auto *attr = (LostraveCoreSchemaTypeAttr *) class_data;
  auto *iface = (SchemaIFace *) g_iface;
  iface->definition = g_new0 (LostraveCoreSchemaTypeAttr *, 1);
  *iface->definition = attr;
  // A name the interface already has is passed over, so a property is not installed twice.
  for (guint i = 0; i < attr->num_properties && attr->params != NULL; i++)
    if (g_object_interface_find_property (g_iface, attr->params[i]->name) == NULL)
      g_object_interface_install_property (g_iface, attr->params[i]);
}

void
schema_iface_finalize (gpointer g_iface)
{
  g_free (((SchemaIFace *) g_iface)->definition);
}

// Property ids start at 1 here, whatever the parent has. That does not mix up stored values, since
// a slot is found by owner type and id together. The params array is left in the definition.
void
abstract_class_init (gpointer klass, gpointer class_data)
{
  auto *attr = (LostraveCoreSchemaTypeAttr *) class_data;
  GObjectClass *oc = G_OBJECT_CLASS (klass);
  oc->get_property = object_get_property;
  oc->set_property = object_set_property;
  attr->base_index = 0;
  for (guint i = 0; i < attr->num_properties && attr->params != NULL; i++)
    g_object_class_install_property (oc, i + 1, attr->params[i]);
}

GType
missing_definition (const gchar *name)
{
  g_warning ("Can not find '%s' definition", name);
  return G_TYPE_INVALID;
}

// The table is used as a set: only the presence of a type counts. store_for refuses a class that
// is not in it, so every registration of a class with stored values has to come through here.
void
add_store (GType type)
{
  std::lock_guard<std::mutex> guard (registry_lock);
  if (store_offsets == NULL)
    store_offsets = g_hash_table_new (g_direct_hash, g_direct_equal);
  g_hash_table_add (store_offsets, GSIZE_TO_POINTER (type));
}

} // namespace

GType
lostrave_object_get_type (void)
{
  static gsize type_id = 0;
  // The type is published only by g_once_init_leave at the end, so another thread can't use it
  // before the private part and the store entry are in place.
  if (g_once_init_enter (&type_id))
    {
      const GTypeInfo info = { sizeof (LostraveObjectClass), NULL, NULL, object_class_init, NULL, NULL,
        sizeof (LostraveObject), 0, object_instance_init, NULL };
      GType t
          = g_type_register_static (LOSTRAVE_TYPE_DBOBJECT, "LostraveObject", &info, G_TYPE_FLAG_ABSTRACT);
      // GType accepts instance private data only before the class is initialised, so this follows
      // the registration directly.
      object_private_offset = g_type_add_instance_private (t, sizeof (LostraveObjectPrivate));
      // "action" is kept in the base class's own store.
      add_store (t);
      g_once_init_leave (&type_id, t);
    }
  return type_id;
}

// Gives 0, which is G_TYPE_INVALID, until lostrave_type_register has made the type named
// "lostrave_attachment".
GType
lostrave_attachment_get_type (void)
{
  return attachment_type;
}

// Returns the pointer given at registration, or NULL for a type that was not made from a
// definition. The attributes are shared, not copied.
LostraveCoreSchemaTypeAttr *
lostrave_core_type_get_type_attr (GType type)
{
  std::lock_guard<std::mutex> guard (registry_lock);
  if (type_attrs == NULL)
    return NULL;
  return (LostraveCoreSchemaTypeAttr *) g_hash_table_lookup (type_attrs, GSIZE_TO_POINTER (type));
}

// Makes a class type from a definition in this order: register missing parents, choose the parent
// class and collect interfaces, register the type, then add the interfaces. The definition becomes
// class data and is read later by schema_class_init, so it must not be freed.
GType
lostrave_type_register (LostraveCoreSchemaTypeAttr *attr)
{
  g_return_val_if_fail (attr != NULL, G_TYPE_INVALID);
  // GType names are unique in the process, so a second call for the same name returns the type
  // made by the first.
  GType existing = g_type_from_name (attr->name);
  if (existing != 0)
    return existing;
  guint n = 0;
  gchar **extends = lostrave_core_schema_type_list_extends (attr, &n);
  for (guint i = 0; i < n; i++)
    if (g_type_from_name (extends[i]) == 0 && attr->schema != NULL)
      {
        // Parents are registered on demand, which can recurse through a whole chain of
        // definitions. The def != attr test keeps a type that names itself from recursing without
        // end.
        LostraveCoreSchemaTypeAttr *def = lostrave_schema_lookup_type (attr->schema, extends[i]);
        if (def != NULL && def != attr)
          lostrave_core_schema_register_type (def);
      }
  GType parent = LOSTRAVE_TYPE_OBJECT;
  GSList *ifaces = NULL;
  // Names are resolved again after the first loop. Interfaces are gathered for later, and if
  // several names are classes derived from LostraveObject, the last one becomes the parent.
  for (guint i = 0; i < n; i++)
    {
      GType t = g_type_from_name (extends[i]);
      if (t == 0)
        {
          g_warning ("Failed to get type of '%s', which is parent of '%s'", extends[i], attr->name);
          g_critical ("Invalid parent type");
          g_strfreev (extends);
          g_slist_free (ifaces);
          return G_TYPE_INVALID;
        }
      if (G_TYPE_IS_INTERFACE (t))
        ifaces = g_slist_append (ifaces, GSIZE_TO_POINTER (t));
      else if (g_type_is_a (t, LOSTRAVE_TYPE_OBJECT))
        parent = t;
    }
  g_strfreev (extends);
  GTypeQuery q;
  // The new type uses the sizes of LostraveObject and adds no fields to the structures. Values of
  // its own properties go into a ValueStore instead.
  g_type_query (LOSTRAVE_TYPE_OBJECT, &q);
  const GTypeInfo info = { (guint16) q.class_size, NULL, NULL, schema_class_init, NULL, attr,
    (guint16) q.instance_size, 0, schema_instance_init, NULL };
  GType type = g_type_register_static (
      parent, attr->name, &info, attr->is_abstract ? G_TYPE_FLAG_ABSTRACT : (GTypeFlags) 0);
  add_store (type);
  for (GSList *l = ifaces; l != NULL; l = l->next)
    {
      GType iface = GPOINTER_TO_SIZE (l->data);
      // GType refuses an interface whose prerequisites the type does not meet, so these are dealt
      // with first. The g_type_is_a test then skips an interface the type already has, for
      // instance from its parent.
      lostrave_core_interface_add_prerequisites (type, iface);
      if (!g_type_is_a (type, iface))
        {
          const GInterfaceInfo iinfo = { empty_iface_init, NULL, NULL };
          g_type_add_interface_static (type, iface, &iinfo);
        }
    }
  g_slist_free (ifaces);
  remember_type_attr (type, attr);
  if (g_str_equal (attr->name, "lostrave_attachment"))
    attachment_type = type;
  return type;
}

// Abstract types derive from LostraveBaseAbstract unless an extended name is an already registered
// type that is not an interface; the last of those wins. Interfaces are added in a second pass,
// because the type must exist before it can take them.
GType
lostrave_type_register_abstract (LostraveCoreSchemaTypeAttr *attr)
{
  g_return_val_if_fail (attr != NULL, G_TYPE_INVALID);
  GType existing = g_type_from_name (attr->name);
  if (existing != 0)
    return existing;
  guint n = 0;
  gchar **extends = lostrave_core_schema_type_list_extends (attr, &n);
  GType parent = LOSTRAVE_TYPE_BASE_ABSTRACT;
  for (guint i = 0; i < n; i++)
    {
      GType t = g_type_from_name (extends[i]);
      if (t != 0 && G_TYPE_FUNDAMENTAL (t) != G_TYPE_INTERFACE)
        parent = t;
    }
  const GTypeInfo info = { sizeof (LostraveBaseAbstractClass), NULL, NULL, abstract_class_init, NULL, attr,
    sizeof (LostraveBaseAbstract), 0, NULL, NULL };
  GType type = g_type_register_static (parent, attr->name, &info, G_TYPE_FLAG_ABSTRACT);
  // Properties of this type are stored under the type itself, so it needs its own entry in the set
  // as concrete classes do.
  add_store (type);
  remember_type_attr (type, attr);
  for (guint i = 0; i < n; i++)
    {
      GType t = g_type_from_name (extends[i]);
      if (t == 0)
        {
          LostraveCoreSchemaTypeAttr *def
              = attr->schema != NULL ? lostrave_schema_lookup_type (attr->schema, extends[i]) : NULL;
          if (def == NULL)
            {
              missing_definition (extends[i]);
              g_strfreev (extends);
              return G_TYPE_INVALID;
            }
          if (def->is_iface)
            t = lostrave_core_type_register_interface (def);
        }
      if (t != 0 && G_TYPE_IS_INTERFACE (t))
        {
          lostrave_core_interface_add_prerequisites (type, t);
          if (!g_type_is_a (type, t))
            {
              const GInterfaceInfo iinfo = { NULL, NULL, NULL };
              g_type_add_interface_static (type, t, &iinfo);
            }
        }
    }
  g_strfreev (extends);
  return type;
}

// Interfaces have no parent in GType, so each extended name becomes a prerequisite: whatever
// implements this interface must also provide those types.
GType
lostrave_core_type_register_interface (LostraveCoreSchemaTypeAttr *attr)
{
  g_return_val_if_fail (attr != NULL, G_TYPE_INVALID);
  GType existing = g_type_from_name (attr->name);
  if (existing != 0)
    {
      // A name already taken by a class can't be returned as an interface, so the caller gets a
      // warning and G_TYPE_INVALID.
      if (G_TYPE_IS_INTERFACE (existing))
        return existing;
      g_warning ("'%s' is registered already as another kind of type", attr->name);
      return G_TYPE_INVALID;
    }
  guint n = 0;
  gchar **extends = lostrave_core_schema_type_list_extends (attr, &n);
  for (guint i = 0; i < n; i++)
    if (g_type_from_name (extends[i]) == 0)
      {
        LostraveCoreSchemaTypeAttr *def
            = attr->schema != NULL ? lostrave_schema_lookup_type (attr->schema, extends[i]) : NULL;
        // A name without a definition, or one that refers back to this same type, ends the
        // registration before anything is registered for it.
        if (def == NULL || def == attr)
          {
            GType r = missing_definition (extends[i]);
            g_strfreev (extends);
            return r;
          }
        lostrave_core_schema_register_type (def);
      }
  const GTypeInfo info = { sizeof (SchemaIFace), NULL, schema_iface_finalize, schema_iface_init, NULL, attr,
    0, 0, NULL, NULL };
  GType type = g_type_register_static (G_TYPE_INTERFACE, attr->name, &info, (GTypeFlags) 0);
  g_type_interface_add_prerequisite (type, G_TYPE_OBJECT);
  remember_type_attr (type, attr);
  // Only an interface that extends nothing gets a base type as prerequisite, and this is the one
  // place here where mixins and plain interfaces differ.
  if (n == 0)
    g_type_interface_add_prerequisite (
        type, attr->is_mixin ? LOSTRAVE_TYPE_BASE_MIXIN : LOSTRAVE_TYPE_BASE_INTERFACE);
  for (guint i = 0; i < n; i++)
    {
      GType t = g_type_from_name (extends[i]);
      if (t == 0)
        {
          g_warning ("Failed to get type of '%s', defined as parent of '%s'", attr->extends, attr->name);
          g_warning ("Invalid parent type");
          g_strfreev (extends);
          return G_TYPE_INVALID;
        }
      g_type_interface_add_prerequisite (type, t);
    }
  g_strfreev (extends);
  return type;
}

// Picks the kind of type from the flags of the definition. The abstract flag is tested first, so a
// definition marked both abstract and interface is registered as an abstract class.
GType
lostrave_core_schema_register_type (LostraveCoreSchemaTypeAttr *attr)
{
  g_return_val_if_fail (attr != NULL, G_TYPE_INVALID);
  if (attr->is_abstract)
    {
      lostrave_base_abstract_get_type ();
      return lostrave_type_register_abstract (attr);
    }
  if (attr->is_iface || attr->is_mixin)
    return lostrave_core_type_register_interface (attr);
  GType t = lostrave_type_register (attr);
  return t;
}

// Where the answer lies depends on the kind of class: DBObject classes carry it in their record,
// and other classes are looked up in the registry. NULL means the class has no definition.
LostraveCoreSchemaTypeAttr *
lostrave_core_class_get_type_attr (gpointer klass)
{
  g_return_val_if_fail (klass != NULL, NULL);
  GType type = G_TYPE_FROM_CLASS (klass);
  if (!G_TYPE_IS_CLASSED (type))
    {
      g_warning ("Class pointer is not a GObjectClass pointer");
      return NULL;
    }
  if (g_type_is_a (type, LOSTRAVE_TYPE_DBOBJECT))
    {
      LostraveCoreDBObjectPrivate *rec = ((LostraveDBObjectClass *) klass)->dbpriv;
      return rec != NULL ? rec->storage_data : NULL;
    }
  // Abstract schema classes answer from the definition they were made from.
  return lostrave_core_type_get_type_attr (type);
}

// The string belongs to the type attributes and must not be freed. NULL covers both a class
// without a definition and a definition without a table.
const gchar *
lostrave_core_class_get_table (gpointer klass)
{
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  return attr != NULL ? attr->table : NULL;
}

const gchar *
lostrave_core_class_get_tables (gpointer klass)
{
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  return attr != NULL ? attr->tables : NULL;
}

// The common lookup behind the three property getters below. They pass its NULL on, so an unknown
// property gives the same answer as one with no table or field.
LostraveCoreSchemaTypePropertyAttr *
lostrave_core_class_get_property_attr (gpointer klass, const gchar *name)
{
  g_return_val_if_fail (klass != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  return attr != NULL ? lostrave_core_schema_type_property_lookup (attr, name) : NULL;
}

const gchar *
lostrave_core_class_get_property_table (gpointer klass, const gchar *name)
{
  auto *prop = lostrave_core_class_get_property_attr (klass, name);
  return prop != NULL ? prop->table : NULL;
}

const gchar *
lostrave_core_class_get_property_colname (gpointer klass, const gchar *name)
{
  auto *prop = lostrave_core_class_get_property_attr (klass, name);
  return prop != NULL ? prop->field : NULL;
}

const gchar *
lostrave_core_class_get_property_tablefield (gpointer klass, const gchar *name)
{
  auto *prop = lostrave_core_class_get_property_attr (klass, name);
  return prop != NULL ? prop->tablefield : NULL;
}
