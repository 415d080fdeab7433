// Error domain, error recording on connections and the default log handler.
#include "lostrave_private.h"

#include <stdio.h>
#include <unistd.h>

#include <mutex>

namespace {
std::mutex error_lock;

struct CodeMessage {
  gint code;
  const gchar *message;
};

const CodeMessage code_messages[] = {
  { LORQ_ERR_OK, "LORQ_ERR_OK" },
  { LORQ_ERR_ACCESS_DENIED, "Access Denied." },
  { LORQ_ERR_NO_METADATA, "Metadata class not defined." },
  { LORQ_ERR_NOT_OBJECT, "Not Lostrave Object." },
  { LORQ_ERR_NOT_EXISTS, "Object does not exist." },
  { LORQ_ERR_INVALID_NAME, "Invalid characters in object's name." },
  { LORQ_ERR_DUPLICATE, "Object already exist." },
  { LORQ_ERR_HAS_DEPENDANTS, "Object has dependants." },
  { LORQ_ERR_RANGE, "Date range error." },
  { LORQ_ERR_NOT_CONNECTED, "Not connected to the Lostrave database." },
  { LORQ_ERR_SITEGROUP_NOT_FOUND, "Sitegroup not found." },
  { LORQ_ERR_NOT_REGISTERED, "Object not registered as Lostrave Object." },
  { LORQ_ERR_QUOTA, "Quota limit reached." },
  { LORQ_ERR_INTERNAL, "Critical internal error." },
  { LORQ_ERR_NAME_EXISTS, "Object with such name exists in tree." },
  { LORQ_ERR_NO_STORAGE, "Storage table not defined for object." },
  { LORQ_ERR_NO_PARENT, "Parent object in tree not defined." },
  { LORQ_ERR_INVALID_PROPERTY_VALUE, "Invalid property value." },
  { LORQ_ERR_INVALID_PROPERTY, "Invalid property." },
  { LORQ_ERR_OBJECT_DELETED, "Object deleted." },
  { LORQ_ERR_OBJECT_PURGED, "Object purged." },
  { LORQ_ERR_OBJECT_EXPORTED, "Object already exported." },
  { LORQ_ERR_OBJECT_IMPORTED, "Object already imported." },
  { LORQ_ERR_MISSED_DEPENDENCE, "Missed dependence for object." },
  { LORQ_ERR_TREE_IS_CIRCULAR, "Circular reference found in object's tree." },
  { LORQ_ERR_OBJECT_IS_LOCKED, "Object is locked" },
};

const gchar *
level_name (GLogLevelFlags level)
{
  switch ((guint) level)
    {
    case G_LOG_FLAG_RECURSION:
      return "RECURSION";
    case G_LOG_FLAG_FATAL:
      return "FATAL! ";
    case G_LOG_LEVEL_ERROR:
      return "ERROR";
    case G_LOG_LEVEL_CRITICAL:
      return "CRITICAL ";
    case G_LOG_LEVEL_WARNING:
      return "WARNING";
    case G_LOG_LEVEL_MESSAGE:
      return "m";
    case G_LOG_LEVEL_INFO:
      return "info";
    case G_LOG_LEVEL_DEBUG:
      return "debug";
    default:
      return "lostrave-unknown-log-level";
    }
}
} // namespace

GQuark
lostrave_error_generic (void)
{
  static GQuark quark = 0;
  if (quark == 0)
    quark = g_quark_from_static_string ("lostrave-generic-error-quark");
  return quark;
}

const gchar *
lostrave_error_string (GQuark, gint code)
{
  if (code == LORQ_ERR_USER_MESSAGE)
    return "";
  for (const CodeMessage &m : code_messages)
    if (m.code == code)
      return g_dgettext ("lostrave", m.message);
  return g_dgettext ("lostrave", "Undefined error");
}

void
lostrave_set_error (LostraveConnection *lorq, GQuark domain, gint code, const gchar *format, ...)
{
  g_return_if_fail (lorq != NULL);
  if (domain == 0)
    domain = lostrave_error_generic ();

  gchar *text = NULL;
  if (format != NULL)
    {
      va_list args;
      va_start (args, format);
      text = g_strdup_vprintf (format, args);
      va_end (args);
    }

  std::lock_guard<std::mutex> guard (error_lock);
  g_free (lorq->error_text);
  g_clear_error (&lorq->error_record);
  gchar *message = g_strconcat (lostrave_error_string (domain, code), text != NULL ? text : "", NULL);
  lorq->error_record = g_error_new_literal (domain, code, message);
  lorq->error_code = code;
  lorq->error_text = message;
  g_free (text);
}

void
lostrave_core_connection_report (
    LostraveConnection *lorq, gint code, const gchar *text, gboolean clear_record)
{
  lorq->error_code = code;
  if (text != NULL)
    lostrave_set_error (lorq, lostrave_error_generic (), code, "%s", text);
  else
    lostrave_set_error (lorq, lostrave_error_generic (), code, NULL);
  if (clear_record)
    {
      std::lock_guard<std::mutex> guard (error_lock);
      g_clear_error (&lorq->error_record);
    }
  lostrave_core_connection_emit_error (lorq);
}

