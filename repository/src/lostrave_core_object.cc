// Helpers every property access and query consults: whether a private
// property is hidden from the current user, and which column marks a
// class's records as deleted.
#include <xevostra/lostrave_user.h>

#include <glib/gstdio.h>
#include <string.h>

#include "lostrave_core_metadata.h"
#include "lostrave_core_query.h"
#include "lostrave_private.h"

namespace {
gboolean
refuse (LostraveConnection *lorq, const gchar *detail)
{
  lorq->error_code = LORQ_ERR_ACCESS_DENIED;
  if (detail != NULL)
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_ACCESS_DENIED, "%s", detail);
  else
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_ACCESS_DENIED, NULL);
  lostrave_core_connection_emit_error (lorq);
  return TRUE;
}

// Whether the current user of LORQ may not touch the private PROPERTY of
// OBJECT; *DETAIL tells why (NULL for a plain refusal).  Nothing is
// reported.
gboolean
private_access_denied (LostraveConnection *lorq, LostraveCoreSchemaTypeAttr *type_attr, GObject *object,
    const gchar *property, const gchar **detail)
{
  *detail = NULL;
  LostraveCoreSchemaTypePropertyAttr *prop = lostrave_core_schema_type_property_lookup (type_attr, property);
  if (prop == NULL || !prop->is_private)
    return FALSE;
  if (object == NULL)
    return (*detail = "No object. Can not check private property owner"), TRUE;
  LostraveUser *user = lostrave_connection_get_user (lorq);
  if (user == NULL)
    return (*detail = "No user logged in"), TRUE;
  GObject *person = lostrave_user_get_person (user);
  if (person == NULL)
    return (*detail = "Can not check property owner. No person associated with logged in user"), TRUE;
  if (lostrave_user_is_admin (user))
    return FALSE;
  const gchar *person_guid = LOSTRAVE_IS_DBOBJECT (person) ? LOSTRAVE_DBOBJECT (person)->dbpriv->guid : NULL;
  if (person_guid == NULL || *person_guid == '\0')
    return (*detail = "Lostrave person identified by empty guid"), TRUE;
  GObject *metadata = LOSTRAVE_IS_OBJECT (object) ? LOSTRAVE_DBOBJECT (object)->dbpriv->metadata : NULL;
  gchar *creator = NULL;
  if (metadata != NULL)
    g_object_get (metadata, "creator", &creator, NULL);
  if (creator == NULL || *creator == '\0')
    {
      g_free (creator);
      return (*detail = "Object's metadata holds null value instead of creator guid"), TRUE;
    }
  gboolean owner = g_str_equal (creator, person_guid);
  g_free (creator);
  return !owner;
}
} // namespace

gboolean
lostrave_core_object_property_refuse_private (
    LostraveConnection *lorq, LostraveCoreSchemaTypeAttr *type_attr, GObject *object, const gchar *property)
{
  if (lorq == NULL)
    return FALSE;
  g_return_val_if_fail (property != NULL, FALSE);
  if (type_attr == NULL && object != NULL)
    type_attr = lostrave_core_class_get_type_attr (G_OBJECT_GET_CLASS (object));
  g_return_val_if_fail (type_attr != NULL, FALSE);
  const gchar *detail = NULL;
  return private_access_denied (lorq, type_attr, object, property, &detail) ? refuse (lorq, detail) : FALSE;
}

gboolean
lostrave_core_object_property_is_hidden (LostraveConnection *lorq, GObject *object, const gchar *property)
{
  g_return_val_if_fail (object != NULL && property != NULL, TRUE);
  LostraveCoreSchemaTypeAttr *type_attr = lostrave_core_class_get_type_attr (G_OBJECT_GET_CLASS (object));
  if (type_attr == NULL)
    return FALSE;
  const gchar *detail = NULL;
  if (lorq == NULL)
    {
      LostraveCoreSchemaTypePropertyAttr *prop
          = lostrave_core_schema_type_property_lookup (type_attr, property);
      return prop != NULL && prop->is_private;
    }
  return private_access_denied (lorq, type_attr, object, property, &detail);
}

namespace {
thread_local guint storage_access_depth = 0;
} // namespace

void
lostrave_core_object_storage_access_begin (void)
{
  storage_access_depth++;
}

