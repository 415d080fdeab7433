/* Error domain, error codes and logging of the content repository. */
#ifndef XEVOSTRA_LOSTRAVE_ERROR_H
#define XEVOSTRA_LOSTRAVE_ERROR_H

#include <glib.h>
#include <xevostra/lostrave_defs.h>

G_BEGIN_DECLS

typedef enum
{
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

#define LOSTRAVE_GENERIC_ERROR lostrave_error_generic ()

GQuark lostrave_error_generic (void);
const gchar *lostrave_error_string (GQuark domain, gint code);
void lostrave_set_error (LostraveConnection *lorq, GQuark domain, gint code,
                         const gchar *format, ...) G_GNUC_PRINTF (4, 5);
gint lostrave_error_parse_loglevel (const gchar *levelstring);
void lostrave_error_default_log (const gchar *domain, GLogLevelFlags level,
                                 const gchar *msg, gpointer ptr);
void lorq_info (const gchar *format, ...) G_GNUC_PRINTF (1, 2);

gint lostrave_connection_get_error (LostraveConnection *lorq);
void lostrave_connection_set_error (LostraveConnection *lorq, gint errcode);
const gchar *lostrave_connection_get_error_string (LostraveConnection *lorq);
gboolean lostrave_connection_set_loglevel (LostraveConnection *lorq,
                                          const gchar *levelstring,
                                          GLogFunc log_func);
guint lostrave_connection_get_loglevel (LostraveConnection *lorq);
void lostrave_connection_set_loghandler (LostraveConnection *lorq, guint id);
guint lostrave_connection_get_loghandler (LostraveConnection *lorq);

G_END_DECLS

#endif
