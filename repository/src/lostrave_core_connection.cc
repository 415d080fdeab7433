// Authentication types of a connection and the watch on provider errors.
#include "lostrave_private.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <stdlib.h>
#include <string.h>

namespace {
const char *const AUTH_TYPES_FILE = "lostrave_auth_types.xml";
const char *const AUTH_TYPES_NS_SUFFIX = "/authentication/types";

gboolean
read_id (const xmlChar *content, gint *id)
{
  if (content == NULL)
    return FALSE;
  const gchar *p = (const gchar *) content;
  while (g_ascii_isspace (*p))
    p++;
  *id = (gint) strtol (p, NULL, 10);
  return TRUE;
}

gboolean fail (GError **error, const gchar *format, ...) G_GNUC_PRINTF (2, 3);

gboolean
fail (GError **error, const gchar *format, ...)
{
  va_list args;
  va_start (args, format);
  gchar *msg = g_strdup_vprintf (format, args);
  va_end (args);
  // A bad file is the caller's error, which ERROR carries; it is logged too.
  g_warning ("%s", msg);
  g_set_error_literal (error, lostrave_error_generic (), LORQ_ERR_INTERNAL, msg);
  g_free (msg);
  return FALSE;
}
} // namespace

LostraveAuthType *
lostrave_core_auth_type_new (const gchar *name, gint id)
{
  LostraveAuthType *type = g_new0 (LostraveAuthType, 1);
  type->name = g_strdup (name);
  type->id = id;
  return type;
}

void
lostrave_core_auth_type_free (LostraveAuthType *type)
{
  if (type == NULL)
    return;
  g_free (type->name);
  g_free (type);
}

gboolean
lostrave_core_connection_initialize_auth_types (LostraveConnection *lorq, GError **error)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  LostraveConfig *config = lorq->priv->config;
  if (config == NULL)
    {
      g_critical ("Connection has no configuration");
      return FALSE;
    }
  gchar *path = g_build_filename (config->sharedir, AUTH_TYPES_FILE, NULL);
  if (!g_file_test (path, G_FILE_TEST_IS_REGULAR))
    {
      fail (error, "%s authentication types file not found", path);
      g_free (path);
      return FALSE;
    }
  xmlDocPtr doc = xmlReadFile (path, NULL, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
  if (doc == NULL)
    {
      fail (error, "Malformed authentication type file %s", path);
      g_free (path);
      return FALSE;
    }
  xmlNodePtr root = xmlDocGetRootElement (doc);
  if (root == NULL || root->ns == NULL || root->ns->href == NULL
      || !g_str_has_suffix ((const gchar *) root->ns->href, AUTH_TYPES_NS_SUFFIX)
      || !xmlStrEqual (root->name, BAD_CAST "Authentication"))
    {
      fail (error, "Invalid authentication types file %s", path);
      xmlFreeDoc (doc);
      g_free (path);
      return FALSE;
    }
  g_free (path);

  GSList *types = NULL;
  gboolean ok = TRUE;
  for (xmlNodePtr node = root->children; node != NULL && ok; node = node->next)
    {
      if (node->type != XML_ELEMENT_NODE || !xmlStrEqual (node->name, BAD_CAST "type"))
        continue;
      xmlChar *name = xmlGetProp (node, BAD_CAST "name");
      if (name == NULL)
        {
          g_warning ("Invalid authentication type name on line %ld", (long) xmlGetLineNo (node));
          continue;
        }
      gint id = 0;
      gboolean bad = FALSE;
      for (xmlNodePtr child = node->children; child != NULL; child = child->next)
        {
          if (child->type != XML_ELEMENT_NODE || !xmlStrEqual (child->name, BAD_CAST "id"))
            continue;
          xmlChar *content = xmlNodeGetContent (child);
          if (!read_id (content, &id))
            bad = TRUE;
          xmlFree (content);
          if (bad)
            break;
        }
      if (bad || id == 0)
        {
          g_warning ("Invalid authentication type id on line %ld", (long) xmlGetLineNo (node));
          xmlFree (name);
          continue;
        }
      for (GSList *l = types; l != NULL; l = l->next)
        {
          LostraveAuthType *t = (LostraveAuthType *) l->data;
          if (g_str_equal (t->name, (const gchar *) name))
            ok = fail (error, "Invalid, duplicated %s authentication type", (const gchar *) name);
          else if (t->id == id)
            ok = fail (error, "Invalid, duplicated %d authentication id", id);
          if (!ok)
            break;
        }
      if (ok)
        types = g_slist_append (types, lostrave_core_auth_type_new ((const gchar *) name, id));
      xmlFree (name);
    }
  xmlFreeDoc (doc);
  if (!ok)
    {
      g_slist_free_full (types, (GDestroyNotify) lostrave_core_auth_type_free);
      return FALSE;
    }
  if (!lorq->priv->is_copy)
    g_slist_free_full (lorq->priv->auth_types, (GDestroyNotify) lostrave_core_auth_type_free);
  lorq->priv->auth_types = types;
  return TRUE;
}

