/* The base class of every oFono interface object.  */
#ifndef XEFROND_OFACE_H
#define XEFROND_OFACE_H

#include <dbus/dbus-glib.h>
#include <xefrond/request.h>
#include <xefrond/types.h>

G_BEGIN_DECLS

/* An interface object stands for one D-Bus interface of one object path of
 * the telephony service.  A subclass sets @interface and may hook connect (start fetching state),
 * connected (state fetched), disconnect, and map D-Bus property names to
 * its own with property_mapper.  Use it from the thread that iterates the
 * default main context. */
struct _ModemOface {
  GObject parent;
  ModemOfacePrivate *priv;
};
struct _ModemOfaceClass {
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

/* Reply callbacks of the requests below.  They run in the default main
 * context with the request still valid; @error (transfer none) is NULL on
 * success.  @properties (name to GValue) and @managed (object path and
 * properties of each managed object) belong to the caller of the callback
 * and are freed after it returns: ref or copy what must be kept. */
typedef void (*ModemOfaceVoidReply) (
    ModemOface *self, ModemRequest *request, GError const *error, gpointer user_data);
typedef void (*ModemOfacePropertiesReply) (
    ModemOface *self, ModemRequest *request, GHashTable *properties, GError const *error, gpointer user_data);
typedef void (*ModemOfaceManagedReply) (
    ModemOface *self, ModemRequest *request, GPtrArray *managed, GError const *error, gpointer user_data);

/**
 * modem_oface_register_type:
 * @type: a #ModemOface subclass whose class sets its interface name; registering a second class for the
 *     same name replaces the first
 *
 * Registers @type, a subclass of ModemOface with its class's interface
 * name set, so that modem_oface_new() makes it for that interface.
 */
void modem_oface_register_type (GType type);
/**
 * modem_oface_get_interface_name_by_type:
 * @type: a #GType, usually a #ModemOface subclass
 *
 * The D-Bus interface name of the class @type (static, transfer none), or
 * NULL when @type is no ModemOface class.
 *
 * Returns: (transfer none) (nullable): the D-Bus interface name
 */
char const *modem_oface_get_interface_name_by_type (GType type);
/**
 * modem_oface_get_type_by_interface_name:
 * @name: the D-Bus interface name
 *
 * The registered class of interface @name, or 0 when none is.
 */
GType modem_oface_get_type_by_interface_name (char const *name);
/**
 * modem_oface_new:
 * @interface: the D-Bus interface name whose registered class is made
 * @object_path: the D-Bus object path of the service's object
 *
 * A new object of the class registered for @interface on @object_path of
 * the telephony service on the system bus (transfer full: unref it), or
 * NULL when no class is registered for @interface.  Without a system bus
 * the object has no proxy and its requests return NULL.
 *
 * Returns: (transfer full) (nullable): a new interface object, NULL for an interface no type is registered for
 */
ModemOface *modem_oface_new (char const *interface, char const *object_path);

/**
 * modem_oface_connect:
 * @self: a #ModemOface neither connected nor disconnected
 *
 * Starts connecting @self: subscribes to its signals and queues the
 * requests its class needs; "connected" is emitted with TRUE once they all
 * succeeded (at once when there were none), with FALSE when one failed or
 * there is no system bus.  Returns TRUE when connected or still connecting.
 * Call it once, on an object neither connected nor disconnected.
 */
gboolean modem_oface_connect (ModemOface *self);
/**
 * modem_oface_disconnect:
 * @self: a #ModemOface
 *
 * Drops the signals, cancels the pending connect requests and emits
 * "connected" with FALSE when @self was connected.  After it the object
 * cannot connect again; repeated calls do nothing.  Dispose calls it.
 */
void modem_oface_disconnect (ModemOface *self);
/**
 * modem_oface_is_connected:
 * @self: a #ModemOface; anything else, NULL included, gives FALSE
 *
 * Whether the connection succeeded, and whether connect requests are still
 * pending.  Both FALSE for anything that is not a ModemOface.
 */
gboolean modem_oface_is_connected (ModemOface const *self);
/**
 * modem_oface_is_connecting:
 * @self: a #ModemOface; anything else, NULL included, gives FALSE
 */
gboolean modem_oface_is_connecting (ModemOface const *self);
/**
 * modem_oface_add_connect_request:
 * @self: a connecting #ModemOface
 * @request: the pending request, which still belongs to its call
 *
 * For subclasses: adds @request to the requests connecting waits for.  Its
 * reply must call modem_oface_check_connected().
 */
void modem_oface_add_connect_request (ModemOface *self, ModemRequest *request);
/**
 * modem_oface_check_connected:
 * @self: a connecting #ModemOface
 * @request: the connect request whose reply is being handled
 * @error: (nullable): the error the request ended with, or NULL
 *
 * For subclasses, from the reply of a connect request: removes @request
 * from the queue, keeps @error (may be NULL) as the connecting error and,
 * when it was the last one, settles the connection.  Returns TRUE only when
 * that made the object connected.
 */
gboolean modem_oface_check_connected (ModemOface *self, ModemRequest *request, GError const *error);
/**
 * modem_oface_set_connecting_error:
 * @self: a connecting #ModemOface
 * @error: the error to keep a copy of
 *
 * Keeps a copy of @error as the reason connecting fails.  A D-Bus error
 * gives way to a later error of the service; any other is kept.
 */
void modem_oface_set_connecting_error (ModemOface *self, GError const *error);

/**
 * modem_oface_connect_properties:
 * @self: a #ModemOface
 * @also_request: TRUE to fetch every property at once as well, as a connect request
 *
 * Mirrors the interface's PropertyChanged signal into the GObject
 * properties the class's property_mapper names (values of a type that
 * does not fit are dropped).  With @also_request it also fetches every
 * property as a connect request.
 */
void modem_oface_connect_properties (ModemOface *self, gboolean also_request);
/**
 * modem_oface_disconnect_properties:
 * @self: a #ModemOface
 *
 * Stops mirroring PropertyChanged.
 */
void modem_oface_disconnect_properties (ModemOface *self);
/**
 * modem_oface_request_properties:
 * @self: a #ModemOface
 * @callback: (scope async): called with the reply
 * @user_data: (closure): the data handed to the callback
 *
 * Calls GetProperties; @callback (required) gets the table.  Returns the
 * pending request (transfer none, see ModemRequest), or NULL when @self has
 * no proxy, in which case the callback is never called.
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_oface_request_properties (
    ModemOface *self, ModemOfacePropertiesReply callback, gpointer user_data);
/**
 * modem_oface_update_properties:
 * @self: a #ModemOface
 * @properties: (nullable): the properties, or NULL
 *
 * Sets the object's properties from a GetProperties table (name to GValue,
 * transfer none) as if each had changed; NULL does nothing.
 */
void modem_oface_update_properties (ModemOface *self, GHashTable *properties);
/**
 * modem_oface_set_property_req:
 * @self: a #ModemOface
 * @property: the service's name of the property, such as "Powered"
 * @value: the new value, of a type the property takes; it is marshalled at once and not kept
 * @callback: (scope async) (nullable): called with the reply, or NULL
 * @user_data: (closure): the data handed to the callback
 *
 * Calls SetProperty(@property, @value).  Without @callback the call is
 * sent without waiting for a reply and NULL is returned; otherwise the
 * pending request (transfer none), whose callback gets the service's
 * error as received.  NULL when @self has no proxy.
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_oface_set_property_req (
    ModemOface *self, char const *property, GValue *value, ModemOfaceVoidReply callback, gpointer user_data);
/**
 * modem_oface_request_managed:
 * @self: a #ModemOface
 * @method: the D-Bus method of the object's interface to call
 * @callback: (scope async): called with the reply
 * @user_data: (closure): the data handed to the callback
 *
 * Calls @method, one that answers an array of (object path, properties),
 * e.g. GetCalls; @callback (required) gets that array.  Returns the pending
 * request (transfer none), or NULL when @self has no proxy.
 *
 * Returns: (transfer none) (nullable): the request
 */
ModemRequest *modem_oface_request_managed (
    ModemOface *self, char const *method, ModemOfaceManagedReply callback, gpointer user_data);

/**
 * modem_oface_dbus_proxy:
 * @self: a #ModemOface
 *
 * The object's proxy, object path and D-Bus interface name (transfer none,
 * valid while @self lives); proxy and interface are NULL without a bus.
 *
 * Returns: (transfer none) (nullable): the proxy
 */
DBusGProxy *modem_oface_dbus_proxy (ModemOface *self);
/**
 * modem_oface_object_path:
 * @self: a #ModemOface
 *
 * Returns: (transfer none): the object path
 */
char const *modem_oface_object_path (ModemOface *self);
/**
 * modem_oface_interface:
 * @self: a #ModemOface
 *
 * Returns: (transfer none) (nullable): the D-Bus interface name
 */
char const *modem_oface_interface (ModemOface *self);

G_END_DECLS

#endif
