/* The base class of every oFono interface object.  */
#ifndef XEFROND_OFACE_H
#define XEFROND_OFACE_H

#include <dbus/dbus-glib.h>
#include <xefrond/request.h>
#include <xefrond/types.h>

G_BEGIN_DECLS

struct _ModemOface
{
  GObject parent;
  ModemOfacePrivate *priv;
};

struct _ModemOfaceClass
{
  GObjectClass parent_class;
  /* D-Bus interface name of the class.  */
  char const *interface;
  void (*connect) (ModemOface *self);
  void (*connected) (ModemOface *self);
  void (*disconnect) (ModemOface *self);
  char const *(*property_mapper) (char const *dbus_property_name);
};

GType modem_oface_get_type (void);

#define MODEM_TYPE_OFACE (modem_oface_get_type ())
#define MODEM_OFACE(obj) (G_TYPE_CHECK_INSTANCE_CAST ((obj), MODEM_TYPE_OFACE, ModemOface))
#define MODEM_OFACE_CLASS(cls) (G_TYPE_CHECK_CLASS_CAST ((cls), MODEM_TYPE_OFACE, ModemOfaceClass))
#define MODEM_IS_OFACE(obj) (G_TYPE_CHECK_INSTANCE_TYPE ((obj), MODEM_TYPE_OFACE))
#define MODEM_IS_OFACE_CLASS(cls) (G_TYPE_CHECK_CLASS_TYPE ((cls), MODEM_TYPE_OFACE))
#define MODEM_OFACE_GET_CLASS(obj) (G_TYPE_INSTANCE_GET_CLASS ((obj), MODEM_TYPE_OFACE, ModemOfaceClass))

typedef void (*ModemOfaceVoidReply) (ModemOface *self, ModemRequest *request, GError const *error,
                                     gpointer user_data);
typedef void (*ModemOfacePropertiesReply) (ModemOface *self, ModemRequest *request, GHashTable *properties,
                                           GError const *error, gpointer user_data);
typedef void (*ModemOfaceManagedReply) (ModemOface *self, ModemRequest *request, GPtrArray *managed,
                                        GError const *error, gpointer user_data);

void modem_oface_register_type (GType type);
char const *modem_oface_get_interface_name_by_type (GType type);
GType modem_oface_get_type_by_interface_name (char const *name);
ModemOface *modem_oface_new (char const *interface, char const *object_path);

gboolean modem_oface_connect (ModemOface *self);
void modem_oface_disconnect (ModemOface *self);
gboolean modem_oface_is_connected (ModemOface const *self);
gboolean modem_oface_is_connecting (ModemOface const *self);
void modem_oface_add_connect_request (ModemOface *self, ModemRequest *request);
gboolean modem_oface_check_connected (ModemOface *self, ModemRequest *request, GError const *error);
void modem_oface_set_connecting_error (ModemOface *self, GError const *error);

void modem_oface_connect_properties (ModemOface *self, gboolean also_request);
void modem_oface_disconnect_properties (ModemOface *self);
ModemRequest *modem_oface_request_properties (ModemOface *self, ModemOfacePropertiesReply callback,
                                              gpointer user_data);
void modem_oface_update_properties (ModemOface *self, GHashTable *properties);
ModemRequest *modem_oface_set_property_req (ModemOface *self, char const *property, GValue *value,
                                            ModemOfaceVoidReply callback, gpointer user_data);
ModemRequest *modem_oface_request_managed (ModemOface *self, char const *method, ModemOfaceManagedReply callback,
                                           gpointer user_data);

DBusGProxy *modem_oface_dbus_proxy (ModemOface *self);
char const *modem_oface_object_path (ModemOface *self);
char const *modem_oface_interface (ModemOface *self);

G_END_DECLS

#endif