gboolean
lostrave_core_connection_auth_type_by_name (LostraveConnection *lorq, const gchar *name)
{
  return lostrave_core_auth_type_id_from_name (lorq, name) != 0;
}

gboolean
lostrave_core_connection_auth_type_by_id (LostraveConnection *lorq, gint id)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  for (GSList *l = lorq->priv->auth_types; l != NULL; l = l->next)
    if (((LostraveAuthType *) l->data)->id == id)
      return TRUE;
  return FALSE;
}

gint
lostrave_core_auth_type_id_from_name (LostraveConnection *lorq, const gchar *name)
{
  g_return_val_if_fail (lorq != NULL, 0);
  g_return_val_if_fail (name != NULL, 0);
  for (GSList *l = lorq->priv->auth_types; l != NULL; l = l->next)
    {
      LostraveAuthType *t = (LostraveAuthType *) l->data;
      if (g_str_equal (t->name, name))
        return t->id;
    }
  return 0;
}

void
lostrave_core_connection_provider_error (GdaConnection *, GdaConnectionEvent *event, gpointer user_data)
{
  const gchar *description = gda_connection_event_get_description (event);
  glong code = gda_connection_event_get_code (event);
  g_warning ("Lostrave connection error: %s, No:(%li), src:%s, SQL: %s",
      description != NULL ? description : "", code,
      gda_connection_event_get_source (event) != NULL ? gda_connection_event_get_source (event) : "",
      gda_connection_event_get_sqlstate (event) != NULL ? gda_connection_event_get_sqlstate (event) : "");
  if (user_data == NULL || !LOSTRAVE_IS_CONNECTION (user_data))
    return;
  LostraveConnection *lorq = LOSTRAVE_CONNECTION (user_data);
  LostraveConfig *config = lorq->priv->config;
  if (config == NULL || config->priv->db_type_id != LOSTRAVE_DB_TYPE_MYSQL)
    return;
  if (code == 2006 || g_strcmp0 (description, "MySQL server has gone away") == 0)
    lostrave_core_connection_emit_lost_provider (lorq);
}

void
lostrave_core_connection_connect_error_callback (LostraveConnection *lorq)
{
  g_return_if_fail (lorq != NULL);
  LostraveConnectionPrivate *priv = lorq->priv;
  if (priv->error_handler_connected || priv->connection == NULL)
    return;
  priv->error_handler_id = g_signal_connect (
      priv->connection, "error", G_CALLBACK (lostrave_core_connection_provider_error), lorq);
  priv->error_handler_connected = TRUE;
}

void
lostrave_core_connection_disconnect_error_callback (LostraveConnection *lorq)
{
  g_return_if_fail (lorq != NULL);
  LostraveConnectionPrivate *priv = lorq->priv;
  if (!priv->error_handler_connected)
    return;
  if (priv->connection != NULL)
    g_signal_handler_disconnect (priv->connection, priv->error_handler_id);
  priv->error_handler_id = 0;
  priv->error_handler_connected = FALSE;
}