void
lostrave_core_object_storage_access_end (void)
{
  g_return_if_fail (storage_access_depth > 0);
  storage_access_depth--;
}

gboolean
lostrave_core_object_checks_private (void)
{
  return storage_access_depth == 0;
}

const gchar *
lostrave_core_object_get_deleted_field (gpointer klass)
{
  g_return_val_if_fail (klass != NULL, NULL);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  if (attr == NULL)
    return NULL;
  if (attr->metadata_class_name != NULL)
    {
      GType mt = g_type_from_name (attr->metadata_class_name);
      gpointer mk = mt != 0 ? g_type_class_peek (mt) : NULL;
      if (mk != NULL && g_object_class_find_property (G_OBJECT_CLASS (mk), "deleted") != NULL)
        return "metadata_deleted";
      return NULL;
    }
  if (lostrave_core_schema_type_property_lookup (attr, "deleted") != NULL)
    return lostrave_core_class_get_property_colname (klass, "deleted");
  return NULL;
}

// --- Validation, tree checks and dependents -------------------------------

namespace {
LostraveConnection *
connection_of (gpointer object)
{
  return LOSTRAVE_IS_DBOBJECT (object) ? LOSTRAVE_DBOBJECT (object)->dbpriv->lorq : NULL;
}

gboolean
record_failure (LostraveConnection *lorq, gint code, const gchar *text, gboolean warn)
{
  if (lorq != NULL)
    lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, code, "%s", text);
  if (warn)
    g_warning ("%s", lorq != NULL && lorq->error_text != NULL ? lorq->error_text : text);
  return FALSE;
}

// The value type of the link property NAME of KLASS when it is a valid
// link type, else 0.
GType
link_property_type (gpointer klass, const gchar *name, const gchar *missing, const gchar *no_spec)
{
  if (name == NULL)
    {
      g_warning ("%s", missing);
      return 0;
    }
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_CLASS (klass), name);
  if (spec == NULL)
    {
      g_critical (no_spec, name);
      return 0;
    }
  return lostrave_core_object_prop_link_is_valid (spec->value_type) ? spec->value_type : 0;
}

gboolean
link_is_set (GObject *object, const gchar *name, GType type)
{
  if (type == 0)
    return FALSE;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, type);
  lostrave_core_object_read_property (object, name, &v);
  gboolean set = FALSE;
  if (G_VALUE_HOLDS_UINT (&v))
    set = g_value_get_uint (&v) != 0;
  else if (G_VALUE_HOLDS_STRING (&v))
    set = g_value_get_string (&v) != NULL && *g_value_get_string (&v) != '\0';
  g_value_unset (&v);
  return set;
}

gboolean
has_property (gpointer klass, const gchar *name)
{
  return name != NULL && g_object_class_find_property (G_OBJECT_CLASS (klass), name) != NULL;
}

// Objects of CLASSNAME whose NAME equals VALUE, and whose second property
// (when given) equals VALUE2; NULL when none or the query fails.
LostraveDBObject **
objects_where (LostraveConnection *lorq, const gchar *classname, const gchar *name, const GValue *value,
    const gchar *name2 = NULL, const GValue *value2 = NULL)
{
  GError *error = NULL;
  LostraveDBObject **found
      = name2 != NULL
            ? lostrave_core_query_get_objects (lorq, classname, &error, name, value, name2, value2, NULL)
            : lostrave_core_query_get_objects (lorq, classname, &error, name, value, NULL);
  g_clear_error (&error);
  return found;
}

void
free_objects (LostraveDBObject **objects)
{
  for (LostraveDBObject **o = objects; o != NULL && *o != NULL; o++)
    g_object_unref (*o);
  g_free (objects);
}

guint
uint_property (GObject *object, const gchar *name)
{
  GParamSpec *spec = g_object_class_find_property (G_OBJECT_GET_CLASS (object), name);
  if (spec == NULL)
    return 0;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, spec->value_type);
  lostrave_core_object_read_property (object, name, &v);
  guint n = 0;
  if (G_VALUE_HOLDS_UINT (&v))
    n = g_value_get_uint (&v);
  else if (G_VALUE_HOLDS_INT (&v))
    n = (guint) MAX (g_value_get_int (&v), 0);
  g_value_unset (&v);
  return n;
}
} // namespace

