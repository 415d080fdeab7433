/* The open repository handle. */
#ifndef XEVOSTRA_LOSTRAVE_CONNECTION_H
#define XEVOSTRA_LOSTRAVE_CONNECTION_H

#include <xevostra/lostrave_defs.h>
#include <xevostra/lostrave_config.h>
#include <xevostra/lostrave_error.h>

G_BEGIN_DECLS

#define LOSTRAVE_TYPE_CONNECTION (lostrave_connection_get_type ())
#define LOSTRAVE_CONNECTION(o) (G_TYPE_CHECK_INSTANCE_CAST ((o), LOSTRAVE_TYPE_CONNECTION, LostraveConnection))
#define LOSTRAVE_IS_CONNECTION(o) (G_TYPE_CHECK_INSTANCE_TYPE ((o), LOSTRAVE_TYPE_CONNECTION))

struct _LostraveConnection
{
  GObject parent;

  gint32 error_code;
  gchar *error_text;
  GError *error_record;

  /* <private> */
  LostraveConnectionPrivate *priv;
};

struct _LostraveConnectionClass
{
  GObjectClass parent;

  void (*error) (LostraveConnection *self);
  void (*auth_changed) (LostraveConnection *self);
  void (*lost_provider) (LostraveConnection *self);
  void (*connected) (LostraveConnection *self);
  void (*disconnected) (LostraveConnection *self);
  guint signal_id_error;
  guint signal_id_auth_changed;
  guint signal_id_lost_provider;
  guint signal_id_connected;
  guint signal_id_disconnected;
};

GType lostrave_connection_get_type (void);
LostraveConnection *lostrave_connection_new (void);
gboolean lostrave_connection_open (LostraveConnection *self, const gchar *name,
                                   GError **error);
gboolean lostrave_connection_open_from_file (LostraveConnection *self,
                                             const gchar *filepath,
                                             GError **error);
gboolean lostrave_connection_open_config (LostraveConnection *self,
                                          LostraveConfig *config);
gboolean lostrave_connection_struct_open_config (LostraveConnection *self,
                                                 LostraveConfig *config);
GHashTable *lostrave_connection_open_all (gboolean user);
gboolean lostrave_connection_reopen (LostraveConnection *self);
void lostrave_connection_close (LostraveConnection *self);
gboolean lostrave_connection_is_connected (LostraveConnection *self);
LostraveConnection *lostrave_connection_copy (LostraveConnection *self);
gchar **lostrave_connection_list_auth_types (LostraveConnection *self,
                                             guint *n_types);

void lostrave_connection_enable_quota (LostraveConnection *self, gboolean toggle);
void lostrave_connection_enable_replication (LostraveConnection *self, gboolean toggle);
void lostrave_connection_enable_dbus (LostraveConnection *self, gboolean toggle);
void lostrave_connection_enable_workspace (LostraveConnection *self, gboolean toggle);
gboolean lostrave_connection_is_enabled_quota (LostraveConnection *self);
gboolean lostrave_connection_is_enabled_replication (LostraveConnection *self);
gboolean lostrave_connection_is_enabled_dbus (LostraveConnection *self);
gboolean lostrave_connection_is_enabled_workspace (LostraveConnection *self);

G_END_DECLS

#endif
