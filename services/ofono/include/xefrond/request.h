/* Request handles: one per pending D-Bus call of the modem client.  */
#ifndef XEFROND_REQUEST_H
#define XEFROND_REQUEST_H

#include <dbus/dbus-glib.h>
#include <xefrond/types.h>

G_BEGIN_DECLS

/**
 * _modem_request_new:
 * @source: (nullable): the source, or NULL
 * @proxy: (nullable): the proxy, or NULL
 * @callback: the reply callback, kept for the reply handler to call with @user_data
 * @user_data: (closure): the data handed to the callback
 *
 * A ModemRequest stands for one pending D-Bus call.  The functions that
 * start a call return it (transfer none): it belongs to the call and is
 * freed by _modem_request_destroy_notify() once the reply callback has run
 * or the call was cancelled, so it must not be used after its callback
 * returned.  Replies, and therefore every callback, run in the default
 * main context; use a request from the thread that iterates it.
 *
 * The underscore functions are for the library's interface classes:
 * _modem_request_new() makes a request holding a reference on @source and
 * on @proxy (both may be NULL) and remembers @callback and @user_data;
 * _modem_request_add_proxy_call() records the pending call it waits for.
 *
 * Returns: (transfer full): a new request
 */
ModemRequest *_modem_request_new (gpointer source, DBusGProxy *proxy, GCallback callback, gpointer user_data);
/**
 * _modem_request_add_proxy_call:
 * @request: a #ModemRequest
 * @call: the pending D-Bus call the request now waits for (not referenced)
 */
void _modem_request_add_proxy_call (ModemRequest *request, DBusGProxyCall *call);
/**
 * _modem_request_destroy_notify:
 * @data: (nullable): the request, or NULL
 *
 * Frees the request @data (a gpointer so that it can serve as the call's
 * GDestroyNotify): runs the destroy functions of its data, then drops its
 * references on the source and the proxy.  NULL is ignored.
 */
void _modem_request_destroy_notify (gpointer data);

/**
 * _modem_request_source:
 * @request: (nullable): the request, or NULL
 *
 * What the request was made with: its source object, proxy, pending call,
 * callback and user data (transfer none; NULL for a NULL @request).
 *
 * Returns: (transfer none) (nullable): the source object
 */
gpointer _modem_request_source (ModemRequest const *request);
/**
 * _modem_request_proxy:
 * @request: (nullable): the request, or NULL
 *
 * Returns: (transfer none) (nullable): the proxy
 */
DBusGProxy *_modem_request_proxy (ModemRequest const *request);
/**
 * _modem_request_proxy_call:
 * @request: (nullable): the request, or NULL
 *
 * Returns: (transfer none) (nullable): the pending call
 */
DBusGProxyCall *_modem_request_proxy_call (ModemRequest const *request);
/**
 * _modem_request_callback:
 * @request: (nullable): the request, or NULL
 */
GCallback _modem_request_callback (ModemRequest const *request);
/**
 * _modem_request_user_data:
 * @request: (nullable): the request, or NULL
 *
 * Returns: (transfer none) (nullable): the user data
 */
gpointer _modem_request_user_data (ModemRequest const *request);

/**
 * modem_request_add_qdata_full:
 * @request: a #ModemRequest
 * @quark: the key; not modem_request_dummy_quark()
 * @user_data: (nullable): the data
 * @destroy: (nullable): called on @user_data when the request is freed or the entry replaced, or NULL
 *
 * Attaches @user_data to @request under @quark; @destroy (may be NULL) is
 * called on it when the request is freed or the entry is replaced.  A
 * second value under the same quark replaces the first, destroying it.
 */
void modem_request_add_qdata_full (
    ModemRequest *request, GQuark quark, gpointer user_data, GDestroyNotify destroy);
/**
 * modem_request_add_qdata:
 * @request: a #ModemRequest
 * @quark: the key; not modem_request_dummy_quark()
 * @user_data: (nullable): the data
 *
 * Like modem_request_add_qdata_full() without a destroy function.
 */