gboolean
lostrave_core_object_prop_type_is_valid (GType type, GType expected)
{
  return type == expected;
}

gboolean
lostrave_core_object_prop_link_is_valid (GType type)
{
  if (type == G_TYPE_UINT || type == LOSTRAVE_TYPE_GUID || type == G_TYPE_STRING)
    return TRUE;
  g_warning ("Invalid property type. Expected uint, guid or string");
  return FALSE;
}

gboolean
lostrave_core_object_prop_parent_is_valid (GType type)
{
  return lostrave_core_object_prop_link_is_valid (type);
}

gboolean
lostrave_core_object_prop_up_is_valid (GType type)
{
  return lostrave_core_object_prop_link_is_valid (type);
}

GType
lostrave_core_object_get_property_parent_type (gpointer klass)
{
  g_return_val_if_fail (klass != NULL, 0);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  return link_property_type (klass, attr != NULL ? attr->property_parent : NULL,
      "Failed to get parent property", "Failed to find GParamSpec for parent '%s' property");
}

GType
lostrave_core_object_get_property_up_type (gpointer klass)
{
  g_return_val_if_fail (klass != NULL, 0);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  return link_property_type (klass, attr != NULL ? attr->property_up : NULL, "Failed to get up property",
      "Failed to find GParamSpec for up '%s' property");
}

gboolean
lostrave_core_object_prop_parent_is_set (GObject *object)
{
  g_return_val_if_fail (object != NULL, FALSE);
  gpointer klass = G_OBJECT_GET_CLASS (object);
  GType type = lostrave_core_object_get_property_parent_type (klass);
  return link_is_set (object, lostrave_core_class_get_type_attr (klass)->property_parent, type);
}

gboolean
lostrave_core_object_prop_up_is_set (GObject *object)
{
  g_return_val_if_fail (object != NULL, FALSE);
  gpointer klass = G_OBJECT_GET_CLASS (object);
  GType type = lostrave_core_object_get_property_up_type (klass);
  return link_is_set (object, lostrave_core_class_get_type_attr (klass)->property_up, type);
}