gint
lostrave_error_parse_loglevel (const gchar *levelstring)
{
  g_return_val_if_fail (levelstring != NULL, -1);
  gchar *level = g_ascii_strdown (levelstring, -1);
  gint mask = -1;
  if (g_str_equal (level, "error"))
    mask = G_LOG_LEVEL_ERROR;
  else if (g_str_equal (level, "critical"))
    mask = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL;
  else if (g_str_equal (level, "warn") || g_str_equal (level, "warning"))
    mask = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING;
  else if (g_str_equal (level, "message"))
    mask = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE;
  else if (g_str_equal (level, "info"))
    mask = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE
           | G_LOG_LEVEL_INFO;
  else if (g_str_equal (level, "debug"))
    mask = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE
           | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG;
  g_free (level);
  return mask;
}

void
lostrave_error_default_log (const gchar *domain, GLogLevelFlags level, const gchar *msg, gpointer ptr)
{
  guint threshold = G_LOG_LEVEL_WARNING;
  GOutputStream *stream = NULL;
  if (ptr != NULL && LOSTRAVE_IS_CONNECTION (ptr))
    {
      LostraveConnection *lorq = LOSTRAVE_CONNECTION (ptr);
      threshold = lorq->priv->log_mask;
      LostraveConfig *config = lorq->priv->config;
      if (config != NULL && config->priv->log_stream != NULL)
        stream = G_OUTPUT_STREAM (config->priv->log_stream);
    }

  if ((guint) level > threshold)
    return;

  gchar *line = g_strdup_printf ("%s (pid:%ld):(%s):%s\n", domain != NULL ? domain : "(null)",
      (long) getpid (), level_name (level), msg);
  if (stream != NULL)
    {
      GError *error = NULL;
      gsize written = 0;
      if (!g_output_stream_write_all (stream, line, strlen (line), &written, NULL, &error)
          || !g_output_stream_flush (stream, NULL, &error))
        {
          g_log (LOSTRAVE_LOG_DOMAIN, G_LOG_LEVEL_WARNING, "Logfile write error: %s",
              error != NULL ? error->message : "");
          g_clear_error (&error);
        }
    }
  else
    {
      fputs (line, stderr);
      fflush (stderr);
    }
  g_free (line);
}

void
lorq_info (const gchar *format, ...)
{
  va_list args;
  va_start (args, format);
  g_logv (LOSTRAVE_LOG_DOMAIN, G_LOG_LEVEL_INFO, format, args);
  va_end (args);
}

gint
lostrave_connection_get_error (LostraveConnection *lorq)
{
  g_return_val_if_fail (lorq != NULL, LORQ_ERR_INTERNAL);
  return lorq->error_code;
}

void
lostrave_connection_set_error (LostraveConnection *lorq, gint errcode)
{
  g_return_if_fail (lorq != NULL);
  lorq->error_code = errcode;
  lostrave_set_error (lorq, lostrave_error_generic (), errcode, NULL);
  lostrave_core_connection_emit_error (lorq);
}

const gchar *
lostrave_connection_get_error_string (LostraveConnection *lorq)
{
  g_return_val_if_fail (lorq != NULL, NULL);
  return lorq->error_text;
}

gboolean
lostrave_connection_set_loglevel (LostraveConnection *lorq, const gchar *levelstring, GLogFunc log_func)
{
  g_return_val_if_fail (lorq != NULL, FALSE);
  g_return_val_if_fail (levelstring != NULL, FALSE);
  gint mask = lostrave_error_parse_loglevel (levelstring);
  if (mask == -1)
    return FALSE;
  LostraveConnectionPrivate *priv = lorq->priv;
  priv->log_mask = (guint) mask;
  priv->debug = mask > G_LOG_LEVEL_DEBUG;
  if (priv->log_handler_id != 0)
    g_log_remove_handler (LOSTRAVE_LOG_DOMAIN, priv->log_handler_id);
  priv->log_handler_id = g_log_set_handler (LOSTRAVE_LOG_DOMAIN, (GLogLevelFlags) G_LOG_LEVEL_MASK,
      log_func != NULL ? log_func : lostrave_error_default_log, lorq);
  return priv->log_handler_id != 0;
}

guint
lostrave_connection_get_loglevel (LostraveConnection *lorq)
{
  g_return_val_if_fail (lorq != NULL, 0);
  return lorq->priv->log_mask;
}

void
lostrave_connection_set_loghandler (LostraveConnection *lorq, guint id)
{
  g_return_if_fail (lorq != NULL);
  lorq->priv->log_handler_id = id;
}

guint
lostrave_connection_get_loghandler (LostraveConnection *lorq)
{
  g_return_val_if_fail (lorq != NULL, 0);
  return lorq->priv->log_handler_id;
}
