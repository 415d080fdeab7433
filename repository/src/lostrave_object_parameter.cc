// Parameters of stored objects, their per-domain cache, and the helpers
// that parameters and attachments share: records of a fixed class whose
// "parentguid" names the object they belong to.
#include "lostrave_private.h"

#include <xevostra/lostrave_blob.h>
#include <xevostra/lostrave_collector.h>

#include "lostrave_core_dbobject.h"
#include "lostrave_core_object_parameter.h"
#include "lostrave_core_query.h"

namespace {
const gchar PARAMETER_CLASS[] = "lostrave_parameter";

void
report (LostraveConnection *lorq, gint code, const gchar *text)
{
  if (lorq != NULL)
    lostrave_core_connection_report (lorq, code, text, TRUE);
}

GValue *
new_text_value (const gchar *text)
{
  auto *value = g_new0 (GValue, 1);
  g_value_init (value, G_TYPE_STRING);
  g_value_set_string (value, text);
  return value;
}

LostraveConnection *
connection_of (LostraveObject *self)
{
  return LOSTRAVE_DBOBJECT (self)->dbpriv->lorq;
}

const gchar *
guid_of (LostraveObject *self)
{
  return LOSTRAVE_DBOBJECT (self)->dbpriv->guid;
}

// The object's GUID must be set and valid before its parameters are used.
gboolean
check_guid (LostraveObject *self)
{
  const gchar *guid = guid_of (self);
  if (guid != NULL && *guid != '\0' && lostrave_is_guid (guid))
    return TRUE;
  gchar *text = guid == NULL || *guid == '\0'
                    ? g_strdup_printf (" Guid property is NULL for %s. ", G_OBJECT_TYPE_NAME (self))
                    : g_strdup_printf (" Guid-property of %s has invalid value.", G_OBJECT_TYPE_NAME (self));
  LostraveConnection *lorq = connection_of (self);
  report (lorq, LORQ_ERR_INVALID_PROPERTY_VALUE, text);
  g_warning ("%s", lorq != NULL && lorq->error_text != NULL ? lorq->error_text : text);
  g_free (text);
  return FALSE;
}

void
free_objects (LostraveObject **objects)
{
  for (LostraveObject **o = objects; o != NULL && *o != NULL; o++)
    g_object_unref (*o);
  g_free (objects);
}

// The cached collector of DOMAIN, made and run on first use.
LostraveCollector *
domain_collector (LostraveObject *self, const gchar *domain)
{
  LostraveObjectPrivate *priv = self->priv;
  if (priv->parameters_collectors == NULL)
    priv->parameters_collectors = g_hash_table_new_full (g_str_hash, g_str_equal, g_free, NULL);
  auto *collector = (LostraveCollector *) g_hash_table_lookup (priv->parameters_collectors, domain);
  if (collector != NULL)
    return collector;
  LostraveConnection *lorq = connection_of (self);
  if (lorq == NULL)
    return NULL;
  collector = lostrave_collector_new (lorq, PARAMETER_CLASS, "domain", new_text_value (domain));
  if (collector == NULL)
    return NULL;
  if (!lostrave_collector_set_key_property (collector, "name", NULL)
      || !lostrave_collector_add_value_property (collector, "value"))
    {
      g_object_unref (collector);
      return NULL;
    }
  GValue guid = G_VALUE_INIT;
  g_value_init (&guid, G_TYPE_STRING);
  g_value_set_string (&guid, guid_of (self));
  lostrave_collector_add_constraint (collector, "parentguid", "=", &guid);
  g_value_unset (&guid);
  // No record of the domain yet leaves the collector empty.
  lostrave_collector_execute (collector);
  priv->_params = g_slist_prepend (priv->_params, collector);
  g_hash_table_insert (priv->parameters_collectors, g_strdup (domain), collector);
  return collector;
}

const gchar *
cached_value (LostraveCollector *collector, const gchar *name)
{
  GValue *value = collector != NULL ? lostrave_collector_get_subkey (collector, name, "value") : NULL;
  return value != NULL && G_VALUE_HOLDS_STRING (value) ? g_value_get_string (value) : NULL;
}

// The builder of the objects of CLASSNAME under GUID with the given
// property values; NULL when a constraint is refused.
LostraveQueryBuilder *
matching_builder (LostraveConnection *lorq, const gchar *classname, const gchar *guid, guint n_params,
    const LostraveObjectParameter *parameters)
{
  LostraveQueryBuilder *builder = lostrave_core_object_parameter_query_builder (lorq, classname, guid);
  for (guint i = 0; builder != NULL && i < n_params; i++)
    if (!lostrave_query_builder_add_constraint (builder, parameters[i].name, "=", &parameters[i].value))
      g_clear_object (&builder);
  return builder;
}

gboolean
remove_matching (LostraveConnection *lorq, const gchar *classname, const gchar *guid, guint n_params,
    const LostraveObjectParameter *parameters, LostraveCoreRemoval how)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (classname != NULL, FALSE);
  g_return_val_if_fail (guid != NULL, FALSE);
  LostraveQueryBuilder *builder = matching_builder (lorq, classname, guid, n_params, parameters);
  if (builder == NULL)
    return FALSE;
  guint n = 0;
  GObject **found = lostrave_query_builder_execute (builder, &n);
  g_object_unref (builder);
  gboolean any = FALSE;
  for (guint i = 0; i < n; i++)
    {
      auto *object = LOSTRAVE_OBJECT (found[i]);
      gboolean done = FALSE;
      if (how == LOSTRAVE_CORE_REMOVAL_DELETE)
        done = lostrave_object_delete (object, FALSE);
      else if (how == LOSTRAVE_CORE_REMOVAL_PURGE)
        done = lostrave_object_purge (object, FALSE);
      else
        {
          LostraveBlob *blob = lostrave_blob_new (object, NULL);
          if (blob == NULL)
            g_warning ("Can not handle blob for given attachment");
          else
            {
              if (lostrave_blob_exists (blob))
                lostrave_blob_remove_file (blob, NULL);
              done = lostrave_object_purge (object, FALSE);
              g_object_unref (blob);
            }
        }
      any = any || done;
      g_object_unref (object);
    }
  g_free (found);
  return any;
}
} // namespace

