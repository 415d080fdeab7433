/* Error domain, error codes and logging of the content repository. */
#ifndef XEVOSTRA_LOSTRAVE_ERROR_H
#define XEVOSTRA_LOSTRAVE_ERROR_H

#include <glib.h>
#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

/* The codes of a connection's error state and of LOSTRAVE_GENERIC_ERROR:
   0 for success, negative for each kind of failure;
   lostrave_error_string() gives their messages. */
typedef enum {
  LORQ_ERR_OK = 0,
  LORQ_ERR_ACCESS_DENIED = -2,
  LORQ_ERR_NO_METADATA = -3,
  LORQ_ERR_NOT_OBJECT = -4,
  LORQ_ERR_NOT_EXISTS = -5,
  LORQ_ERR_INVALID_NAME = -6,
  LORQ_ERR_DUPLICATE = -7,
  LORQ_ERR_HAS_DEPENDANTS = -8,
  LORQ_ERR_RANGE = -9,
  LORQ_ERR_NOT_CONNECTED = -10,
  LORQ_ERR_SITEGROUP_NOT_FOUND = -11,
  LORQ_ERR_NOT_REGISTERED = -12,
  LORQ_ERR_QUOTA = -13,
  LORQ_ERR_INTERNAL = -14,
  LORQ_ERR_NAME_EXISTS = -15,
  LORQ_ERR_NO_STORAGE = -16,
  LORQ_ERR_NO_PARENT = -17,
  LORQ_ERR_INVALID_PROPERTY_VALUE = -18,
  LORQ_ERR_INVALID_PROPERTY = -19,
  LORQ_ERR_USER_MESSAGE = -20,
  LORQ_ERR_OBJECT_DELETED = -21,
  LORQ_ERR_OBJECT_PURGED = -22,
  LORQ_ERR_OBJECT_EXPORTED = -23,
  LORQ_ERR_OBJECT_IMPORTED = -24,
  LORQ_ERR_MISSED_DEPENDENCE = -25,
  LORQ_ERR_TREE_IS_CIRCULAR = -26,
  LORQ_ERR_OBJECT_IS_LOCKED = -27
} LostraveErrorCode;

/* The error domain whose codes are LostraveErrorCode values. */
#define LOSTRAVE_GENERIC_ERROR lostrave_error_generic ()
GQuark lostrave_error_generic (void);
/**
 * lostrave_error_string:
 * @domain: the error domain; only lostrave_error_generic() has messages of its own
 * @code: the error code, a #LostraveErrorCode
 *
 * Translated message for @code (static; "" for LORQ_ERR_USER_MESSAGE).
 *
 * Returns: (transfer none): the text
 */
const gchar *lostrave_error_string (GQuark domain, gint code);
/**
 * lostrave_set_error: (skip)
 * @lorq: the connection the error is recorded on
 * @domain: the error domain, lostrave_error_generic() for the repository's codes
 * @code: the error code, a #LostraveErrorCode
 * @format: (nullable): the text after the code's message, or NULL
 * @...: the arguments of @format
 *
 * Records an error on @lorq: error_code, error_text (the code's message
 * followed by @format's text) and error_record.  No signal is emitted.
 */
void lostrave_set_error (LostraveConnection *lorq, GQuark domain, gint code, const gchar *format, ...)
    G_GNUC_PRINTF (4, 5);
/**
 * lostrave_error_parse_loglevel:
 * @levelstring: the level's name, in any case: "error", "critical", "warn" or "warning", "message",
 *   "info" or "debug"
 *
 * GLib level mask for a level name ("error" ... "debug"); -1 when unknown.
 */
gint lostrave_error_parse_loglevel (const gchar *levelstring);
/**
 * lostrave_error_default_log:
 * @domain: (nullable): the log domain, or NULL
 * @level: the message's level
 * @msg: the message
 * @ptr: (nullable): the connection, or NULL
 *
 * Log handler writing messages up to the connection's level (@ptr) to its
 * configured log stream, or to stderr.
 */
void lostrave_error_default_log (const gchar *domain, GLogLevelFlags level, const gchar *msg, gpointer ptr);
/**
 * lorq_info:
 * @format: the printf format of the message
 * @...: the arguments of @format
 *
 * Logs an informational message in the repository's log domain.
 */
void lorq_info (const gchar *format, ...) G_GNUC_PRINTF (1, 2);

/**
 * lostrave_connection_get_error:
 * @lorq: a #LostraveConnection
 *
 * The last error code of @lorq.
 *
 * Returns: the code, a #LostraveErrorCode; LORQ_ERR_OK after a success
 */
gint lostrave_connection_get_error (LostraveConnection *lorq);
/**
 * lostrave_connection_set_error:
 * @lorq: a #LostraveConnection
 * @errcode: the code to record, a #LostraveErrorCode
 *
 * Records @errcode with its standard message and emits "error".
 */
void lostrave_connection_set_error (LostraveConnection *lorq, gint errcode);
/**
 * lostrave_connection_get_error_string:
 * @lorq: a #LostraveConnection
 *
 * The last error's text, owned by @lorq.
 *
 * Returns: (transfer none): the error string
 */
const gchar *lostrave_connection_get_error_string (LostraveConnection *lorq);
/**
 * lostrave_connection_set_loglevel:
 * @lorq: a #LostraveConnection
 * @levelstring: the level's name, as for lostrave_error_parse_loglevel()
 * @log_func: (nullable) (scope notified): the handler, or NULL for the default one
 *
 * Sets the level by name and installs @log_func (NULL: the default handler)
 * for the log domain; FALSE for an unknown level.
 */
gboolean lostrave_connection_set_loglevel (
    LostraveConnection *lorq, const gchar *levelstring, GLogFunc log_func);
/**
 * lostrave_connection_get_loglevel:
 * @lorq: a #LostraveConnection
 *
 * The level mask.
 *
 * Returns: the mask of the GLib levels logged
 */
guint lostrave_connection_get_loglevel (LostraveConnection *lorq);
/**
 * lostrave_connection_set_loghandler:
 * @lorq: a #LostraveConnection
 * @id: the id of the installed log handler, as g_log_set_handler() gave it
 *
 * Records the id of the installed log handler.
 */
void lostrave_connection_set_loghandler (LostraveConnection *lorq, guint id);
/**
 * lostrave_connection_get_loghandler:
 * @lorq: a #LostraveConnection
 *
 * Returns: the id of the installed log handler
 */
guint lostrave_connection_get_loghandler (LostraveConnection *lorq);

G_END_DECLS

#endif