void modem_request_add_qdata (ModemRequest *request, GQuark quark, gpointer user_data);
/**
 * modem_request_add_qdatas: (skip)
 * @request: a #ModemRequest
 * @quark: the first entry's key; 0 adds nothing
 * @user_data: (nullable): the data
 * @destroy: (nullable): called on @user_data when the request is freed or the entry replaced, or NULL
 * @...: further triples of GQuark, gpointer and GDestroyNotify, ended by a quark of 0
 *
 * Attaches several entries at once: after the first (@quark, @user_data,
 * @destroy) come further triples of GQuark, gpointer and GDestroyNotify,
 * ended by a quark of 0.
 */
void modem_request_add_qdatas (
    ModemRequest *request, GQuark quark, gpointer user_data, GDestroyNotify destroy, ...);
/**
 * modem_request_add_notifys: (skip)
 * @request: a #ModemRequest
 * @notify: the first function to run on @data when the request is freed; NULL adds nothing
 * @data: the data handed to @notify
 * @...: further pairs of GDestroyNotify and gpointer, ended by a NULL function
 *
 * Adds functions to run when @request is freed: after the first (@notify,
 * @data) come further pairs of GDestroyNotify and gpointer, ended by a
 * NULL function.
 */
void modem_request_add_notifys (ModemRequest *request, GDestroyNotify notify, gpointer data, ...);
/**
 * modem_request_get_qdata:
 * @request: a #ModemRequest
 * @quark: the key; 0 gives NULL
 *
 * The data under @quark (transfer none), or NULL when there is none.
 *
 * Returns: (transfer none) (nullable): the data
 */
gpointer modem_request_get_qdata (ModemRequest *request, GQuark quark);
/**
 * modem_request_steal_qdata:
 * @request: a #ModemRequest
 * @quark: the key; 0 gives NULL
 *
 * Removes the entry under @quark without calling its destroy function and
 * returns its data (transfer full: the caller now owns it), or NULL.
 *
 * Returns: (transfer full) (nullable): the data
 */
gpointer modem_request_steal_qdata (ModemRequest *request, GQuark quark);

/**
 * modem_request_add_data_full:
 * @request: a #ModemRequest
 * @key: the key string
 * @user_data: (nullable): the data
 * @destroy: (nullable): called on @user_data when the request is freed or the entry replaced, or NULL
 *
 * The same as the qdata functions, keyed by a string (@key must not be
 * NULL); get and steal return NULL for a key never used.
 */
void modem_request_add_data_full (
    ModemRequest *request, char const *key, gpointer user_data, GDestroyNotify destroy);
/**
 * modem_request_add_data:
 * @request: a #ModemRequest
 * @key: the key string
 * @user_data: (nullable): the data
 */
void modem_request_add_data (ModemRequest *request, char const *key, gpointer user_data);
/**
 * modem_request_get_data:
 * @request: a #ModemRequest
 * @key: the key string
 *
 * Returns: (transfer none) (nullable): the data
 */
gpointer modem_request_get_data (ModemRequest *request, char const *key);
/**
 * modem_request_steal_data:
 * @request: a #ModemRequest
 * @key: the key string
 *
 * Returns: (transfer full) (nullable): the data
 */
gpointer modem_request_steal_data (ModemRequest *request, char const *key);

/**
 * ModemRequestCancelNotify:
 * @request: the request modem_request_cancel() was called on
 *
 * Called by modem_request_cancel() instead of cancelling the D-Bus call.
 */
typedef void (*ModemRequestCancelNotify) (ModemRequest *request);

/**
 * modem_request_add_cancel_notify:
 * @request: a pending #ModemRequest
 * @notify: (scope notified): called instead of cancelling the call
 *
 * Makes modem_request_cancel() call @notify with the request instead of
 * cancelling the D-Bus call; used by requests made of several calls.
 */
void modem_request_add_cancel_notify (ModemRequest *request, ModemRequestCancelNotify notify);
/**
 * modem_request_cancel:
 * @request: a pending #ModemRequest
 *
 * Cancels the pending call: the reply callback will not run and the
 * request is freed (its data destroyed) at once.  With a cancel notify
 * set, only that notify is called and it is in charge of the rest.  Call
 * it only while the request is pending, never from its own callback.
 */
void modem_request_cancel (ModemRequest *request);

/* Internal keys: the first marks entries added by
 * modem_request_add_notifys(), the second holds the cancel notify. */
GQuark modem_request_dummy_quark (void);
GQuark modem_request_cancel_quark (void);

G_END_DECLS

#endif