// Shared helpers.

LostraveQueryBuilder *
lostrave_core_object_parameter_query_builder (
    LostraveConnection *lorq, const gchar *classname, const gchar *guid)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  g_return_val_if_fail (guid != NULL, NULL);
  LostraveQueryBuilder *builder = lostrave_query_builder_new (lorq, classname);
  if (builder == NULL)
    return NULL;
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, guid);
  gboolean added = lostrave_query_builder_add_constraint (builder, "parentguid", "=", &v);
  g_value_unset (&v);
  if (!added)
    g_clear_object (&builder);
  return builder;
}

LostraveObject **
lostrave_core_object_parameters_list (
    LostraveConnection *lorq, const gchar *classname, const gchar *guid, GError **error)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  g_return_val_if_fail (guid != NULL, NULL);
  GValue v = G_VALUE_INIT;
  g_value_init (&v, G_TYPE_STRING);
  g_value_set_string (&v, guid);
  LostraveDBObject **found = lostrave_core_query_get_objects (lorq, classname, error, "parentguid", &v, NULL);
  g_value_unset (&v);
  return (LostraveObject **) found;
}

LostraveObject *
lostrave_core_object_parameters_create (LostraveConnection *lorq, const gchar *classname, const gchar *guid,
    guint n_params, const LostraveObjectParameter *parameters)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  g_return_val_if_fail (guid != NULL, NULL);
  g_return_val_if_fail (n_params > 0 && parameters != NULL, NULL);
  LostraveObject *object = lostrave_object_new (lorq, classname, NULL);
  if (object == NULL)
    return NULL;
  GObjectClass *klass = G_OBJECT_GET_CLASS (object);
  for (guint i = 0; i < n_params; i++)
    {
      if (g_object_class_find_property (klass, parameters[i].name) == NULL)
        {
          report (lorq, LORQ_ERR_INVALID_PROPERTY, NULL);
          g_warning ("Property '%s' not registered for '%s' class", parameters[i].name, classname);
          g_object_unref (object);
          return NULL;
        }
      g_object_set_property (G_OBJECT (object), parameters[i].name, &parameters[i].value);
    }
  g_object_set (object, "parentguid", guid, NULL);
  if (!lostrave_object_create (object))
    {
      g_object_unref (object);
      return NULL;
    }
  return object;
}

LostraveObject **
lostrave_core_object_parameters_find (LostraveConnection *lorq, const gchar *classname, const gchar *guid,
    guint n_params, const LostraveObjectParameter *parameters, guint *n_objects)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  g_return_val_if_fail (classname != NULL, NULL);
  g_return_val_if_fail (guid != NULL, NULL);
  if (n_objects != NULL)
    *n_objects = 0;
  if (parameters == NULL)
    return NULL;
  if (n_params == 0)
    {
      g_warning ("Expected at least 1 parameter. Parameters pointer is not NULL");
      return NULL;
    }
  LostraveQueryBuilder *builder = matching_builder (lorq, classname, guid, n_params, parameters);
  if (builder == NULL)
    return NULL;
  auto **found = (LostraveObject **) lostrave_query_builder_execute (builder, n_objects);
  g_object_unref (builder);
  return found;
}