gboolean
lostrave_core_object_is_valid (GObject *object)
{
  g_return_val_if_fail (object != NULL, FALSE);
  gpointer klass = G_OBJECT_GET_CLASS (object);
  LostraveConnection *lorq = connection_of (object);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  guint n = 0;
  GParamSpec **specs = lostrave_core_dbobject_class_list_properties (klass, &n);
  if (attr == NULL || specs == NULL || n == 0)
    {
      gchar *text = g_strdup_printf ("Object %s has no properties", G_OBJECT_TYPE_NAME (object));
      record_failure (lorq, LORQ_ERR_NOT_REGISTERED, text, TRUE);
      g_free (text);
      return FALSE;
    }
  if (has_property (klass, attr->property_parent) && !lostrave_core_object_prop_parent_is_set (object))
    {
      gchar *text = g_strdup_printf ("Parent '%s' property's value is 0. ", attr->property_parent);
      record_failure (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, text, FALSE);
      g_free (text);
      return FALSE;
    }
  guint64 size = 0;
  if (g_str_equal (G_OBJECT_TYPE_NAME (object), "lostrave_attachment"))
    {
      const gchar *blobdir = lorq != NULL && lorq->priv->config != NULL
                                 ? lostrave_config_get_blobdir (lorq->priv->config)
                                 : NULL;
      if (blobdir == NULL)
        {
          g_warning ("NULL blobdir for current configuration");
          g_critical ("Invalid blobdir");
          return FALSE;
        }
      if (!g_file_test (blobdir, G_FILE_TEST_IS_DIR))
        {
          g_warning ("Configured blobdir '%s' is not a directory!", blobdir);
          g_critical ("Invalid blobdir");
          return FALSE;
        }
      gchar *location = NULL;
      if (g_object_class_find_property (G_OBJECT_CLASS (klass), "location") != NULL)
        g_object_get (object, "location", &location, NULL);
      if (location != NULL && *location != '\0')
        {
          gchar *path = g_build_filename (blobdir, location, NULL);
          GStatBuf st;
          if (g_stat (path, &st) == 0)
            size = (guint64) st.st_size;
          g_free (path);
        }
      g_free (location);
    }
  for (guint i = 0; i < n; i++)
    {
      GParamSpec *spec = specs[i];
      if (spec == NULL)
        continue;
      LostraveCoreSchemaTypePropertyAttr *prop = lostrave_core_class_get_property_attr (klass, spec->name);
      GType schema_type = prop != NULL ? prop->gtype : spec->value_type;
      if (schema_type == LOSTRAVE_TYPE_TIMESTAMP)
        {
          size += 8;
          continue;
        }
      if (schema_type != LOSTRAVE_TYPE_GUID && schema_type != LOSTRAVE_TYPE_LONGTEXT
          && schema_type != G_TYPE_STRING)
        continue;
      GValue v = G_VALUE_INIT;
      g_value_init (&v, spec->value_type);
      lostrave_core_object_read_property (object, spec->name, &v);
      gchar *text = NULL;
      if (G_VALUE_HOLDS_STRING (&v))
        text = g_value_dup_string (&v);
      else if (g_value_type_transformable (spec->value_type, G_TYPE_STRING))
        {
          GValue s = G_VALUE_INIT;
          g_value_init (&s, G_TYPE_STRING);
          g_value_transform (&v, &s);
          text = g_value_dup_string (&s);
          g_value_unset (&s);
        }
      g_value_unset (&v);
      gsize len = text != NULL ? strlen (text) : 0;
      if (schema_type == LOSTRAVE_TYPE_GUID && len > 0 && !lostrave_is_guid (text))
        {
          g_free (text);
          gchar *message = g_strdup_printf ("'%s' property's value is not a guid. ", spec->name);
          record_failure (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, message, TRUE);
          g_free (message);
          return FALSE;
        }
      g_free (text);
      size += len + (schema_type == LOSTRAVE_TYPE_LONGTEXT ? 4 : 1);
    }
  GObject *metadata = LOSTRAVE_DBOBJECT (object)->dbpriv->metadata;
  if (metadata != NULL && LOSTRAVE_IS_METADATA (metadata))
    {
      GValue v = G_VALUE_INIT;
      g_value_init (&v, G_TYPE_UINT);
      g_value_set_uint (
          &v, (guint) MIN (size + lostrave_core_metadata_get_size (LOSTRAVE_METADATA (metadata)),
                  (guint64) G_MAXUINT));
      lostrave_core_metadata_set_size (LOSTRAVE_METADATA (metadata), &v);
      g_value_unset (&v);
    }
  return TRUE;
}

gint
_object_in_tree (GObject *object)
{
  g_return_val_if_fail (object != NULL, 0);
  gpointer klass = G_OBJECT_GET_CLASS (object);
  LostraveConnection *lorq = connection_of (object);
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  if (lorq == NULL || attr == NULL)
    return 0;
  const gchar *classname = G_OBJECT_TYPE_NAME (object);
  // An up link to one of the object's own children would close a loop.
  const gchar *up = attr->property_up;
  guint id = has_property (klass, "id") ? uint_property (object, "id") : 0;
  if (id != 0 && has_property (klass, up))
    {
      LostraveCoreSchemaTypePropertyAttr *prop = lostrave_core_class_get_property_attr (klass, up);
      if (prop != NULL && prop->link != NULL && g_str_equal (prop->link, classname))
        {
          GValue v = G_VALUE_INIT;
          g_value_init (&v, G_TYPE_UINT);
          g_value_set_uint (&v, id);
          LostraveDBObject **children = objects_where (lorq, classname, up, &v);
          g_value_unset (&v);
          guint own_up = uint_property (object, up);
          gboolean loop = FALSE;
          for (LostraveDBObject **c = children; c != NULL && *c != NULL && !loop; c++)
            loop = own_up != 0 && uint_property (G_OBJECT (*c), "id") == own_up;
          free_objects (children);
          if (loop)
            {
              lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_TREE_IS_CIRCULAR, NULL);
              lostrave_core_connection_emit_error (lorq);
              return 1;
            }
        }
    }
  // A sibling with the same unique value.
  const gchar *link = attr->property_parent != NULL ? attr->property_parent : attr->property_up;
  const gchar *unique = attr->unique_name;
  if (!has_property (klass, link) || !has_property (klass, unique))
    return 0;
  GParamSpec *uspec = g_object_class_find_property (G_OBJECT_CLASS (klass), unique);
  if (!g_value_type_transformable (uspec->value_type, G_TYPE_STRING))
    return 0;
  GValue uvalue = G_VALUE_INIT, text = G_VALUE_INIT;
  g_value_init (&uvalue, uspec->value_type);
  lostrave_core_object_read_property (object, unique, &uvalue);
  g_value_init (&text, G_TYPE_STRING);
  g_value_transform (&uvalue, &text);
  g_value_unset (&uvalue);
  if (g_value_get_string (&text) == NULL || *g_value_get_string (&text) == '\0')
    {
      g_value_unset (&text);
      return 0;
    }
  GParamSpec *lspec = g_object_class_find_property (G_OBJECT_CLASS (klass), link);
  GValue lvalue = G_VALUE_INIT;
  g_value_init (&lvalue, lspec->value_type);
  lostrave_core_object_read_property (object, link, &lvalue);
  LostraveDBObject **found = objects_where (lorq, classname, link, &lvalue, unique, &text);
  g_value_unset (&lvalue);
  g_value_unset (&text);
  const gchar *guid = LOSTRAVE_DBOBJECT (object)->dbpriv->guid;
  gboolean conflict = found != NULL && found[0] != NULL && g_strcmp0 (found[0]->dbpriv->guid, guid) != 0;
  free_objects (found);
  if (!conflict)
    return 0;
  lostrave_set_error (lorq, LOSTRAVE_GENERIC_ERROR, LORQ_ERR_DUPLICATE, NULL);
  lostrave_core_connection_emit_error (lorq);
  return 1;
}

