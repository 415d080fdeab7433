/* Helpers shared by the units of the modem client.  */
#ifndef XEFROND_PRIVATE_H
#define XEFROND_PRIVATE_H

#include <xefrond/xefrond.h>

G_BEGIN_DECLS

/**
 * _modem_system_bus:
 *
 * The system-bus connection, obtained once per process; NULL when the bus
 * cannot be reached.
 *
 * Returns: (transfer none) (nullable): the connection, or NULL
 */
DBusGConnection *_modem_system_bus (void);

/* Issues METHOD on PROXY for REQUEST: the reply goes to NOTIFY with the
   request as its data, and the binding destroys the request afterwards.
   The variable arguments are the input types and values, ended by
   G_TYPE_INVALID.  */
#define MODEM_REQUEST_BEGIN(request, proxy, method, notify, ...)                                             \
  _modem_request_add_proxy_call ((request), dbus_g_proxy_begin_call ((proxy), (method), (notify), (request), \
                                                _modem_request_destroy_notify, __VA_ARGS__))

/* Reply handlers for methods without out-arguments: they call the request's
   callback as (source, request, error, user data).  The first translates
   the error with modem_error_fix(), the second passes it as received.  */
/**
 * _modem_void_reply_fixed:
 * @proxy: the proxy the call was made on
 * @call: the finished call
 * @request: the #ModemRequest of the call
 *
 * The reply handler that translates the error with modem_error_fix().
 */
void _modem_void_reply_fixed (DBusGProxy *proxy, DBusGProxyCall *call, gpointer request);
/**
 * _modem_void_reply_raw:
 * @proxy: the proxy the call was made on
 * @call: the finished call
 * @request: the #ModemRequest of the call
 *
 * The reply handler that passes the error as received.
 */
void _modem_void_reply_raw (DBusGProxy *proxy, DBusGProxyCall *call, gpointer request);

/**
 * _modem_request_void:
 * @source: (nullable): the object the request is made for, referenced by it, or NULL
 * @proxy: (nullable): the proxy to call on; NULL gives NULL
 * @method: the D-Bus method's name
 * @callback: (nullable): the reply callback, called as (source, request, error, user data), or NULL
 * @user_data: data passed to @callback
 *
 * Issues a method without arguments and out-arguments; with a NULL callback
 * it is sent without waiting and NULL is returned.
 *
 * Returns: (transfer none) (nullable): the pending request, or NULL
 */
ModemRequest *_modem_request_void (
    gpointer source, DBusGProxy *proxy, char const *method, GCallback callback, gpointer user_data);

/* Registers the binding's marshallers for the signal signatures the library
   subscribes to.  */
void _modem_register_marshallers (void);

/**
 * _modem_value_contents:
 * @value: (nullable): the value to print; NULL or an unset value prints "<none>"
 *
 * Prints a GValue for debug output; the result is newly allocated.
 *
 * Returns: (transfer full): the text, a new string to g_free()
 */
char *_modem_value_contents (GValue const *value);

G_END_DECLS

#endif