gboolean
lostrave_core_object_parameters_delete (LostraveConnection *lorq, const gchar *classname, const gchar *guid,
    guint n_params, const LostraveObjectParameter *parameters)
{
  return remove_matching (lorq, classname, guid, n_params, parameters, LOSTRAVE_CORE_REMOVAL_DELETE);
}

gboolean
lostrave_core_object_parameters_purge (LostraveConnection *lorq, const gchar *classname, const gchar *guid,
    guint n_params, const LostraveObjectParameter *parameters)
{
  return remove_matching (lorq, classname, guid, n_params, parameters, LOSTRAVE_CORE_REMOVAL_PURGE);
}

gboolean
lostrave_core_object_parameters_purge_with_blob (LostraveConnection *lorq, const gchar *classname,
    const gchar *guid, guint n_params, const LostraveObjectParameter *parameters)
{
  return remove_matching (lorq, classname, guid, n_params, parameters, LOSTRAVE_CORE_REMOVAL_PURGE_WITH_FILE);
}

gboolean
lostrave_core_object_has_parameters (LostraveConnection *lorq, const gchar *classname, const gchar *guid)
{
  LostraveQueryBuilder *builder = lostrave_core_object_parameter_query_builder (lorq, classname, guid);
  if (builder == NULL)
    return FALSE;
  lostrave_query_builder_set_limit (builder, 1);
  guint count = lostrave_query_builder_count (builder);
  g_object_unref (builder);
  return count > 0;
}

// Parameters of an object.

const gchar *
lostrave_object_get_parameter (LostraveObject *self, const gchar *domain, const gchar *name)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), NULL);
  g_return_val_if_fail (domain != NULL, NULL);
  g_return_val_if_fail (name != NULL, NULL);
  if (!check_guid (self))
    return NULL;
  return cached_value (domain_collector (self, domain), name);
}

gboolean
lostrave_object_set_parameter (
    LostraveObject *self, const gchar *domain, const gchar *name, const GValue *value)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), FALSE);
  g_return_val_if_fail (domain != NULL, FALSE);
  g_return_val_if_fail (name != NULL, FALSE);
  g_return_val_if_fail (value != NULL && G_VALUE_HOLDS_STRING (value), FALSE);
  if (!check_guid (self))
    return FALSE;
  LostraveConnection *lorq = connection_of (self);
  const gchar *text = g_value_get_string (value);
  gboolean empty = text == NULL || *text == '\0';
  const gchar *current = lostrave_object_get_parameter (self, domain, name);
  LostraveCollector *collector = domain_collector (self, domain);
  if (empty && current == NULL)
    {
      report (lorq, LORQ_ERR_NOT_EXISTS, NULL);
      return FALSE;
    }
  const gchar *guid = guid_of (self);
  if (current == NULL)
    {
      LostraveObjectParameter parameters[4] = {};
      const gchar *names[] = { "domain", "name", "value" };
      const gchar *values[] = { domain, name, text };
      for (guint i = 0; i < G_N_ELEMENTS (names); i++)
        {
          parameters[i].name = names[i];
          g_value_init (&parameters[i].value, G_TYPE_STRING);
          g_value_set_string (&parameters[i].value, values[i]);
        }
      LostraveObject *created
          = lostrave_core_object_parameters_create (lorq, PARAMETER_CLASS, guid, 3, parameters);
      for (guint i = 0; i < 3; i++)
        g_value_unset (&parameters[i].value);
      if (created == NULL)
        return FALSE;
      g_object_unref (created);
      if (collector == NULL || !lostrave_collector_set (collector, name, "value", new_text_value (text)))
        g_warning ("Failed to update parameter's cache");
      return TRUE;
    }
  LostraveObjectParameter match[2] = {};
  match[0].name = "domain";
  g_value_init (&match[0].value, G_TYPE_STRING);
  g_value_set_string (&match[0].value, domain);
  match[1].name = "name";
  g_value_init (&match[1].value, G_TYPE_STRING);
  g_value_set_string (&match[1].value, name);
  guint n = 0;
  LostraveObject **found = lostrave_core_object_parameters_find (lorq, PARAMETER_CLASS, guid, 2, match, &n);
  g_value_unset (&match[0].value);
  g_value_unset (&match[1].value);
  if (found == NULL || n == 0)
    {
      free_objects (found);
      return FALSE;
    }
  gboolean done;
  if (empty)
    {
      done = lostrave_object_delete (found[0], FALSE);
      if (done && collector != NULL)
        lostrave_collector_remove_key (collector, name);
    }
  else
    {
      g_object_set (found[0], "value", text, NULL);
      done = lostrave_object_update (found[0]);
      if (done && collector != NULL)
        lostrave_collector_set (collector, name, "value", new_text_value (text));
    }
  free_objects (found);
  return done;
}