gboolean
lostrave_core_object_has_dependents (GObject *object, const gchar *classname)
{
  g_return_val_if_fail (object != NULL, FALSE);
  g_return_val_if_fail (classname != NULL, FALSE);
  GType type = g_type_from_name (classname);
  gpointer klass = type != 0 ? g_type_class_peek (type) : NULL;
  if (klass == NULL || !LOSTRAVE_IS_DBOBJECT_CLASS (klass))
    {
      g_warning ("Can not find class pointer for given '%s' name", classname);
      return TRUE;
    }
  LostraveCoreSchemaTypeAttr *attr = lostrave_core_class_get_type_attr (klass);
  if (attr == NULL)
    return FALSE;
  const gchar *link = type == G_OBJECT_TYPE (object) ? attr->property_up : attr->property_parent;
  GParamSpec *spec = link != NULL ? g_object_class_find_property (G_OBJECT_CLASS (klass), link) : NULL;
  if (spec == NULL)
    return FALSE;
  GValue v = G_VALUE_INIT;
  if (spec->value_type == G_TYPE_STRING)
    {
      g_value_init (&v, G_TYPE_STRING);
      g_value_set_string (&v, LOSTRAVE_DBOBJECT (object)->dbpriv->guid);
    }
  else if (spec->value_type == G_TYPE_UINT)
    {
      g_value_init (&v, G_TYPE_UINT);
      g_value_set_uint (&v, uint_property (object, "id"));
    }
  else
    {
      g_warning ("Confused with unexpected '%s' property type", g_type_name (spec->value_type));
      return TRUE;
    }
  LostraveDBObject **found = objects_where (connection_of (object), classname, link, &v);
  g_value_unset (&v);
  gboolean any = found != NULL && found[0] != NULL;
  free_objects (found);
  return any;
}

void
lostrave_core_object_class_set_lostrave (LostraveConnection *lorq, GObject *object)
{
  g_return_if_fail (lorq != NULL && object != NULL);
  if (!LOSTRAVE_IS_DBOBJECT (object))
    return;
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (object)->dbpriv;
  if (db->lorq != NULL)
    {
      g_warning ("Connection pointer already associated with object");
      return;
    }
  lostrave_core_dbobject_hold_connection (db, lorq);
}

void
lostrave_core_object_class_set_guid (GObject *object, const gchar *guid)
{
  g_return_if_fail (object != NULL);
  if (!LOSTRAVE_IS_OBJECT (object))
    return;
  LostraveDBObjectPrivate *db = LOSTRAVE_DBOBJECT (object)->dbpriv;
  g_free (db->guid);
  db->guid = g_strdup (guid);
}