LostraveObject **
lostrave_object_list_parameters (LostraveObject *self, const gchar *domain)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), NULL);
  LostraveConnection *lorq = connection_of (self);
  const gchar *guid = guid_of (self);
  if (domain == NULL)
    {
      GError *error = NULL;
      LostraveObject **all = lostrave_core_object_list_owned (self, PARAMETER_CLASS, &error);
      if (error != NULL)
        {
          report (lorq, LORQ_ERR_NOT_EXISTS, error->message != NULL ? error->message : "Unknown reason");
          g_error_free (error);
          free_objects (all);
          return NULL;
        }
      return all;
    }
  if (guid == NULL || lorq == NULL)
    {
      g_critical ("Can not list the %s records of an object without guid or connection", PARAMETER_CLASS);
      return NULL;
    }
  LostraveObjectParameter by_domain = {};
  by_domain.name = "domain";
  g_value_init (&by_domain.value, G_TYPE_STRING);
  g_value_set_string (&by_domain.value, domain);
  LostraveObject **found
      = lostrave_core_object_parameters_find (lorq, PARAMETER_CLASS, guid, 1, &by_domain, NULL);
  g_value_unset (&by_domain.value);
  return found;
}

// Find, delete and purge of parameters and attachments need a stored
// object: one with a GUID.
gboolean
lostrave_core_object_is_fetched (LostraveObject *self)
{
  const gchar *guid = guid_of (self);
  if (guid != NULL && *guid != '\0' && connection_of (self) != NULL)
    return TRUE;
  g_warning ("Object is not fetched from database. Empty guid");
  return FALSE;
}

LostraveObject **
lostrave_core_object_list_owned (LostraveObject *self, const gchar *classname, GError **error)
{
  LostraveConnection *lorq = connection_of (self);
  const gchar *guid = guid_of (self);
  if (guid == NULL || lorq == NULL)
    {
      g_critical ("Can not list the %s records of an object without guid or connection", classname);
      return NULL;
    }
  return lostrave_core_object_parameters_list (lorq, classname, guid, error);
}

LostraveObject **
lostrave_core_object_find_owned (
    LostraveObject *self, const gchar *classname, guint n_params, const LostraveObjectParameter *parameters)
{
  if (!lostrave_core_object_is_fetched (self))
    return NULL;
  return lostrave_core_object_parameters_find (
      connection_of (self), classname, guid_of (self), n_params, parameters, NULL);
}

gboolean
lostrave_core_object_remove_owned (LostraveObject *self, const gchar *classname, LostraveCoreRemoval how,
    guint n_params, const LostraveObjectParameter *parameters)
{
  if (!lostrave_core_object_is_fetched (self))
    return FALSE;
  return remove_matching (connection_of (self), classname, guid_of (self), n_params, parameters, how);
}

gboolean
lostrave_core_object_has_owned (LostraveObject *self, const gchar *classname)
{
  const gchar *guid = guid_of (self);
  if (guid == NULL || *guid == '\0' || connection_of (self) == NULL)
    return FALSE;
  return lostrave_core_object_has_parameters (connection_of (self), classname, guid);
}

LostraveObject **
lostrave_object_find_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), NULL);
  return lostrave_core_object_find_owned (self, PARAMETER_CLASS, n_params, parameters);
}

gboolean
lostrave_object_delete_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), FALSE);
  return lostrave_core_object_remove_owned (
      self, PARAMETER_CLASS, LOSTRAVE_CORE_REMOVAL_DELETE, n_params, parameters);
}

gboolean
lostrave_object_purge_parameters (
    LostraveObject *self, guint n_params, const LostraveObjectParameter *parameters)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), FALSE);
  return lostrave_core_object_remove_owned (
      self, PARAMETER_CLASS, LOSTRAVE_CORE_REMOVAL_PURGE, n_params, parameters);
}

gboolean
lostrave_object_has_parameters (LostraveObject *self)
{
  g_return_val_if_fail (LOSTRAVE_IS_OBJECT (self), FALSE);
  return lostrave_core_object_has_owned (self, PARAMETER_CLASS);
}
